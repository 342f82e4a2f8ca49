#include "cli/clihost.h"

#include <QTextStream>

CliHost::CliHost(QTextStream &out, QTextStream *progress) : m_out(out), m_progress(progress) {}

void CliHost::finishOpenRow()
{
    if (!m_rowOpen)
        return;
    m_rowOpen = false;
    const ResultRow &row = m_rows.at(m_walked - 1);
    if (m_progress)
        *m_progress << "\r\x1b[K" << Qt::flush;
    m_out << row.firstStatus() << '\t' << row.caption << '\n' << Qt::flush;
}

void CliHost::showRowCount(qint64 count)
{
    finishOpenRow();
    m_count = QStringLiteral("Total URLs: ") + QString::number(count);
    drawProgress();
}

void CliHost::showLoading(const QString &url)
{
    ++m_walked;
    m_rowOpen = true;
    m_loading = QStringLiteral("Loading: ") + url;
    drawProgress();
}

void CliHost::rowStopped()
{
    if (!m_rowOpen)
        return;
    m_rowOpen = false; // never printed and not counted as checked
    --m_walked;
}

void CliHost::endOfRun()
{
    finishOpenRow();
    m_loading.clear();
    if (m_progress)
        *m_progress << "\r\x1b[K" << Qt::flush;
}

void CliHost::drawProgress()
{
    if (!m_progress)
        return;
    *m_progress << "\r\x1b[K" << m_count << "  " << m_loading.left(200) << Qt::flush;
}
