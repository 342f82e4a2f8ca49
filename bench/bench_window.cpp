// The window while a scan grows the list to 100 000 rows: the longest stall of the UI event loop
// and the memory per row. A worker thread drives the window's model and status bar through the
// same blocking hand-off a scan uses: per "page", 50 admitted rows in one batch, then the status
// steps of one row. Run: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_window
#include "app/appform.h"
#include "support/controllookup.h"
#include "app/resultsmodel.h"
#include "app/windowhost.h"
#include "crawl/scan/blockinghost.h"

#include <QApplication>
#include <QMenu>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTreeView>
#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>


namespace {
long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppServices services = AppServices::desktop();
    services.programFolder = dir.path();
    services.beep = [] {};
    TAppForm form(services);
    form.show();
    QCoreApplication::processEvents();

    if (argc > 1) {
        ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QString::fromLocal8Bit(argv[1]));
        ctl<QPlainTextEdit>(form, "Memo1")->clear();
        ctl<QRadioButton>(form, "RadioButton2")->setChecked(true);
        ctl<QCheckBox>(form, "CheckBoxDetectLinks")->setChecked(true);
        ctl<QCheckBox>(form, "CheckBoxRecursive")->setChecked(true);
        ctl<QSpinBox>(form, "SpinParallel")->setValue(argc > 2 ? QByteArray(argv[2]).toInt() : 8);
        QObject::connect(&form, &TAppForm::scanFinished, &app, &QCoreApplication::quit);
        QElapsedTimer scan;
        scan.start();
        ctl<QPushButton>(form, "Button1")->click();
        app.exec();
        std::printf("window scan: %d rows in %.2f s\n", form.results().rowCount(), scan.elapsed() / 1000.0);
        return 0;
    }

    WindowHost windowHost(form.results(), *ctl<QLabel>(form, "StatusPanel0"), *ctl<QLabel>(form, "StatusPanel1"), [] {});
    BlockingHost host(windowHost, &form, 16); // as the window batches its hand-offs
    constexpr int kRows = 100000;
    constexpr int kBatch = 50;

    // the UI thread's longest gap between two 1 ms timer ticks
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    tick.start();

    const long before = rssKiB();
    QThread *worker = QThread::create([&] {
        qint64 row = 0;
        for (int n = 0; n < kRows; n += kBatch) {
            QStringList batch;
            for (int k = 0; k < kBatch; ++k)
                batch.append(QStringLiteral("https://bench.example.com/section/page-%1.html").arg(n + k));
            host.appendRows(batch, row);
            host.showRowCount(n + kBatch);
            host.showLoading(batch.first());
            host.addRowStatus(row++, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
            host.showRowCount(n + kBatch);
        }
        host.endOfRun();
    });
    QObject::connect(worker, &QThread::finished, &app, &QCoreApplication::quit);
    const qint64 started = clock.elapsed();
    last = started;
    worker->start();
    app.exec();
    const qint64 total = clock.elapsed() - started;
    worker->wait();
    delete worker;
    const long after = rssKiB();
    std::printf("rows: %d in %lld ms; longest UI stall: %lld ms; memory: %.0f bytes per row (RSS %ld -> %ld KiB)\n",
                form.results().rowCount(), static_cast<long long>(total), static_cast<long long>(longest),
                (after - before) * 1024.0 / kRows, before, after);
    return 0;
}
