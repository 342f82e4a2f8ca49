// The window while a scan grows the list to 100 000 rows: the longest stall of the UI event loop
// and the memory per row. A worker thread drives the window's model and status bar through the
// same blocking hand-off a scan uses: per "page", 50 admitted rows in one batch, then the status
// steps of one row. Run: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_window
// With --million: the filter bar, the sort and the counts over a list of a million rows, each timed
// from the user's change to the list laid out again.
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
#include <QHeaderView>
#include <cstdio>
#include <functional>

#include "app/shownrowsmodel.h"
#include "app/scanprogress.h"


namespace {
// Reads the resident size from /proc/self/status (Linux only), where the number after "VmRSS:" is
// in kB; returns 0 when the file cannot be opened or has no such line.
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
    // The settings the form writes go to a temporary folder, and the beep is silenced, so a run
    // leaves nothing behind.
    QTemporaryDir dir;
    AppServices services = AppServices::desktop();
    services.programFolder = dir.path();
    services.beep = [] {};
    TAppForm form(services);
    form.show();
    // Lets the window finish showing before anything is measured.
    QCoreApplication::processEvents();

    if (argc > 1 && QByteArray(argv[1]) == "--million") {
        constexpr int kMillion = 1000000;
        ResultsModel &model = form.results();
        QStringList captions;
        for (int n = 0; n < kMillion; ++n)
            captions.append(QStringLiteral("https://bench.example.com/section-%1/page-%2.html").arg(n % 97).arg(n));
        // All million captions go in with one call; then 1 row in 50 (n % 50 == 7: 7, 57, …)
        // becomes a failure with an error, 1 in 20 (n % 20 == 3: 3, 23, …) a redirect, and the
        // rest OK; the two sets never overlap, since one ends in 7 and the other in 3.
        model.appendRows(captions);
        for (int n = 0; n < kMillion; ++n) {
            if (n % 50 == 7) {
                model.setError(n, QStringLiteral("HTTP/1.1 404 Not Found"));
                model.addStatus(n, QStringLiteral("HTTP/1.1 404 Not Found"), RowOutcome::Failure);
            } else if (n % 20 == 3) {
                model.addStatus(n, QStringLiteral("HTTP/1.1 301 Moved Permanently"), RowOutcome::Redirect);
            } else {
                model.addStatus(n, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
            }
        }
        QCoreApplication::processEvents();
        QTreeView *list = ctl<QTreeView>(form, "ListBox1");
        // Runs the change, forces the tree to lay itself out unless told not to, then processes
        // pending events so queued updates are counted; it prints the time and the rows the
        // shown-rows model now holds.
        const auto timed = [&](const char *what, const std::function<void()> &change, bool relayout = true) {
            QElapsedTimer t;
            t.start();
            change();
            if (relayout)
                list->doItemsLayout(); // what the next paint does after the rows changed
            QCoreApplication::processEvents();
            std::printf("%-52s %6lld ms, %d rows shown\n", what, static_cast<long long>(t.elapsed()), form.shownRows().rowCount());
        };
        ScanProgress progress(model, *ctl<QLabel>(form, "StatusPanel2"));
        // The count refresh changes no rows, so no relayout is forced.
        timed("count refresh (the status bar's counts)", [&] { progress.refresh(); }, false);
        timed("filter text \"page-4242\"", [&] { ctl<QLineEdit>(form, "EditFilter")->setText(QStringLiteral("page-4242")); });
        timed("filter text \"not found\" (status)", [&] { ctl<QLineEdit>(form, "EditFilter")->setText(QStringLiteral("not found")); });
        timed("filter text cleared", [&] { ctl<QLineEdit>(form, "EditFilter")->clear(); });
        // Index 1 is Broken, index 2 Redirected, index 0 All.
        timed("show Broken", [&] { ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(1); });
        timed("show All", [&] { ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(0); });
        // Column 1 is Status; later timings run with the list sorted.
        timed("sort by Status", [&] { list->header()->setSortIndicator(1, Qt::AscendingOrder); });
        timed("show Redirected, sorted", [&] { ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(2); });
        timed("filter text \"page-4242\", sorted", [&] { ctl<QLineEdit>(form, "EditFilter")->setText(QStringLiteral("page-4242")); });
        // Filter and show are reset without timing, so the arrival test starts from the full list,
        // still sorted by Status.
        ctl<QLineEdit>(form, "EditFilter")->clear();
        ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(0);
        timed("4 096 rows arrive while sorted, placed", [&] {
            QStringList more;
            for (int n = 0; n < 4096; ++n)
                more.append(QStringLiteral("https://bench.example.com/late/%1.html").arg(n));
            model.appendRows(more, 5);
            // Called inside the timed change, so placing the 4 096 new rows into the sorted view
            // is part of the measurement.
            form.shownRows().placeChangesNow();
        });
        timed("sort by URL", [&] { list->header()->setSortIndicator(0, Qt::AscendingOrder); });
        // Sort column -1 returns the list to its own order.
        timed("list order", [&] { list->header()->setSortIndicator(-1, Qt::AscendingOrder); });
        return 0;
    }

    // Any other argument is taken as a start URL for a real recursive scan, with the parallel
    // count from the second argument or 8.
    if (argc > 1) {
        ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QString::fromLocal8Bit(argv[1]));
        ctl<QPlainTextEdit>(form, "Memo1")->clear();
        ctl<QRadioButton>(form, "RadioButton2")->setChecked(true);
        ctl<QCheckBox>(form, "CheckBoxDetectLinks")->setChecked(true);
        ctl<QCheckBox>(form, "CheckBoxRecursive")->setChecked(true);
        ctl<QSpinBox>(form, "SpinParallel")->setValue(argc > 2 ? QByteArray(argv[2]).toInt() : 8);
        // The loop ends when the form reports the scan finished.
        QObject::connect(&form, &TAppForm::scanFinished, &app, &QCoreApplication::quit);
        QElapsedTimer scan;
        scan.start();
        ctl<QPushButton>(form, "Button1")->click();
        app.exec();
        std::printf("window scan: %d rows in %.2f s\n", form.results().rowCount(), scan.elapsed() / 1000.0);
        std::printf("status bar: %s\n", qPrintable(ctl<QLabel>(form, "StatusPanel2")->text()));
        // Switches to Broken and prints each shown row's first three columns.
        ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(1); // Broken
        for (int row = 0; row < form.shownRows().rowCount(); ++row)
            std::printf("broken: %s  %s  found on %s\n", qPrintable(form.shownRows().index(row, 0).data().toString()),
                        qPrintable(form.shownRows().index(row, 1).data().toString()),
                        qPrintable(form.shownRows().index(row, 2).data().toString()));
        return 0;
    }

