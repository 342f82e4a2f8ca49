#pragma once

#include "crawl/scanhost.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Carries every step of a ScanHost out on the thread of `context` (the UI thread) while the calling
// worker waits. Called on that thread itself, it calls straight through, so it never deadlocks.
// With a batch interval, steps that only change what is shown are gathered and carried out together
// in one hand-off at most every `batchMs` milliseconds, and always before a read and at the end of a
// run: the same steps in the same order, with far fewer waits.
class BlockingHost : public ScanHost
{
public:
    BlockingHost(ScanHost &target, QObject *context, int batchMs = 0);

    QStringList captions() override;
    void appendRows(const QStringList &captions) override;
    void addRowStatus(qint64 row, const QString &status, int icon) override;
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void endOfRun() override;

    void flush();

private:
    void queue(std::function<void()> step);
    template <typename F>
    void onTargetThread(F &&step);

    ScanHost &m_target;
    QObject *m_context;
    int m_batchMs;
    std::vector<std::function<void()>> m_pending;
    std::shared_ptr<QStringList> m_batchRows; // the rows the pending batch appends
    QElapsedTimer m_sinceFlush;
};
