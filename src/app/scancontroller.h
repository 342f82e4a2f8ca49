#pragma once

#include "app/appservices.h"
#include "crawl/fetch/scanoptions.h"

#include <QObject>
#include <atomic>
#include <memory>

class BlockingHost;
class PendingErrors;
class ResultsModel;
class RowRecheck;
class ScanProgress;
class ScanRunner;
class ShownRowsModel;
class WindowHost;
struct MainWindowControls;

// Start and Stop, the end of a run, and the re-check of selected rows. A run reads the window's
// choices, goes to a thread of its own, and hands every list and status-bar step back through one
// blocking host; the Start button's caption tells the state (Start, STOP, Stopping...).
class ScanController : public QObject
{
    Q_OBJECT
public:
    ScanController(const MainWindowControls &controls, ResultsModel &model, ShownRowsModel &shown,
                   PendingErrors &errors, const AppServices &services, QWidget *window);
    ~ScanController() override; // a run still going is stopped and waited for, its hand-offs served

    bool isScanning() const { return m_worker != nullptr; }
    // Start when idle; a stop request while a run goes; nothing while it is stopping.
    void startOrStop();
    // Stops a run (as the STOP button) and a check of rows.
    void requestStop();
    // Fetches each selected row again with the last run's request options, off the window's thread;
    // refused while an earlier check runs.
    void recheckSelectedRows();
    bool isRechecking() const;

signals:
    void finished(); // a run has ended and its thread is gone

private:
    void start();
    void setRunningState(bool running);
    void restoreIdle();
    void runEnded();

    const MainWindowControls &m_controls;
    ResultsModel &m_model;
    ShownRowsModel &m_shown;
    PendingErrors &m_errors;
    AppServices m_services;
    QWidget *m_window;
    ScanOptions m_options; // the last Start's request options, also the re-check's
    std::atomic<bool> m_running{false}; // kept equal to "the caption is STOP"
    std::unique_ptr<ScanProgress> m_progress;
    std::unique_ptr<RowRecheck> m_recheck;
    std::unique_ptr<WindowHost> m_windowHost;
    std::unique_ptr<BlockingHost> m_blockingHost;
    ScanRunner *m_worker = nullptr;
};
