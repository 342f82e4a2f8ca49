// The cost of the waiting hand-off: one row's host steps (row count, loading, status, row count)
// carried out on the main thread while the worker waits, against the same steps called directly.
// Run: build-rel/bench/bench_handoff
#include "crawl/scan/blockinghost.h"
#include "crawl/scan/resultrows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {
// Does the work a real host would (storing rows and statuses, formatting panel text), so the
// direct and handed-off runs pay the same cost per call.
class CountingHost : public ScanHost
{
public:
    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override { rows.append(captions, foundOnRow, kind); }
    void rowError(qint64 row, const QString &message) override { rows.setError(row, message); }
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override { rows.addStatus(row, status, outcome); }
    void showRowCount(qint64 count) override { panel0 = QStringLiteral("Total URLs: ") + QString::number(count); }
    void showLoading(const QString &url) override { panel1 = QStringLiteral("Loading: ") + url; }
    void endOfRun() override {}
    ResultRows rows;
    QString panel0, panel1;
};

constexpr int kRows = 20000;

// Appends all rows in one call, then makes four host calls per row: the step sequence both runs
// share.
void walk(ScanHost &host)
{
    QStringList captions;
    for (int i = 0; i < kRows; ++i)
        captions.append(QStringLiteral("http://bench.test/p/%1.html").arg(i));
    host.appendRows(captions, -1, RowKind::Link);
    for (int i = 0; i < kRows; ++i) {
        host.showRowCount(kRows);
        host.showLoading(captions.at(i));
        host.addRowStatus(i, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
        host.showRowCount(kRows);
    }
    host.endOfRun();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    {
        CountingHost host;
        QElapsedTimer t;
        t.start();
        walk(host);
        std::printf("direct:   %d rows, %.2f us per row\n", kRows, t.nsecsElapsed() / 1000.0 / kRows);
    }
    CountingHost target;
    // BlockingHost carries each call over to target on the application thread while the worker
    // waits, so those calls only complete while app.exec() runs.
    BlockingHost blocking(target, &app);
    QElapsedTimer t;
    QThread *worker = QThread::create([&] { walk(blocking); });
    // Quitting on the worker's end is what makes exec() return.
    QObject::connect(worker, &QThread::finished, &app, &QCoreApplication::quit);
    t.start();
    worker->start();
    app.exec();
    // The time covers thread start and the initial appendRows as well, spread over the 20 000
    // rows.
    std::printf("blocking: %d rows, %.2f us per row (4 hand-offs per row)\n", kRows, t.nsecsElapsed() / 1000.0 / kRows);
    // Waits for the thread to be fully done before it is deleted.
    worker->wait();
    delete worker;
    return 0;
}
