#pragma once

#include "crawl/scan/collector.h"

#include <QString>
#include <QThread>

// Puts one scan on a thread of its own, for the window: the thread runs the engine's CollectNow and
// keeps an error that escapes it for the termination handler.
class ScanRunner : public QThread
{
    Q_OBJECT
public:
    ScanRunner(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
               const std::atomic<bool> &running, QObject *parent = nullptr);

    // Set when the scan ended by an escaped error (an invalid mask); read once the thread finished.
    bool failed() const { return m_failed; }
    QString errorMessage() const { return m_errorMessage; }

protected:
    void run() override;

private:
    TCollector m_collector;
    bool m_failed = false;
    QString m_errorMessage;
};
