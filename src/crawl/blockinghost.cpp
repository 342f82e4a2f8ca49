#include "crawl/blockinghost.h"

#include <QMetaObject>
#include <QThread>

BlockingHost::BlockingHost(ScanHost &target, QObject *context, int batchMs)
    : m_target(target), m_context(context), m_batchMs(batchMs)
{
    m_sinceFlush.start();
}

template <typename F>
void BlockingHost::onTargetThread(F &&step)
{
    if (QThread::currentThread() == m_context->thread())
        step();
    else
        QMetaObject::invokeMethod(m_context, std::forward<F>(step), Qt::BlockingQueuedConnection);
}

void BlockingHost::flush()
{
    if (m_pending.empty())
        return;
    std::vector<std::function<void()>> steps;
    steps.swap(m_pending);
    m_batchRows.reset();
    onTargetThread([&steps] {
        for (const auto &step : steps)
            step();
    });
    m_sinceFlush.restart();
}

void BlockingHost::queue(std::function<void()> step)
{
    // a batch also ends after a few hundred steps, so carrying it out never stalls the UI thread
    constexpr size_t kMaxBatch = 256;
    m_pending.push_back(std::move(step));
    if (m_batchMs <= 0 || m_pending.size() >= kMaxBatch || m_sinceFlush.elapsed() >= m_batchMs)
        flush();
}

QStringList BlockingHost::captions()
{
    flush();
    QStringList out;
    onTargetThread([&] { out = m_target.captions(); });
    return out;
}

void BlockingHost::appendRows(const QStringList &captions)
{
    if (m_batchRows) {
        // the rows of a batch go in with one append, where its first one stood: the steps after it
        // only write rows that exist already, so the result is the same
        *m_batchRows += captions;
        return;
    }
    m_batchRows = std::make_shared<QStringList>(captions);
    queue([this, rows = m_batchRows] { m_target.appendRows(*rows); });
}

void BlockingHost::addRowStatus(qint64 row, const QString &status, int icon)
{
    queue([this, row, status, icon] { m_target.addRowStatus(row, status, icon); });
}

void BlockingHost::showRowCount(qint64 count)
{
    queue([this, count] { m_target.showRowCount(count); });
}

void BlockingHost::showLoading(const QString &url)
{
    queue([this, url] { m_target.showLoading(url); });
}

void BlockingHost::endOfRun()
{
    flush();
    onTargetThread([this] { m_target.endOfRun(); });
}
