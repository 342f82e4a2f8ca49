#include "crawl/scan/prefetcher.h"

#include "crawl/fetch/httpget.h"

Prefetcher::Prefetcher(int workers, const ScanOptions &options, const std::atomic<bool> *running)
    : m_options(options), m_running(running)
{
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

Prefetcher::~Prefetcher()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_cancel = true;
    m_startable.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void Prefetcher::request(Job job)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back(std::move(job));
    }
    // whichever thread wakes can start it; when that one may not, no other may either
    m_startable.notify_one();
}

FetchedPage Prefetcher::take(qint64 row, const FinishedAhead &finished)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_waitingFor = row;
    m_budget.setWaitingRow(row); // this row's body may grow whatever the others hold
    if (!m_queue.empty())
        m_startable.notify_all(); // a thread held back by the budget may start this row now
    std::vector<std::pair<qint64, const FetchedPage *>> ahead;
    const auto unshown = [&] {
        ahead.clear();
        if (finished) {
            for (const auto &[done, page] : m_done) {
                if (done != row && !m_shown.count(done))
                    ahead.emplace_back(done, &page);
            }
        }
        return !ahead.empty();
    };
    for (;;) {
        m_finished.wait(guard, [&] { return m_done.count(row) > 0 || unshown(); });
        if (m_done.count(row))
            break;
        // only this thread takes results, so the finished pages stay where they are while it looks
        for (const auto &shown : ahead)
            m_shown.insert(shown.first);
        guard.unlock();
        for (const auto &[done, page] : ahead)
            finished(done, *page);
        guard.lock();
    }
    m_waitingFor = -1;
    FetchedPage page = std::move(m_done[row]);
    m_done.erase(row);
    m_shown.erase(row);
    m_budget.release(page.textBytes());
    if (!m_queue.empty())
        m_startable.notify_all(); // the room let go may start requests held back
    return page;
}

void Prefetcher::work()
{
    HttpGet::ConnectionCache *connections = HttpGet::newConnectionCache();
    HttpGet::Context context{connections, &m_cancel, m_running, &m_budget};
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            // the first queued request that may start: the budget has room (or the walk waits for
            // it), and its outside host has fewer than its share running
            auto next = m_queue.end();
            m_startable.wait(guard, [&] {
                if (m_stopping)
                    return true;
                const bool room = m_budget.hasRoom();
                for (next = m_queue.begin(); next != m_queue.end(); ++next) {
                    if (!(room || next->row == m_waitingFor))
                        continue;
                    const auto host = next->politeHost.isEmpty() ? m_runningPerHost.cend() : m_runningPerHost.find(next->politeHost);
                    if (host == m_runningPerHost.cend() || host->second < kPerOutsideHost)
                        return true;
                }
                return false;
            });
            if (m_stopping)
                break;
            job = std::move(*next);
            m_queue.erase(next);
            if (!job.politeHost.isEmpty())
                ++m_runningPerHost[job.politeHost];
        }
        FetchedPage page;
        try {
            context.row = job.row;
            context.headersOnly = job.headersOnly;
            if (m_running && !m_running->load())
                page.stopped = true; // no new request after a stop request
            else
                page = PageFetch::fetchPage(job.url, m_options, context, job.readLinks, job.readIds);
        } catch (const std::exception &e) {
            // nothing escapes this thread: the failure becomes the row's error entry
            page = FetchedPage();
            page.escaped = true;
            page.escapedMessage = QString::fromLocal8Bit(e.what());
        }
        bool queued = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!job.politeHost.isEmpty() && --m_runningPerHost[job.politeHost] == 0)
                m_runningPerHost.erase(job.politeHost);
            if (m_stopping)
                break;
            m_done.emplace(job.row, std::move(page));
            queued = !m_queue.empty();
        }
        m_finished.notify_one(); // only the walk waits for results
        // this thread looks at the queue itself next; one more may start what the room or the
        // outside host's share let go of
        if (queued)
            m_startable.notify_one();
    }
    HttpGet::freeConnectionCache(connections);
}
