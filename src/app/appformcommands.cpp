// The menu commands: loading a URL list, dropped files, copying and opening URLs, help, exit, the
// Errors tab and the text exports.
#include "app/appform.h"

#include <QEvent>

#include "app/apptexts.h"
#include "app/resultsmodel.h"
#include "export/spreadsheet.h"
#include "export/textexport.h"
#include "export/xlsexport.h"
#include "platform/textcodec.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

bool TAppForm::loadUrlList(const QString &path)
{
    QFile file(path);
    // A folder, or a file that cannot be opened, shows an error box naming its absolute path and
    // the reason, and returns false.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = QFileInfo(path).isDir() ? QStringLiteral("It is a folder") : file.errorString();
        m_services.errorBox(this, defaultErrorText(QStringLiteral("Cannot open file \"%1\". %2")
                                                       .arg(QFileInfo(path).absoluteFilePath(), reason)),
                            AppTexts::Title);
        return false;
    }
    QString text = TextCodec::decode(file.readAll());
    // Line ends are normalised: CRLF first, then any lone CR, so "a\r\nb\r" becomes "a\nb\n" and
    // then "a\nb" once the final newline is chopped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Dropping one trailing newline keeps the list from ending in an empty line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    urlListEdit->setPlainText(text); // its change handler saves "StartURL"
    return true;
}

void TAppForm::WMDropFiles(const QList<QUrl> &files)
{
    // Each local file is loaded in turn and replaces the list, so the last readable one wins;
    // non-local URLs are skipped and the first unreadable file ends the loop.
    for (const QUrl &url : files) {
        if (url.isLocalFile() && !loadUrlList(url.toLocalFile()))
            return;
    }
}

void TAppForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are accepted; plain text dragged over the window is refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TAppForm::dropEvent(QDropEvent *event)
{
    WMDropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

bool TAppForm::eventFilter(QObject *watched, QEvent *event)
{
    // Files dropped anywhere on the window are loaded by the window: the text boxes would otherwise
    // take them as text (their address inserted, or a mask added). Dragged text stays theirs.
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // DragEnter and DragMove events derive from QDropEvent in Qt, so this cast holds for all
        // three types.
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls()) {
            if (type == QEvent::Drop)
                WMDropFiles(drop->mimeData()->urls());
            drop->acceptProposedAction();
            // Returning true keeps the child from handling the URLs itself, both while dragging
            // over it and on the drop.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TAppForm::routeDroppedFilesToTheWindow()
{
    // Only children that accept drops when this runs get the filter; widgets added later are not
    // covered.
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

void TAppForm::copyFoundOnUrl()
{
    QString text;
    // Rows with no found-on page are skipped; each page ends with CRLF, and the clipboard is left
    // untouched when none is found.
    for (int row : selectedRows()) {
        const QString page = m_model->rows().foundOn(row);
        if (!page.isEmpty())
            text += page + QStringLiteral("\r\n");
    }
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TAppForm::CopyURL1Click()
{
    QString text;
    for (int row : selectedRows())
        text += m_model->rows().at(row).caption + QStringLiteral("\r\n");
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TAppForm::GotoURL1Click()
{
    const QList<int> rows = selectedRows();
    // Only the first selected row is opened; tolerant parsing accepts a caption that is not
    // strictly encoded.
    if (!rows.isEmpty())
        m_services.openUrl(QUrl(m_model->rows().at(rows.first()).caption, QUrl::TolerantMode));
}

void TAppForm::Help2Click()
{
    QString name;
    // ASCII A to Z are lowered by adding 32, spaces become hyphens and all other characters stay,
    // so "Ab C" gives "ab-c".
    for (const QChar c : AppProductName)
        name += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : (c == u' ' ? QChar(u'-') : c);
    m_services.openUrl(QUrl(QStringLiteral("http://") + m_services.vendorHost + QStringLiteral("/help/") + name + u'/'));
}

void TAppForm::Exit1Click()
{
    close();
}

void TAppForm::showPendingErrors()
{
    const QString text = m_pendingErrors.text();
    // A modified document means the Errors box has been typed in since the last call, which forces
    // a full rewrite.
    const bool edited = errorsEdit->document()->isModified();
    if (!edited && text == m_errorsShown)
        return;
    QString shown = text;
    // When the error text has only grown since last shown, just the new tail is appended instead
    // of replacing the whole document.
    if (!edited && !m_errorsShown.isEmpty() && text.startsWith(m_errorsShown)) {
        // only the new tail goes in, so a long error text stays cheap to follow
        QString tail = text.mid(m_errorsShown.size());
        tail.replace(u'\r', u'\n');
        QScrollBar *bar = errorsEdit->verticalScrollBar();
        // The box keeps following new errors only when it was scrolled to the end before the
        // insert.
        const bool atEnd = bar->value() == bar->maximum();
        QTextCursor cursor(errorsEdit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(tail);
        if (atEnd)
            bar->setValue(bar->maximum());
    } else {
        shown.replace(u'\r', u'\n');
        errorsEdit->setPlainText(shown);
    }
    // Clearing the modified flag lets the next call tell a user's edit apart from this update.
    errorsEdit->document()->setModified(false);
    m_errorsShown = text;
}

void TAppForm::exportLines(const QStringList &lines, const QString &path)
{
    QString error;
    if (!TextExport::writeFile(path, lines, &error))
        m_services.errorBox(this, defaultErrorText(error), AppTexts::Title);
}

void TAppForm::exportTxt()
{
    // The last chosen text file name is offered as the default; the CSV and XLS exports share one
    // remembered name.
    const QString path = m_services.saveFileName(this, QStringLiteral("txt"), AppTexts::TextFileFilter, m_lastTxtName);
    if (path.isEmpty())
        return;
    m_lastTxtName = path;
    exportLines(TextExport::txtLines(m_model->rows()), path);
}

void TAppForm::exportCsv()
{
    const QString path = m_services.saveFileName(this, QStringLiteral("csv"), AppTexts::CsvFileFilter, m_lastDialog2Name);
    if (path.isEmpty())
        return;
    m_lastDialog2Name = path;
    exportLines(TextExport::csvLines(m_model->rows(), exportSeparator, exportQuote), path);
}

void TAppForm::exportXls()
{
    const QString path = m_services.saveFileName(this, QStringLiteral("xls"), AppTexts::XlsFileFilter, m_lastDialog2Name);
    if (path.isEmpty())
        return;
    m_lastDialog2Name = path;
    const QStringList lines = TextExport::csvLines(m_model->rows(), exportSeparator, exportQuote);
    try {
        // A non-empty note from the XLS save is shown as an error box, and a thrown error is shown
        // with the default error text.
        const QString note = XlsExport::SaveAsXLS(lines, exportSeparator, path);
        if (!note.isEmpty())
            m_services.errorBox(this, note, AppTexts::Title);
    } catch (const OrvantaError &e) {
        m_services.errorBox(this, defaultErrorText(e.message()), AppTexts::Title);
    }
}
