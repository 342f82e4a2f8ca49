#pragma once

#include "crawl/fetch/bodybudget.h"
#include "crawl/scan/pagefetch.h"
#include "crawl/fetch/scanoptions.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Fetches rows ahead of the walk on a few threads of its own. Each thread keeps its connections
// alive for its next request (cookies never carry over: every request has its own). Results are
// only handed out; recording them, in row order, is the walk's job. Destroying it cancels the
// requests still running and discards every result not taken.
// The bodies being received and the page texts not yet taken share a budget that does not grow with
// the number of threads: above it, no new request starts and no body grows, except for the row the
// walk is waiting for.
class Prefetcher
{
public:
    // `running`: the scan's run flag; a transfer still running a moment after it clears is cancelled
    Prefetcher(int workers, const ScanOptions &options, const std::atomic<bool> *running = nullptr);
    ~Prefetcher();

    // What the walk asks of one row.
    struct Job
    {
        qint64 row = -1;
        QString url;
        bool readLinks = false;   // the page's links are read on the request thread (see PageFetch::fetchPage)
        bool readIds = false;     // and the names its fragments can point at
        bool headersOnly = false; // only the status is wanted
        QString politeHost;       // a host outside the scan: at most kPerOutsideHost of its requests at once
    };
    static constexpr int kPerOutsideHost = 2;
    void request(Job job);
    // Waits for the row's result. The row must have been requested. Meanwhile each other row that
    // finishes is shown to `finished` once, at once (on the caller's thread, the lock not held), so
    // its status can be recorded before the walk reaches it; the result stays to be taken.
    using FinishedAhead = std::function<void(qint64 row, const FetchedPage &page)>;
    FetchedPage take(qint64 row, const FinishedAhead &finished = {});

private:
    void work();

    ScanOptions m_options;
    const std::atomic<bool> *m_running;
    std::mutex m_lock;
    // Two waits, so a change wakes only those it concerns: the request threads wait for a request
    // they may start, the walk for a result.
    std::condition_variable m_startable;
    std::condition_variable m_finished;
    std::deque<Job> m_queue;
    std::map<QString, int> m_runningPerHost; // requests running now to each outside host
    std::map<qint64, FetchedPage> m_done;
    std::set<qint64> m_shown; // finished rows shown to a waiting take(), not taken yet
    qint64 m_waitingFor = -1; // the row take() waits for
    BodyBudget m_budget{kBudget};
public:
    // what the bodies and texts ahead of the walk may hold at once, however many requests run
    static constexpr qint64 kBudget = qint64(4) * 1024 * 1024;
private:
    std::atomic<bool> m_cancel{false};
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
