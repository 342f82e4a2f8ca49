#include "crawl/blockinghost.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace {
constexpr size_t kMaxBatch = 256;
}

BlockingHost::BlockingHost(ScanHost &target, QObject *context, int batchMs)
    : m_target(target), m_context(context), m_batchMs(batchMs)
{
    if (m_batchMs > 0) {
        m_timer = new QTimer(context);
        m_timer->setSingleShot(true);
        m_timer->setInterval(m_batchMs);
        QObject::connect(m_timer, &QTimer::timeout, context, [this] { drain(); });
    }
}

BlockingHost::~BlockingHost()
{
    delete m_timer.data();
}

bool BlockingHost::onContextThread() const
{
    return QThread::currentThread() == m_context->thread();
}

template <typename F>
void BlockingHost::onTargetThread(F &&step)
{
    if (onContextThread())
        step();
    else
        QMetaObject::invokeMethod(m_context, std::forward<F>(step), Qt::BlockingQueuedConnection);
}

void BlockingHost::drain()
{
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        steps.swap(m_pending);
        m_batchRows.reset();
        m_scheduled = false;
    }
    for (const auto &step : steps)
        step();
}

void BlockingHost::flush()
{
    onTargetThread([this] { drain(); });
}

void BlockingHost::queue(std::function<void()> step)
{
    if (m_batchMs <= 0 || onContextThread()) {
        flush();
        onTargetThread(step);
        return;
    }
    bool schedule = false;
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.push_back(std::move(step));
        waiting = m_pending.size();
        schedule = !m_scheduled;
        m_scheduled = true;
    }
    if (waiting >= kMaxBatch)
        flush();
    else if (schedule)
        QMetaObject::invokeMethod(m_timer.data(), qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

QStringList BlockingHost::captions()
{
    flush();
    QStringList out;
    onTargetThread([&] { out = m_target.captions(); });
    return out;
}

void BlockingHost::appendRows(const QStringList &captions, qint64 foundOnRow)
{
    if (m_batchMs > 0 && !onContextThread()) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_batchRows && m_batchFoundOnRow == foundOnRow) {
            // the rows of a batch found on one page go in with one append, where its first one
            // stood: the steps after it only write rows that exist already, so the result is the same
            *m_batchRows += captions;
            return;
        }
    }
    auto rows = std::make_shared<QStringList>(captions);
    if (m_batchMs > 0 && !onContextThread()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_batchRows = rows;
        m_batchFoundOnRow = foundOnRow;
    }
    queue([this, rows, foundOnRow] { m_target.appendRows(*rows, foundOnRow); });
}

void BlockingHost::rowError(qint64 row, const QString &message)
{
    queue([this, row, message] { m_target.rowError(row, message); });
}

void BlockingHost::addRowStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    queue([this, row, status, outcome] { m_target.addRowStatus(row, status, outcome); });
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
