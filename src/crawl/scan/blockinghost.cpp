#include "crawl/scan/blockinghost.h"

#include "crawl/scan/handoffannotations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <condition_variable>

namespace {
constexpr size_t kMaxBatch = 256;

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

// One step posted to the context's thread. Qt's event queue puts the step after its posting, but Qt
// is not built with the thread sanitizer: the poster lets go of the event once it is written, and
// the receiving thread takes it over before it reads it. The waiter, if any, goes on when the event
// is gone: after the step ran, or unrun with its receiver.
class StepEvent : public QEvent
{
public:
    StepEvent(std::function<void()> step, std::shared_ptr<Completion> completion)
        : QEvent(kind()), m_step(std::move(step)), m_completion(std::move(completion))
    {
        HandOff::release(this);
    }
    ~StepEvent() override
    {
        HandOff::acquire(this);
        if (m_completion)
            m_completion->finish();
    }
    void run() { m_step(); }
    static QEvent::Type kind()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }

private:
    std::function<void()> m_step;
    std::shared_ptr<Completion> m_completion;
};

// Receives the steps on the context's thread.
class StepMailbox : public QObject
{
public:
    using QObject::QObject;
    bool event(QEvent *event) override
    {
        HandOff::acquire(event); // before anything of it is read (other events: no effect)
        if (event->type() != StepEvent::kind())
            return QObject::event(event);
        static_cast<StepEvent *>(event)->run();
        return true;
    }
};

void post(QObject *mailbox, std::function<void()> step, std::shared_ptr<Completion> completion)
{
    auto *event = new StepEvent(std::move(step), std::move(completion));
    if (mailbox)
        QCoreApplication::postEvent(mailbox, event);
    else
        delete event; // the context is gone: nothing runs, nobody waits for ever
}
} // namespace

BlockingHost::BlockingHost(ScanHost &target, QObject *context, int batchMs)
    : m_target(target), m_context(context), m_batchMs(batchMs)
{
    m_mailbox = new StepMailbox(context);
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
    delete m_mailbox.data();
}

bool BlockingHost::onContextThread() const
{
    return QThread::currentThread() == m_context->thread();
}

template <typename F>
void BlockingHost::onTargetThread(F &&step)
{
    if (onContextThread()) {
        step();
        return;
    }
    // a posted step and a wait on a lock of our own rather than a blocking queued call, so every
    // order between the two threads is one the thread sanitizer sees
    auto completion = std::make_shared<Completion>();
    post(m_mailbox.data(), [&step] { step(); }, completion);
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
        post(m_mailbox.data(), [this] { m_timer->start(); }, nullptr);
}

void BlockingHost::appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind)
{
    if (m_batchMs > 0 && !onContextThread()) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_batchRows && m_batchFoundOnRow == foundOnRow && m_batchKind == kind) {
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
        m_batchKind = kind;
    }
    queue([this, rows, foundOnRow, kind] { m_target.appendRows(*rows, foundOnRow, kind); });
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

void BlockingHost::maxUrlsReached(qint64 maxUrls)
{
    queue([this, maxUrls] { m_target.maxUrlsReached(maxUrls); });
}

void BlockingHost::endOfRun()
{
    flush();
    onTargetThread([this] { m_target.endOfRun(); });
}
