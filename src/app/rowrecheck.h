#pragma once

#include "crawl/fetch/scanoptions.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class PendingErrors;
class QThread;
class ResultsModel;

// Check URL: the selected rows requested again on a thread of their own, so the window never waits
// on a slow answer. Each row loses its status when its request starts and gets the status, icon and
// reason a scan would give the same answer when it ends. One check at a time: a second one is
// refused while the first runs. Cancelled by Stop, Escape, a new scan or closing the window.
class RowRecheck : public QObject
{
public:
    struct Steps
    {
        std::function<void(const QString &url)> loading; // the row being requested
        std::function<void()> ended;                      // every row done, or cancelled
    };

    RowRecheck(ResultsModel &model, PendingErrors &errors, Steps steps, QObject *parent = nullptr);
    ~RowRecheck() override; // cancels and waits

    bool isRunning() const { return m_thread != nullptr; }
    // False when a check is still running. `rows` are list rows, in list order.
    bool start(const std::vector<qint64> &rows, const ScanOptions &options);
    // Ends the check within about a second; the rows not reached keep their status.
    void cancel();
    // Cancels and waits for the thread; answers still on their way are dropped.
    void cancelAndWait();

private:
    void finished(quint64 job);

    ResultsModel &m_model;
    PendingErrors &m_errors;
    Steps m_steps;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_running;
    quint64 m_job = 0; // answers of an earlier job are dropped
};
