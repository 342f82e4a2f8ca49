#include "crawl/blockinghost.h"

#include "crawl/handoffannotations.h"

#include <QMetaObject>
#include <condition_variable>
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

namespace {
// Set once a step posted to the context's thread has run, or has been dropped with its receiver.
struct Completion
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;

    void finish()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            done = true;
        }
        changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return done; });
    }
};

// Goes with the posted call: when Qt destroys the call, after it ran or unrun, the waiter goes on.
struct FinishWhenGone
{
    std::shared_ptr<Completion> completion;
    explicit FinishWhenGone(std::shared_ptr<Completion> c) : completion(std::move(c)) {}
    FinishWhenGone(FinishWhenGone &&) = default;
    FinishWhenGone(const FinishWhenGone &) = delete;
    ~FinishWhenGone()
    {
        if (completion)
            completion->finish();
    }
};
} // namespace

template <typename F>
void BlockingHost::onTargetThread(F &&step)
{
    if (onContextThread()) {
        step();
        return;
    }
    // A queued call and a wait of our own rather than a blocking queued call: the call object is
    // then destroyed on the context's thread, and every order between the threads goes through
    // locks the thread sanitizer sees.
    auto completion = std::make_shared<Completion>();
    Completion *token = completion.get();
    HandOff::release(token);
    QMetaObject::invokeMethod(
        m_context,
        [&step, token, finish = FinishWhenGone(completion)] {
            HandOff::acquire(token);
            step();
        },
        Qt::QueuedConnection);
    completion->wait();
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
