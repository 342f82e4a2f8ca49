/*
 * Runs the collector's CollectNow on this thread; a normal return leaves failed() false, while an
 * escaping OrvantaError or std::exception has its text stored under the lock for failed() and
 * errorMessage().
 */
#include "crawl/scan/scanrunner.h"

#include "platform/error.h"

ScanRunner::ScanRunner(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
                       const std::atomic<bool> &running, QObject *parent)
    : QThread(parent), m_collector(settings, host, errors, running)
{
}

void ScanRunner::run()
{
    QString message;
    try {
        m_collector.CollectNow();
        return;
    } catch (const OrvantaError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    }
    std::lock_guard<std::mutex> guard(m_resultLock);
    m_failed = true;
    m_errorMessage = message;
}
