#pragma once

#include "crawl/scan/scanhost.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Carries every step of a ScanHost out on the thread of `context` (the UI thread). Called on that
// thread itself, it calls straight through, so it never deadlocks.
//
// Without a batch interval, the calling worker waits for every step. With one, the steps that only
// change what is shown are gathered and the UI thread carries them out together, `batchMs`
// milliseconds after the first of them: the same steps in the same order, with far fewer waits. The
// worker still waits for every read, for the end of the run, and whenever a few hundred steps are
// waiting, so the UI thread is never far behind.
class BlockingHost : public ScanHost
{
public:
    // Create it on the context's thread.
    BlockingHost(ScanHost &target, QObject *context, int batchMs = 0);
    ~BlockingHost() override;

    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override;
    void rowError(qint64 row, const QString &message) override;
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override;
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void maxUrlsReached(qint64 maxUrls) override;
    void endOfRun() override;

    // Carries out every gathered step now (waiting for the UI thread when called elsewhere).
    void flush();

private:
    void queue(std::function<void()> step);
    void drain(); // on the UI thread
    bool onContextThread() const;
    template <typename F>
    void onTargetThread(F &&step);

    ScanHost &m_target;
    QObject *m_context;
    int m_batchMs;
    std::mutex m_lock;
    std::vector<std::function<void()>> m_pending;
    std::shared_ptr<QStringList> m_batchRows; // the rows the gathered steps append
    qint64 m_batchFoundOnRow = -1;            // the page they were found on
    RowKind m_batchKind = RowKind::Link;
    bool m_scheduled = false;
    QPointer<QTimer> m_timer;     // on the context's thread: carries the gathered steps out
    QPointer<QObject> m_mailbox;  // on the context's thread: receives the posted steps
};