    // Status panels 0 and 1 receive the row count and loading text; the empty function is the
    // host's last argument.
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
    // Each batch of 50 rows is followed by the status steps of only one row, so 100 000 rows are
    // appended but just 2 000 get a status.
    QThread *worker = QThread::create([&] {
        qint64 row = 0;
        for (int n = 0; n < kRows; n += kBatch) {
            QStringList batch;
            for (int k = 0; k < kBatch; ++k)
                batch.append(QStringLiteral("https://bench.example.com/section/page-%1.html").arg(n + k));
            host.appendRows(batch, row, RowKind::Link);
            host.showRowCount(n + kBatch);
            host.showLoading(batch.first());
            host.addRowStatus(row++, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
            host.showRowCount(n + kBatch);
        }
        host.endOfRun();
    });
    QObject::connect(worker, &QThread::finished, &app, &QCoreApplication::quit);
    const qint64 started = clock.elapsed();
    // The gap is measured from the worker's start, so setup before that does not count as a stall.
    last = started;
    worker->start();
    app.exec();
    const qint64 total = clock.elapsed() - started;
    worker->wait();
    delete worker;
    const long after = rssKiB();
    // Bytes per row are the RSS growth in KiB times 1024 over 100 000 rows; a growth of 50 000
    // KiB, for example, gives 512.
    std::printf("rows: %d in %lld ms; longest UI stall: %lld ms; memory: %.0f bytes per row (RSS %ld -> %ld KiB)\n",
                form.results().rowCount(), static_cast<long long>(total), static_cast<long long>(longest),
                (after - before) * 1024.0 / kRows, before, after);
    return 0;
}
