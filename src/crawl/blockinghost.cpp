#include "crawl/blockinghost.h"

#include <QMetaObject>
#include <QThread>

BlockingHost::BlockingHost(ScanHost &target, QObject *context) : m_target(target), m_context(context) {}

template <typename F>
void BlockingHost::onTargetThread(F &&step)
{
    if (QThread::currentThread() == m_context->thread())
        step();
    else
        QMetaObject::invokeMethod(m_context, std::forward<F>(step), Qt::BlockingQueuedConnection);
}

QStringList BlockingHost::captions()
{
    QStringList out;
    onTargetThread([&] { out = m_target.captions(); });
    return out;
}

void BlockingHost::appendRows(const QStringList &captions)
{
    onTargetThread([&] { m_target.appendRows(captions); });
}

void BlockingHost::addRowStatus(qint64 row, const QString &status, int icon)
{
    onTargetThread([&] { m_target.addRowStatus(row, status, icon); });
}

void BlockingHost::showRowCount(qint64 count)
{
    onTargetThread([&] { m_target.showRowCount(count); });
}

void BlockingHost::showLoading(const QString &url)
{
    onTargetThread([&] { m_target.showLoading(url); });
}

void BlockingHost::endOfRun()
{
    onTargetThread([&] { m_target.endOfRun(); });
}
