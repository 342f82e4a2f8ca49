#pragma once

#include "crawl/admission.h"
#include "crawl/scanoptions.h"

#include <QByteArray>
#include <QString>
#include <atomic>

class ScanHost;
struct FetchedPage;
class PendingErrors;

// The scan engine, a plain object with no thread of its own: CollectNow offers the start lines to
// admission and walks the rows from the top, fetching each and admitting the links of the pages
// whose links are followed; rows appended meanwhile are walked too. It never touches a widget: every
// list and status step goes through the ScanHost. orvanta-cli calls it directly; ScanRunner puts it
// on a thread for the window.
class TCollector
{
public:
    // `running` is the stop flag: true while the run state is "STOP".
    TCollector(const RunSettings &settings, ScanHost &host, PendingErrors &errors, const std::atomic<bool> &running);
    ~TCollector();
    TCollector(const TCollector &) = delete;
    TCollector &operator=(const TCollector &) = delete;

    // The scan itself. An error that escapes it (an invalid mask) propagates.
    void CollectNow();

    // Fetches one row's URL, writes the row's status and returns the page text.
    QByteArray GetURL(const QString &url, qint64 row);
    // Records a fetched row: its failure, then its status; returns its page text. Throws OrvantaError
    // when the row's body could not be handled (the row then gets no status).
    QByteArray recordFetched(const FetchedPage &page, const QString &url, qint64 row);

    // The rows admitted so far, and whether the run's row limit turned links away.
    LinkAdmission &admission() { return m_admission; }

private:
    RunSettings m_settings;
    ScanHost &m_host;
    PendingErrors &m_errors;
    const std::atomic<bool> &m_running;
    LinkAdmission m_admission;
};
