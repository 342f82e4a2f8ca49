#pragma once

#include <QString>
#include <QStringList>

#include "crawl/scan/captionstore.h"
#include "crawl/scan/rowkind.h"
#include "crawl/scan/rowoutcome.h"

// Every list read, append, row-status write and status-bar step of a scan goes through this
// interface. The window carries each call out on its UI thread while the worker waits; the
// command-line program carries it out directly.
class ScanHost
{
public:
    virtual ~ScanHost() = default;

    // New last rows: caption, no status, found on the page of row `foundOnRow` (-1: start lines), all
    // of one kind.
    virtual void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) = 0;
    // A host that keeps its rows on the scan's own thread may lend its caption list: admission then
    // appends each URL there, held once for both, and hands the rows over by appendLentRows, which
    // says how many new last rows the list holds, in place of appendRows.
    virtual CaptionStore *lentCaptions() { return nullptr; }
    virtual void appendLentRows(qint64 count, qint64 foundOnRow, RowKind kind)
    {
        Q_UNUSED(count);
        Q_UNUSED(foundOnRow);
        Q_UNUSED(kind);
    }
    // One status entry appended to row `row`, and how its request ended (the window chooses its
    // picture from it).
    virtual void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) = 0;
    // How many rows the list holds now ("Total URLs: " + count, in the window's status bar and on the
    // terminal's progress line).
    virtual void showRowCount(qint64 count) = 0;
    // The row being checked now ("Loading: " + url, beside it).
    virtual void showLoading(const QString &url) = 0;
    // Why a row failed: the text of the error entry recorded for it, without the "[url] " prefix.
    virtual void rowError(qint64 row, const QString &message) = 0;
    // The row shown loading last was stopped on the wire: it shows nothing, as the rows not reached.
    virtual void rowStopped() {}
    // Links were left out because the list held the run's largest number of rows (told once, before
    // the end of the run).
    virtual void maxUrlsReached(qint64 maxUrls) { Q_UNUSED(maxUrls); }
    // The run ended normally (the window returns to its idle state, empties its loading text and
    // beeps; the command-line program writes its files and summary).
    virtual void endOfRun() = 0;
};
