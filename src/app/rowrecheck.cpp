#include "app/rowrecheck.h"

#include "app/resultsmodel.h"
#include "crawl/fetch/httpget.h"
#include "crawl/scan/pagefetch.h"
#include "crawl/scan/pendingerrors.h"

#include <QThread>

RowRecheck::RowRecheck(ResultsModel &model, PendingErrors &errors, Steps steps, QObject *parent)
    : QObject(parent), m_model(model), m_errors(errors), m_steps(std::move(steps))
{
}

RowRecheck::~RowRecheck()
{
    m_steps = Steps(); // the window is going: nothing more is shown
    cancelAndWait();
}

bool RowRecheck::start(const std::vector<qint64> &rows, const ScanOptions &options)
{
    if (m_thread)
        return false;
    const quint64 job = ++m_job;
    std::vector<std::pair<qint64, QString>> work;
    for (const qint64 row : rows) {
        if (m_model.rows().isValidRow(row))
            work.emplace_back(row, m_model.rows().at(row).caption());
    }
    m_running = std::make_shared<std::atomic<bool>>(true);
    // each step is carried out on the window's thread, and only while its job is the current one
    const auto post = [this, job](std::function<void()> step) {
        QMetaObject::invokeMethod(this, [this, job, step = std::move(step)] {
            if (job == m_job)
                step();
        }, Qt::QueuedConnection);
    };
    m_thread = QThread::create([this, work = std::move(work), options, running = m_running, post, job] {
        HttpGet::ConnectionCache *connections = HttpGet::newConnectionCache(); // the check's rows share their connections
        for (const auto &[row, url] : work) {
            if (!running->load())
                break;
            post([this, row = row, url = url] {
                m_model.clearStatus(row);
                if (m_steps.loading)
                    m_steps.loading(url);
            });
            HttpGet::Context context{connections, nullptr, running.get()};
            context.headersOnly = true; // the status is all a check shows
            FetchedPage page = PageFetch::fetchPage(url, options, context);
            if (page.stopped)
                break;
            bool escaped = false;
            try {
                PageFetch::recordFailure(page, url, m_errors);
            } catch (const std::exception &) {
                escaped = true; // the body could not be handled: recorded, and the row gets no status
                m_errors.append(url, page.escapedMessage);
            }
            post([this, row = row, status = page.status, outcome = page.outcome, failed = page.failed || escaped,
                  failure = escaped ? page.escapedMessage : page.failure, escaped] {
                if (failed)
                    m_model.setError(row, failure);
                if (!escaped)
                    m_model.addStatus(row, status, outcome);
            });
        }
        HttpGet::freeConnectionCache(connections);
        post([this, job] { finished(job); });
    });
    m_thread->start();
    return true;
}

void RowRecheck::cancel()
{
    if (m_running)
        m_running->store(false);
}

void RowRecheck::cancelAndWait()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    finished(m_job);
    ++m_job; // what the thread posted before it ended is dropped
}

void RowRecheck::finished(quint64 job)
{
    if (job != m_job || !m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_running.reset();
    if (m_steps.ended)
        m_steps.ended();
}
