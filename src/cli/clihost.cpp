#include "cli/clihost.h"

#include <QTextStream>

CliHost::CliHost(QTextStream &out, QTextStream *progress, bool colour) : m_out(out), m_progress(progress), m_colour(colour) {}

namespace {
// 2xx green, 3xx yellow, failures red (a status line of 4xx/5xx, or a row that failed without one).
const char *colourOf(const ResultRow &row)
{
    switch (row.outcome()) {
    case RowOutcome::Ok:
        return "\x1b[32m";
    case RowOutcome::Redirect:
        return "\x1b[33m";
    case RowOutcome::Failure:
        return "\x1b[31m";
    case RowOutcome::None:
        break;
    }
    return row.error().isEmpty() ? nullptr : "\x1b[31m";
}
} // namespace

void CliHost::finishOpenRow()
{
    if (!m_rowOpen)
        return;
    m_rowOpen = false;
    const ResultRow &row = m_rows.at(m_walked - 1);
    if (m_progress)
        *m_progress << "\r\x1b[K" << Qt::flush;
    if (m_outClosed)
        return;
    const char *colour = m_colour ? colourOf(row) : nullptr;
    if (colour)
        m_out << colour << row.firstStatus() << "\x1b[0m";
    else
        m_out << row.firstStatus();
    m_out << '\t' << row.caption() << '\n';
    // the lines go out at least ten times a second, not each on its own
    if (!m_sinceFlush.isValid() || m_sinceFlush.elapsed() >= 100)
        flushOut();
}

void CliHost::flushOut()
{
    if (m_outClosed)
        return;
    m_out << Qt::flush;
    m_sinceFlush.start();
    // a reader that went away (a closed pipe) gets nothing more; the scan goes on and its files are
    // written
    if (m_out.status() != QTextStream::Ok)
        m_outClosed = true;
}

void CliHost::showRowCount(qint64 count)
{
    finishOpenRow();
    if (!m_progress)
        return; // the progress line is drawn only on a terminal
    m_count = QStringLiteral("Total URLs: ") + QString::number(count);
    drawProgress();
}

void CliHost::showLoading(const QString &url)
{
    ++m_walked;
    m_rowOpen = true;
    if (!m_progress)
        return;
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
    flushOut();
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
