// Exporting 100 000 rows to CSV and to XLS: seconds and the memory the export adds.
// Run: build-rel/bench/bench_export [folder]
#include "crawl/scan/resultrows.h"
#include "export/textexport.h"
#include "export/xlsexport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Reports the process's peak resident size, which Linux gives in KiB, so later readings never fall
// and each difference below is only the growth past the highest point reached so far.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char *argv[])
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    ResultRows rows;
    QStringList captions;
    for (int i = 0; i < 100000; ++i)
        captions.append(QStringLiteral("https://www.bench-example.com/section-%1/page-%2.html").arg(i % 97).arg(i));
    rows.append(captions);
    for (int i = 0; i < 100000; ++i)
        rows.addStatus(i, i % 50 ? QStringLiteral("HTTP/1.1 200 OK") : QStringLiteral("HTTP/1.1 404 Not Found"), RowOutcome::Ok);
    // The base is read after the rows are built, so the figures below count only what each export
    // adds.
    const long base = peakKiB();

    QElapsedTimer t;
    t.start();
    const QString csv = folder + QStringLiteral("/bench.csv");
    QString error;
    TextExport::writeFile(csv, TextExport::csvLines(rows, u','), &error);
    const qint64 csvMs = t.elapsed();
    const long afterCsv = peakKiB();

    t.restart();
    const QString xls = folder + QStringLiteral("/bench.xls");
    // The CSV lines are built again for the XLS run, so its time and memory include that step.
    XlsExport::SaveAsXLS(TextExport::csvLines(rows, u','), u',', xls);
    const qint64 xlsMs = t.elapsed();
    const long afterXls = peakKiB();

    std::printf("CSV: %lld ms, %lld bytes, peak RSS +%ld KiB\n", static_cast<long long>(csvMs),
                static_cast<long long>(QFileInfo(csv).size()), afterCsv - base);
    std::printf("XLS: %lld ms, %lld bytes, peak RSS +%ld KiB (over the CSV run)\n", static_cast<long long>(xlsMs),
                static_cast<long long>(QFileInfo(xls).size()), afterXls - afterCsv);
    std::printf("rows before the export: peak RSS %ld KiB\n", base);
    return 0;
}
