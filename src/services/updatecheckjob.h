#pragma once

#include "services/updatecheck.h"

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

// What the update check leaves for the window.
struct UpdateCheckResult
{
    bool updateAvailable = false;
    bool failed = false;
    int showUpdate = 1;
    QString latestVersion;
    QString downloadUrl;
};

// The update check as a job of the window that owns it. The check runs on a thread of its own; its
// notice and its result come back to this object's thread as queued calls, which a deleted job never
// receives. Deleting the job waits for the check at most as long as the check's own time-out; a check
// still running then ends by itself without touching the job.
class UpdateCheckJob : public QObject
{
    Q_OBJECT
public:
    // `environment.showNotice` is the job's own: the notice is emitted as noticeArrived.
    explicit UpdateCheckJob(CheckerEnvironment environment, QObject *parent = nullptr);
    ~UpdateCheckJob() override;

    void start();

signals:
    // The vendor's notice; the check waits until the connected slots have returned.
    void noticeArrived(const QString &notice);
    void finished(const UpdateCheckResult &result);

private:
    struct Channel;
    std::shared_ptr<Channel> m_channel;
    CheckerEnvironment m_environment;
    std::thread m_thread;
};
