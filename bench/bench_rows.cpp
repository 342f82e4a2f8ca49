// Appending rows to the results list one page at a time, as orvanta-cli does: a million rows in pages
// of 50, then the same million rows one at a time. With `--scan N`: what N rows of a scan cost in
// memory, admitted as orvanta-cli admits a page's links and each given a status line of its own, as
// its request gives it, against the URLs' own UTF-8 bytes.
#include "crawl/scan/admission.h"
#include "crawl/scan/resultrows.h"
#include "crawl/scan/scanhost.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// The row side of orvanta-cli's host: the rows in memory, their URLs shared with admission, nothing
// printed.
class RowsHost : public ScanHost
{
public:
    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override { rows.append(captions, foundOnRow, kind); }
    CaptionStore *lentCaptions() override { return &captions; }
    void appendLentRows(qint64 count, qint64 foundOnRow, RowKind kind) override { rows.appendLent(count, foundOnRow, kind); }
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override { rows.addStatus(row, status, outcome); }
    void showRowCount(qint64) override {}
    void showLoading(const QString &) override {}
    void rowError(qint64 row, const QString &message) override { rows.setError(row, message); }
    void endOfRun() override {}
    CaptionStore captions;
    ResultRows rows{captions};
};

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

int scanRows(qint64 count)
{
    RunSettings settings;
    settings.options.ignoreExtensions.clear();
    RowsHost host;
    const long before = residentKiB();
    qint64 urlBytes = 0;
    QElapsedTimer clock;
    clock.start();
    {
        LinkAdmission admission(settings, host);
        admission.setFoundOnRow(-1);
        for (qint64 i = 0; i < count; ++i) {
            const QString url = QStringLiteral("https://example.com/section-%1/page-%2.html").arg(i % 97).arg(i);
            urlBytes += url.size(); // ASCII: one byte a character
            admission.AddURL(url, QString());
            if ((i & 4095) == 4095)
                admission.flushRows();
        }
        admission.flushRows();
        for (qint64 i = 0; i < count; ++i) {
            // a status line as a transfer makes it: a string of its own
            host.addRowStatus(i, QStringLiteral("HTTP/1.1 ") + QString::number(200 + (i % 1000 == 0 ? 204 : 0)) + QStringLiteral(" OK"),
                              RowOutcome::Ok);
        }
        const long after = residentKiB();
        const double perRow = double(after - before) * 1024.0 / double(count);
        const double urlPerRow = double(urlBytes) / double(count);
        std::printf("%lld rows of a scan in %lld ms: %.0f bytes a row resident, of which the URL's own bytes %.0f "
                    "(%.0f bytes a row besides)\n",
                    host.rows.count(), clock.elapsed(), perRow, urlPerRow, perRow - urlPerRow);
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--scan") == 0)
        return scanRows(std::stoll(argv[2]));
    constexpr int kRows = 1000000;
    for (const int perPage : {50, 1}) {
        ResultRows rows;
        QElapsedTimer clock;
        clock.start();
        QStringList page;
        for (int i = 0; i < kRows; ++i) {
            page.append(QStringLiteral("https://example.com/p/%1.html").arg(i));
            if (page.size() == perPage) {
                rows.append(page);
                page.clear();
            }
        }
        rows.append(page);
        std::printf("%lld rows appended %d at a time in %lld ms\n", rows.count(), perPage, clock.elapsed());
    }
    return 0;
}
