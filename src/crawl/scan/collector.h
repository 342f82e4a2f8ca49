#pragma once

#include "crawl/scan/admission.h"
#include "crawl/scan/prefetcher.h"
#include "crawl/scan/runsettings.h"

#include "crawl/fetch/httpget.h"

#include <QSet>
#include <memory>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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
    // `finished` is told of rows ahead that finish while the walk waits for this one.
    FetchedPage GetURL(const QString &url, qint64 row, Prefetcher *ahead, const Prefetcher::Job &job,
                       const Prefetcher::FinishedAhead &finished = {});
    // A row ahead that finished: its status and failure recorded now, before the walk reaches it.
    void recordAhead(qint64 row, const FetchedPage &page);
    // What the walk asks of a row: links, ids, or only its status; a gentle pace for another site.
    Prefetcher::Job jobFor(qint64 row, qint64 startCount) const;
    // Each link's fragment against the ids of its document: a missing one becomes a broken row of its
    // own; a link whose document is not read yet waits for it.
    void checkFragments(const std::vector<LinkAdmission::FragmentLink> &links);

    RunSettings m_settings;
    ScanHost &m_host;
    PendingErrors &m_errors;
    const std::atomic<bool> &m_running;
    LinkAdmission m_admission;
    // with fragments checked: the ids of each walked row (none for a row that is no HTML page), and
    // the links whose document is not walked yet
    std::unordered_map<qint64, std::optional<QSet<QString>>> m_walkedIds;
    std::multimap<qint64, LinkAdmission::FragmentLink> m_pendingFragments;
    struct FreeConnections
    {
        void operator()(HttpGet::ConnectionCache *cache) const { HttpGet::freeConnectionCache(cache); }
    };
    std::unordered_set<qint64> m_recordedAhead; // rows ahead of the walk whose status is recorded
    std::unique_ptr<HttpGet::ConnectionCache, FreeConnections> m_connections; // the walk's own, when it fetches by itself
};
