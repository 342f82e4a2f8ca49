#include "crawl/scan/blockinghost.h"
#include "crawl/scan/collector.h"
#include "crawl/scan/scanrunner.h"
#include "crawl/scan/pendingerrors.h"
#include "support/recordinghost.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {
// Records on which thread each step ran.
class ThreadCheckingHost : public RecordingHost
{
public:
    void showRowCount(qint64 count) override
    {
        threads.insert(QThread::currentThread());
        RecordingHost::showRowCount(count);
    }
    void endOfRun() override
    {
        threads.insert(QThread::currentThread());
        RecordingHost::endOfRun();
    }
    QSet<QThread *> threads;
};
} // namespace

class TestBlockingHost : public QObject
{
    Q_OBJECT
private slots:
    void workerStepsRunOnTheContextThread();
    void sameThreadCallsStraightThrough();
    void batchedStepsKeepTheirOrder();
};

void TestBlockingHost::workerStepsRunOnTheContextThread()
{
    // a whole run with no fetchable row: start lines admitted, walk over e-mail rows, end of run
    ThreadCheckingHost target;
    BlockingHost host(target, this);
    PendingErrors errors;
    std::atomic<bool> running{true};
    RunSettings settings;
    settings.startText = QStringLiteral("mailto:a@b.test\ntel:123");
    ScanRunner worker(settings, host, errors, running);
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    QVERIFY(finished.wait(10000)); // the event loop runs, so the blocked hand-offs are served
    QCOMPARE(target.threads, QSet<QThread *>{QThread::currentThread()});
    QCOMPARE(target.rows.captions(), (QStringList{QStringLiteral("mailto:a@b.test"), QStringLiteral("tel:123")}));
    QCOMPARE(target.rows.at(0).firstStatus(), QStringLiteral("EMAIL"));
    QCOMPARE(target.rows.at(1).firstStatus(), QStringLiteral("PHONE"));
    QCOMPARE(target.endOfRunCalls, 1);
    QVERIFY(!worker.failed());
}

void TestBlockingHost::sameThreadCallsStraightThrough()
{
    RecordingHost target;
    BlockingHost host(target, this);
    host.showRowCount(3); // would deadlock if it queued to its own thread and waited
    QCOMPARE(target.panel0, QStringLiteral("Total URLs: 3"));
}

void TestBlockingHost::batchedStepsKeepTheirOrder()
{
    RecordingHost direct;
    RecordingHost target;
    BlockingHost batched(target, this, 60000); // everything waits for the end
    QThread *worker = QThread::create([&] {
        for (ScanHost *host : {static_cast<ScanHost *>(&direct), static_cast<ScanHost *>(&batched)}) {
            host->appendRows({QStringLiteral("a"), QStringLiteral("b")}, -1, RowKind::Link);
            host->showRowCount(2);
            host->showLoading(QStringLiteral("a"));
            host->addRowStatus(0, QStringLiteral("EMAIL"), RowOutcome::None);
            host->maxUrlsReached(2);
            host->appendRows({QStringLiteral("c")}, 0, RowKind::External);
            host->showRowCount(3);
            host->endOfRun();
        }
    });
    QSignalSpy finished(worker, &QThread::finished);
    worker->start();
    QVERIFY(finished.wait(10000));
    delete worker;
    QCOMPARE(target.steps, direct.steps);
    QCOMPARE(target.rows.captions(), direct.rows.captions());
    QCOMPARE(target.rows.at(2).kind(), RowKind::External); // a batch of another kind is not merged into the one before
    QCOMPARE(target.panel0, QStringLiteral("Total URLs: 3"));
}

QTEST_GUILESS_MAIN(TestBlockingHost)
#include "tst_blockinghost.moc"
