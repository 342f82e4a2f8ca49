#pragma once

#include "crawl/scanhost.h"

#include <QObject>

// Carries every step of a ScanHost out on the thread of `context` (the UI thread) while the calling
// worker waits. Called on that thread itself, it calls straight through, so it never deadlocks.
class BlockingHost : public ScanHost
{
public:
    BlockingHost(ScanHost &target, QObject *context);

    QStringList captions() override;
    void appendRows(const QStringList &captions) override;
    void addRowStatus(qint64 row, const QString &status, int icon) override;
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void endOfRun() override;

private:
    template <typename F>
    void onTargetThread(F &&step);

    ScanHost &m_target;
    QObject *m_context;
};
