#pragma once

#include "crawl/scan/resultrows.h"
#include "crawl/scan/scanhost.h"

#include <QElapsedTimer>

class QTextStream;

// The command-line program's side of the scan: the rows in memory, one line "status TAB URL" on the
// output as the walk finishes each row, and the status texts as a progress line on a terminal.
class CliHost : public ScanHost
{
public:
    // `progress`: where the progress line is drawn (none: not drawn); `colour`: status lines coloured.
    CliHost(QTextStream &out, QTextStream *progress, bool colour = false);

    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override { m_rows.append(captions, foundOnRow, kind); }
    // the rows live on the scan's thread: their URLs are held once, admission's list and ours
    CaptionStore *lentCaptions() override { return &m_captions; }
    void appendLentRows(qint64 count, qint64 foundOnRow, RowKind kind) override { m_rows.appendLent(count, foundOnRow, kind); }
    void rowError(qint64 row, const QString &message) override { m_rows.setError(row, message); }
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override { m_rows.addStatus(row, status, outcome); }
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void rowStopped() override;
    void endOfRun() override;

    // Prints the row being walked, if any (also after a run that ended by an error).
    void finishOpenRow();
    // Sends the lines printed so far.
    void flushOut();
    // No status lines on the output at all (a report goes there instead).
    void printNoRows() { m_outClosed = true; }
    const ResultRows &rows() const { return m_rows; }
    qint64 rowsChecked() const { return m_walked; }

private:
    void drawProgress();

    CaptionStore m_captions;
    ResultRows m_rows{m_captions};
    QTextStream &m_out;
    QTextStream *m_progress;
    bool m_colour;
    qint64 m_walked = 0;
    bool m_rowOpen = false;
    bool m_outClosed = false; // standard output failed: no more status lines
    QElapsedTimer m_sinceFlush;
    QString m_count;
    QString m_loading;
};
