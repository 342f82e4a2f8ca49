#include "crawl/scan/scanrunner.h"

#include "platform/error.h"

ScanRunner::ScanRunner(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
                       const std::atomic<bool> &running, QObject *parent)
    : QThread(parent), m_collector(settings, host, errors, running)
{
}

void ScanRunner::run()
{
    try {
        m_collector.CollectNow();
    } catch (const OrvantaError &e) {
        m_failed = true;
        m_errorMessage = e.message();
    } catch (const std::exception &e) {
        m_failed = true;
        m_errorMessage = QString::fromLocal8Bit(e.what());
    }
}
