/*
 * Mirrors the error text that PendingErrors collects into a plain text edit at each tick of the
 * timer that followWith connects and starts. refresh compares the text with m_shown. If neither
 * has changed it does nothing. If the text only grew, just the new tail is appended. Anything
 * else, including a user edit, replaces the whole box. Carriage returns are shown as line breaks.
 */
#include "app/errorsview.h"

#include "crawl/scan/pendingerrors.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

ErrorsView::ErrorsView(QPlainTextEdit &edit, const PendingErrors &errors) : m_edit(edit), m_errors(errors) {}

void ErrorsView::followWith(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, &m_edit, [this] { refresh(); });
    timer.start();
}

void ErrorsView::refresh()
{
    const QString text = m_errors.text();
    const bool edited = m_edit.document()->isModified();
    if (!edited && text == m_shown)
        return;
    if (!edited && !m_shown.isEmpty() && text.startsWith(m_shown)) {
        QString tail = text.mid(m_shown.size());
        tail.replace(u'\r', u'\n');
        QScrollBar *bar = m_edit.verticalScrollBar();
        // The view keeps following the end only if it was already scrolled to the end before the
        // tail went in.
        const bool atEnd = bar->value() == bar->maximum();
        QTextCursor cursor(m_edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(tail);
        if (atEnd)
            bar->setValue(bar->maximum());
    } else {
        QString shown = text;
        shown.replace(u'\r', u'\n');
        m_edit.setPlainText(shown);
    }
    m_edit.document()->setModified(false);
    m_shown = text;
}
