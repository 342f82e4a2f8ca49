#pragma once

#include "crawl/scan/collector.h"

#include <QString>
#include <QThread>
#include <mutex>

// Puts one scan on a thread of its own, for the window: the thread runs the engine's CollectNow and
// keeps an error that escapes it for the termination handler.
class ScanRunner : public QThread
{
    Q_OBJECT
public:
    ScanRunner(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
               const std::atomic<bool> &running, QObject *parent = nullptr);

    // Set when the scan ended by an escaped error (an invalid mask); read once the thread finished.
    // They are kept behind a lock of their own: QThread's own wait is invisible to the thread
    // sanitizer, which would otherwise see the write and the read as a race.
    bool failed() const
    {
        std::lock_guard<std::mutex> guard(m_resultLock);
        return m_failed;
    }
    QString errorMessage() const
    {
        std::lock_guard<std::mutex> guard(m_resultLock);
        return m_errorMessage;
    }

protected:
    void run() override;

private:
    TCollector m_collector;
    mutable std::mutex m_resultLock;
    bool m_failed = false;
    QString m_errorMessage;
};
