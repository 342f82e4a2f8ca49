#pragma once

#include "crawl/scan/admission.h"
#include "crawl/scan/runsettings.h"

#include <QByteArray>
#include <QString>
#include <atomic>

class Prefetcher;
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

    // The rows admitted so far, and whether the run's row limit turned links away.
    LinkAdmission &admission() { return m_admission; }

private:
    // Fetches one row's URL, or takes it from the requests ahead when there are some; records its
    // failure, then writes its status; returns the page. A page stopped on the wire is returned as it
    // came, with nothing recorded. Throws OrvantaError when the body could not be handled (the row
    // then gets no status).
    FetchedPage GetURL(const QString &url, qint64 row, Prefetcher *ahead, bool readLinks);

    RunSettings m_settings;
    ScanHost &m_host;
    PendingErrors &m_errors;
    const std::atomic<bool> &m_running;
    LinkAdmission m_admission;
};
