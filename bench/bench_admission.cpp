// Reading the links of a 5 MB page with 50 000 links, and their admission into a list of 100 000 rows.
// Run: build/bench/bench_admission
#include "crawl/scan/admission.h"
#include "crawl/links/pagelinks.h"
#include "crawl/scan/resultrows.h"
#include "crawl/scan/scanhost.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {
// Keeps the rows admission hands over, so the list really grows to 100 000 rows, and drops every
// status and display call so that nothing but extraction and admission is timed.
class NullHost : public ScanHost
{
public:
    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override { rows.append(captions, foundOnRow, kind); }
    void rowError(qint64, const QString &) override {}
    void addRowStatus(qint64, const QString &, RowOutcome) override {}
    void showRowCount(qint64) override {}
    void showLoading(const QString &) override {}
    void endOfRun() override {}
    ResultRows rows;
};
} // namespace

int main()
{
    QByteArray page; // page text is UTF-8, as the fetch hands it over
    page.reserve(5 * 1024 * 1024);
    int n = 0;
    // Each pass adds one paragraph with one link, so n ends as the number of links in the page.
    while (page.size() < 5 * 1024 * 1024 - 200) {
        page += QStringLiteral("<p>Text of the page around link %1, padded.</p>"
                               "<a class=\"x\" href=\"/section/page-%1.html\">link</a>\n").arg(n).toUtf8();
        ++n;
    }
    std::printf("page: %.1f MB, links: %d\n", page.size() / 1048576.0, n);

    QElapsedTimer t;
    t.start();
    qint64 offered = 0;
    // Times the link reader alone, counting its offers without admitting them, so the later
    // extraction-plus-admission time can be set against it.
    PageLinks::read(page, PageLinks::Format::Html).forEach([&](QByteArrayView) { ++offered; });
    std::printf("extraction: %lld offers in %lld ms\n", static_cast<long long>(offered),
                static_cast<long long>(t.elapsed()));

    NullHost host;
    RunSettings settings;
    settings.scope = ScopeChoice::DomainNameOnly;
    settings.options.ignoreExtensions = ScanDefaults::ignoreExtensions();
    settings.ignoreUrlsText = QStringLiteral("*/private/*\r\n*logout*");
    LinkAdmission admission(settings, host);
    admission.setScopeReference(QStringLiteral("https://bench.example.com/"));
    // Fills the list with 100 000 rows of the same host before the page is read, so the page's
    // links are admitted into a list already that long.
    for (int i = 0; i < 100000; ++i)
        admission.AddURL(QStringLiteral("https://bench.example.com/existing/%1").arg(i), QString());
    // Rows are counted only after flushRows hands over what admission still holds.
    admission.flushRows();
    std::printf("list: %lld rows\n", static_cast<long long>(admission.rowCount()));

    t.restart();
    // The scope reference is set to the page's own URL before its links are admitted.
    admission.setScopeReference(QStringLiteral("https://bench.example.com/index.html"));
    admission.ExtractLinks(page, PageLinks::Format::Html, QStringLiteral("https://bench.example.com/index.html"));
    admission.flushRows();
    std::printf("extraction + admission: %lld rows after, in %lld ms\n",
                static_cast<long long>(admission.rowCount()), static_cast<long long>(t.elapsed()));
    return 0;
}
