#include "services/updatecheckjob.h"

#include "services/transport.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

// What the check's thread and the job share. The job clears `target` when it goes; the thread posts
// to the job only under the lock, so it never posts to a job that is gone.
struct UpdateCheckJob::Channel
{
    std::mutex lock;
    std::condition_variable ended;
    UpdateCheckJob *target = nullptr;
    bool done = false;
};

UpdateCheckJob::UpdateCheckJob(CheckerEnvironment environment, QObject *parent)
    : QObject(parent), m_channel(std::make_shared<Channel>()), m_environment(std::move(environment))
{
    m_channel->target = this;
}

void UpdateCheckJob::start()
{
    if (m_thread.joinable())
        return;
    std::shared_ptr<Channel> channel = m_channel;
    CheckerEnvironment environment = m_environment;
    environment.showNotice = [channel](const QString &notice) {
        // the promise lives only in the posted call: when the job is gone and the call is dropped,
        // the promise goes with it and the wait below ends
        auto shown = std::make_shared<std::promise<void>>();
        std::future<void> closed = shown->get_future();
        {
            std::lock_guard<std::mutex> guard(channel->lock);
            if (!channel->target)
                return;
            UpdateCheckJob *job = channel->target;
            QMetaObject::invokeMethod(job, [job, notice, shown = std::move(shown)] {
                emit job->noticeArrived(notice);
                shown->set_value();
            }, Qt::QueuedConnection);
        }
        try {
            closed.get();
        } catch (const std::future_error &) {
            // the job went away before the notice was shown
        }
    };
    m_thread = std::thread([channel, environment] {
        auto state = std::make_shared<UpdateCheckState>();
        {
            TChecker checker(state, environment);
            checker.Execute();
        }
        UpdateCheckResult result;
        result.updateAvailable = state->UpdateAvailable;
        result.failed = state->CheckFailed;
        result.showUpdate = state->ShowUpdate;
        result.latestVersion = state->LatestVersion;
        result.downloadUrl = state->DownloadURL;
        {
            std::lock_guard<std::mutex> guard(channel->lock);
            if (UpdateCheckJob *job = channel->target) {
                QMetaObject::invokeMethod(job, [job, result] { emit job->finished(result); }, Qt::QueuedConnection);
            }
            channel->done = true;
        }
        channel->ended.notify_all();
    });
}

UpdateCheckJob::~UpdateCheckJob()
{
    {
        std::lock_guard<std::mutex> guard(m_channel->lock);
        m_channel->target = nullptr; // from here on the check posts nothing
    }
    // a notice still waiting to be shown is dropped now, so a check that waits for it goes on
    QCoreApplication::removePostedEvents(this);
    if (!m_thread.joinable())
        return;
    std::unique_lock<std::mutex> guard(m_channel->lock);
    // the check ends by its own time-out at the latest; a check that outlives that is left to end
    // alone: it holds only the channel, which it shares
    const bool ended = m_channel->ended.wait_for(guard, std::chrono::milliseconds(VendorTransport::CheckTimeoutMs + 2000),
                                                 [this] { return m_channel->done; });
    guard.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
}
