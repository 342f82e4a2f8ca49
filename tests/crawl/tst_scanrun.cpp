#include "crawl/scan/collector.h"
#include "crawl/fetch/httpget.h"
#include "crawl/scan/scanrunner.h"
#include "crawl/scan/pendingerrors.h"
#include "support/recordinghost.h"
#include "support/testserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

class TestScanRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void followCombinations_data();
    void followCombinations();
    void duplicateStartLineCountsAsStartRow();
    void stopDuringARowFinishesThatRow();
    void invalidMaskEndsTheWorker();
    void nothingAdmittedEndsAtOnce();
    void dotLinksEnd();
    void foundOnAndReasons();
    void urlLimit();
    void oneDownloadPerDocument_data();
    void oneDownloadPerDocument();
    void linksResolveAgainstTheFinalUrlAndBase();
    void pagesReadAsABrowserReadsThem_data();
    void pagesReadAsABrowserReadsThem();
    void stopReachesATricklingTransfer_data();
    void stopReachesATricklingTransfer();
    void parallelWalkGivesTheSameResults();
    void parallelStopShowsNothingAhead();
    void slowRowHoldsNoOtherStatus();
    void pageWithoutATextFolder_data();
    void pageWithoutATextFolder();
    void externalLinksCheckedOnce_data();
    void externalLinksCheckedOnce();
    void missingFragmentsReported();
    void outsideHostsGetTwoRequestsAtOnce();

private:
    RunSettings settings(const QString &startText, bool detect, bool recursive) const;
    QString page(const char *name) const { return m_server.url(QStringLiteral("/site/") + QString::fromUtf8(name)); }
    TestServer m_server;
};

namespace {
struct Run
{
    RecordingHost host;
    PendingErrors errors;
    std::atomic<bool> running{true};

    void collect(const RunSettings &s)
    {
        TCollector collector(s, host, errors, running);
        collector.CollectNow();
    }
    QStringList statuses() const
    {
        QStringList out;
        for (qint64 i = 0; i < host.rows.count(); ++i)
            out.append(host.rows.at(i).firstStatus().section(u' ', 1, 1));
        return out;
    }
};
} // namespace

RunSettings TestScanRun::settings(const QString &startText, bool detect, bool recursive) const
{
    RunSettings s;
    s.startText = startText;
    s.detectLinks = detect;
    s.recursive = recursive;
    s.scope = ScopeChoice::AllDomainNames; // the fixture site links only to itself and to an e-mail address
    s.options.ignoreExtensions = ScanDefaults::ignoreExtensions();
    s.options.connectionTimeout = 3000;
    s.options.responseTimeout = 3000;
    s.options.agent = ScanDefaults::firstAgent();
    return s;
}

void TestScanRun::initTestCase()
{
    QVERIFY2(m_server.isRunning(), "the loopback test server did not start");
}

void TestScanRun::followCombinations_data()
{
    QTest::addColumn<bool>("detect");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("errorRows");

    const QStringList onlyStart{QStringLiteral("index.html")};
    const QStringList startPage{QStringLiteral("index.html"), QStringLiteral("a.html"), QStringLiteral("b.html"),
                                QStringLiteral("missing.html"), QStringLiteral("mailto:team@example.com")};
    const QStringList whole = startPage + QStringList{QStringLiteral("c.html"), QStringLiteral("d.html"), QStringLiteral("e.html")};
    QTest::newRow("detect off, recursive off") << false << false << onlyStart << QStringList{QStringLiteral("200")} << QStringList{};
    QTest::newRow("detect on, recursive off") << true << false << startPage
        << QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("404"), QString()}
        << QStringList{QStringLiteral("missing.html")};
    QTest::newRow("detect on, recursive on") << true << true << whole
        << QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("404"), QString(),
                       QStringLiteral("200"), QStringLiteral("404"), QStringLiteral("200")}
        << QStringList{QStringLiteral("missing.html"), QStringLiteral("d.html")};
    QTest::newRow("detect off, recursive on") << false << true << onlyStart << QStringList{QStringLiteral("200")} << QStringList{};
}

void TestScanRun::followCombinations()
{
    QFETCH(bool, detect);
    QFETCH(bool, recursive);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, errorRows);

    Run run;
    run.collect(settings(QStringLiteral("  ") + page("index.html") + QStringLiteral("  \r\n\r\n"), detect, recursive));
    QStringList expectedRows;
    for (const QString &r : rows)
        expectedRows.append(r.startsWith(QStringLiteral("mailto:")) ? r : page(qPrintable(r)));
    QCOMPARE(run.host.rows.captions(), expectedRows);
    QCOMPARE(run.statuses(), statuses);
    if (rows.contains(QStringLiteral("mailto:team@example.com")))
        QCOMPARE(run.host.rows.at(4).firstStatus(), QStringLiteral("EMAIL"));

    QStringList expectedErrors;
    for (const QString &r : errorRows)
        expectedErrors.append(u'[' + page(qPrintable(r)) + QStringLiteral("] HTTP/1.1 404 Not Found"));
    QCOMPARE(run.errors.text(), expectedErrors.join(u'\r'));

    QCOMPARE(run.host.panel0, QStringLiteral("Total URLs: %1").arg(rows.size()));
    QCOMPARE(run.host.panel1, QString());
    QCOMPARE(run.host.endOfRunCalls, 1);
    QCOMPARE(run.host.steps.first(), QStringLiteral("count 1"));
    QCOMPARE(run.host.steps.at(1), QStringLiteral("loading ") + page("index.html"));
}

void TestScanRun::duplicateStartLineCountsAsStartRow()
{
    // the second start line is rejected but counted, so the first appended row is followed too
    Run run;
    const QString start = page("index.html");
    run.collect(settings(start + QStringLiteral("\n") + start, true, false));
    const QStringList captions = run.host.rows.captions();
    QCOMPARE(captions.size(), 6);
    QCOMPARE(captions.last(), page("c.html"));
}

void TestScanRun::stopDuringARowFinishesThatRow()
{
    Run run;
    const QString stopAt = page("b.html");
    run.host.onLoading = [&](const QString &url) {
        if (url == stopAt)
            run.running = false; // the STOP button during the fetch of row 2
    };
    run.collect(settings(page("index.html"), true, true));
    const QStringList captions = run.host.rows.captions();
    QCOMPARE(captions.at(2), stopAt);
    QVERIFY(captions.contains(page("d.html"))); // row 2's links were still admitted
    QCOMPARE(run.statuses().mid(0, 3), (QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("200")}));
    for (qint64 i = 3; i < run.host.rows.count(); ++i)
        QVERIFY(run.host.rows.at(i).status().isEmpty());
    const QStringList tail = run.host.steps.mid(run.host.steps.size() - 3);
    QCOMPARE(tail, (QStringList{QStringLiteral("count 7"), QStringLiteral("count 7"), QStringLiteral("end")}));
}

void TestScanRun::invalidMaskEndsTheWorker()
{
    Run run;
    RunSettings s = settings(page("index.html"), true, true);
    s.ignoreUrlsText = QStringLiteral("\r\n*.gif\r\n[\r\n");
    ScanRunner worker(s, run.host, run.errors, run.running);
    worker.start();
    QVERIFY(worker.wait(10000));
    QVERIFY(worker.failed());
    QCOMPARE(worker.errorMessage(), QStringLiteral("'[' is an invalid mask at (2)"));
    QCOMPARE(run.host.endOfRunCalls, 0);
    QCOMPARE(run.host.rows.count(), 0);
}

void TestScanRun::nothingAdmittedEndsAtOnce()
{
    Run run;
    run.host.panel0 = QStringLiteral("Total URLs: 9");
    run.collect(settings(QStringLiteral("http://127.0.0.1:1/a.pdf\n \t\n"), true, true));
    QCOMPARE(run.host.rows.count(), 0);
    QCOMPARE(run.host.panel0, QStringLiteral("Total URLs: 9"));
    QCOMPARE(run.host.steps, QStringList{QStringLiteral("end")});
}

void TestScanRun::foundOnAndReasons()
{
    // every row remembers the page it was first found on, and a failed row why it failed
    Run run;
    run.collect(settings(page("index.html"), true, true));
    const ResultRows &rows = run.host.rows;
    const QStringList captions = rows.captions();
    auto rowOf = [&](const char *name) { return qint64(captions.indexOf(page(name))); };
    QCOMPARE(rows.foundOn(rowOf("index.html")), QString()); // a start line
    QCOMPARE(rows.foundOn(rowOf("missing.html")), page("index.html"));
    QCOMPARE(rows.foundOn(rowOf("c.html")), page("a.html"));
    QCOMPARE(rows.foundOn(rowOf("d.html")), page("b.html"));
    QCOMPARE(rows.at(rowOf("missing.html")).error(), QStringLiteral("HTTP/1.1 404 Not Found"));
    QCOMPARE(rows.at(rowOf("a.html")).error(), QString());
}

void TestScanRun::urlLimit()
{
    Run run;
    RunSettings s = settings(page("index.html"), true, true);
    s.maxUrls = 3;
    TCollector collector(s, run.host, run.errors, run.running);
    collector.CollectNow();
    QCOMPARE(run.host.rows.count(), 3);
    QVERIFY(collector.admission().limitReached());
    // the host is told once, just before the end of the run
    QCOMPARE(run.host.steps.mid(run.host.steps.size() - 2), (QStringList{QStringLiteral("max 3"), QStringLiteral("end")}));
}

void TestScanRun::dotLinksEnd()
{
    // two pages that link each other with "./" are two rows, not an endless walk
    Run run;
    run.collect(settings(page("dot/a.html"), true, true));
    QCOMPARE(run.host.rows.captions(), (QStringList{page("dot/a.html"), page("dot/b.html")}));
    QCOMPARE(run.statuses(), (QStringList{QStringLiteral("200"), QStringLiteral("200")}));
}

namespace {
// The walk one request at a time, and with requests ahead of it.
void parallelRows()
{
    QTest::addColumn<int>("parallel");
    QTest::newRow("one request at a time") << 1;
    QTest::newRow("eight at a time") << 8;
}
} // namespace

void TestScanRun::oneDownloadPerDocument_data()
{
    parallelRows();
}

void TestScanRun::oneDownloadPerDocument()
{
    // /once/<token> answers 200 only the first time, so a second download of it would show 410
    QFETCH(int, parallel);
    const QString token = QStringLiteral("p%1").arg(parallel);
    RunSettings s = settings(m_server.url(QStringLiteral("/frag?t=") + token), true, true);
    s.parallel = parallel;
    Run run;
    run.collect(s);
    const QString once = m_server.url(QStringLiteral("/once/") + token);
    const QString missing = m_server.url(QStringLiteral("/status/404"));
    // a row is a document: the links into it with other fragments, or none, are that row
    QCOMPARE(run.host.rows.captions(), (QStringList{m_server.url(QStringLiteral("/frag?t=") + token), once, missing}));
    QCOMPARE(run.statuses(), (QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("404")}));
    QCOMPARE(run.host.rows.at(2).outcome(), RowOutcome::Failure);
    QCOMPARE(run.host.rows.foundOn(2), m_server.url(QStringLiteral("/frag?t=") + token));
    QCOMPARE(run.errors.text(), u'[' + missing + QStringLiteral("] HTTP/1.1 404 Not Found"));
}

void TestScanRun::linksResolveAgainstTheFinalUrlAndBase()
{
    Run run;
    run.collect(settings(m_server.url(QStringLiteral("/library")) + u'\n' + page("based.html"), true, false));
    // the links of a page resolve against its <base href>, which is no link of its own
    QCOMPARE(run.host.rows.captions(), (QStringList{m_server.url(QStringLiteral("/library")), page("based.html"),
                                                    m_server.url(QStringLiteral("/library/intro.html")),
                                                    page("dot/a.html")}));
    QCOMPARE(run.statuses(), QStringList(4, QStringLiteral("200")));
}

void TestScanRun::pagesReadAsABrowserReadsThem_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("rows"); // below /site/
    QTest::addColumn<QStringList>("statuses");
    // upper-case tags, line breaks before attributes, blanks around "=", images and srcset; the code
    // sample, the comment and the script's string are no links
    QTest::newRow("hand-written HTML") << QStringLiteral("oldstyle.html")
                                       << QStringList{QStringLiteral("oldstyle.html"), QStringLiteral("a.html"),
                                                      QStringLiteral("b.html"), QStringLiteral("logo.png"),
                                                      QStringLiteral("logo-2x.png"), QStringLiteral("c.html")}
                                       << QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("200"),
                                                      QStringLiteral("404"), QStringLiteral("404"), QStringLiteral("200")};
    QTest::newRow("a sitemap") << QStringLiteral("sitemap.xml")
                               << QStringList{QStringLiteral("sitemap.xml"), QStringLiteral("a.html"),
                                              QStringLiteral("e.html?from=map&n=1")}
                               << QStringList{QStringLiteral("200"), QStringLiteral("200"), QStringLiteral("200")};
}

void TestScanRun::pagesReadAsABrowserReadsThem()
{
    QFETCH(QString, start);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, statuses);
    RunSettings s = settings(page(qPrintable(start)), true, false);
    s.options.ignoreExtensions.clear(); // images are checked too
    Run run;
    run.collect(s);
    QStringList expected;
    for (const QString &r : rows)
        expected.append(page(qPrintable(r)));
    QCOMPARE(run.host.rows.captions(), expected);
    QCOMPARE(run.statuses(), statuses);
}

void TestScanRun::stopReachesATricklingTransfer_data()
{
    QTest::addColumn<int>("parallel");
    QTest::addColumn<int>("responseTimeout");
    QTest::newRow("one at a time, no time-out") << 1 << 0;
    QTest::newRow("eight at a time, time-out never reached") << 8 << 5000;
}

void TestScanRun::stopReachesATricklingTransfer()
{
    // a body that trickles for 30 s never times out; Stop lets it run for a second, then cancels it,
    // and the row shows nothing and records nothing, like the rows not reached
    QFETCH(int, parallel);
    QFETCH(int, responseTimeout);
    RunSettings s = settings(m_server.url(QStringLiteral("/trickle?s=30")) + u'\n' + page("e.html"), true, true);
    s.parallel = parallel;
    s.options.responseTimeout = responseTimeout;
    Run run;
    run.host.onLoading = [&](const QString &) { run.running = false; };
    QElapsedTimer clock;
    clock.start();
    run.collect(s);
    QVERIFY2(clock.elapsed() < 10000, "the stop request did not reach the transfer");
    QCOMPARE(run.host.rows.count(), 2);
    QVERIFY(run.host.rows.at(0).status().isEmpty());
    QVERIFY(run.host.rows.at(1).status().isEmpty());
    QCOMPARE(run.errors.text(), QString());
    QCOMPARE(run.host.steps.last(), QStringLiteral("end"));
}

namespace {
QStringList fullRows(const ResultRows &rows)
{
    QStringList out;
    for (qint64 i = 0; i < rows.count(); ++i)
        out.append(rows.at(i).caption() + u'|' + rows.at(i).status().join(u'/') + u'|' + QString::number(int(rows.at(i).outcome())));
    return out;
}
} // namespace

void TestScanRun::parallelWalkGivesTheSameResults()
{
    RunSettings s = settings(page("mixed.html"), true, true);
    s.scope = ScopeChoice::AllDomainNames;
    s.options.responseTimeout = 500;
    Run one;
    one.collect(s);
    s.parallel = 8;
    Run eight;
    eight.collect(s);
    QVERIFY(one.host.rows.count() > 20);
    QCOMPARE(fullRows(eight.host.rows), fullRows(one.host.rows));
    QCOMPARE(eight.errors.text(), one.errors.text());
    // every step; the rows' own steps in the same order (a row ahead may get its status earlier)
    const auto rowSteps = [](QStringList steps) {
        steps.removeIf([](const QString &step) { return step.startsWith(QLatin1String("status ")); });
        return steps;
    };
    QCOMPARE(rowSteps(eight.host.steps), rowSteps(one.host.steps));
    QStringList sortedOne = one.host.steps, sortedEight = eight.host.steps;
    sortedOne.sort();
    sortedEight.sort();
    QCOMPARE(sortedEight, sortedOne);
    QVERIFY(one.errors.text().contains(QStringLiteral("Read timed out after 500 ms")));
}

void TestScanRun::parallelStopShowsNothingAhead()
{
    RunSettings s = settings(page("mixed.html"), true, true);
    s.scope = ScopeChoice::AllDomainNames;
    s.parallel = 8;
    s.options.responseTimeout = 500; // the full run below gives every row its own status at once
    Run run;
    int loaded = 0;
    run.host.onLoading = [&](const QString &) {
        if (++loaded == 3)
            run.running = false;
    };
    run.collect(s);
    Run full;
    full.collect(s);
    QVERIFY(run.host.rows.count() > 3);
    // the row being loaded at the stop shows its status when its request had started, else nothing
    // (on a slow machine, a sanitizer build, it may not have started yet); the rows before it theirs;
    // a row after it nothing, unless its request had finished before the stop: then its own status
    for (qint64 i = 0; i < run.host.rows.count(); ++i) {
        if (i < 2)
            QVERIFY(!run.host.rows.at(i).status().isEmpty());
        else if (i > 2 && run.host.rows.at(i).hasStatus())
            QCOMPARE(run.host.rows.at(i).status(), full.host.rows.at(i).status());
    }
    QCOMPARE(run.host.steps.last(), QStringLiteral("end"));
}

void TestScanRun::slowRowHoldsNoOtherStatus()
{
    // the first row trickles until its time limit; the twenty after it, more than the requests ahead
    // at first, get their statuses while the walk still waits for it
    QString start = m_server.url(QStringLiteral("/trickle?s=30")) + u'\n';
    for (int i = 0; i < 20; ++i)
        start += m_server.url(QStringLiteral("/ok?n=%1").arg(i)) + u'\n';
    RunSettings s = settings(start, true, false); // the start pages are read, so the first one trickles
    s.parallel = 2;
    s.options.requestTimeLimit = 3000;
    Run run;
    run.collect(s);
    QCOMPARE(run.host.rows.count(), 22); // and the link the pages share
    const QStringList statusSteps = run.host.steps.filter(QRegularExpression(QStringLiteral("^status ")));
    QCOMPARE(statusSteps.size(), 22);
    QVERIFY2(statusSteps.at(20).startsWith(QLatin1String("status 0 ")), qPrintable(statusSteps.join(u'\n')));
    QVERIFY(run.errors.text().contains(QStringLiteral("Request took longer than 3000 ms")));
    for (qint64 i = 1; i < 21; ++i)
        QVERIFY(run.host.rows.at(i).firstStatus().contains(QLatin1String("200")));
}

void TestScanRun::pageWithoutATextFolder_data()
{
    parallelRows();
}

void TestScanRun::pageWithoutATextFolder()
{
    // a small page needs no temporary file; a large one falls back to /tmp when the system's
    // temporary folder is unusable: nothing is lost either way
    QFETCH(int, parallel);
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc"); // a folder where nobody, root included, can make a file
    RunSettings s = settings(page("index.html") + QStringLiteral("\r\n") + m_server.url(QStringLiteral("/big?mb=6")), true, false);
    s.parallel = parallel;
    Run run;
    run.collect(s);
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    QCOMPARE(run.statuses().mid(0, 2), (QStringList{QStringLiteral("200"), QStringLiteral("200")}));
    QCOMPARE(run.host.rows.at(2).caption(), page("a.html")); // the small page's links were read
    QVERIFY(run.host.rows.captions().contains(m_server.url(QStringLiteral("/b")))); // and the large one's
    QCOMPARE(run.host.rows.at(0).error(), QString());
    QCOMPARE(run.host.rows.at(1).error(), QString());
}

void TestScanRun::externalLinksCheckedOnce_data()
{
    parallelRows();
}

void TestScanRun::externalLinksCheckedOnce()
{
    // "localhost" is another site than 127.0.0.1, served by the same test server
    QFETCH(int, parallel);
    const QString token = QStringLiteral("x%1").arg(parallel);
    const QString port = QString::number(QUrl(m_server.url(QStringLiteral("/"))).port());
    const QString start = m_server.url(QStringLiteral("/outbound?t=") + token + QStringLiteral("&port=") + port);
    RunSettings s = settings(start, true, true);
    s.scope = ScopeChoice::DomainNameOnly;
    s.checkExternal = true;
    s.parallel = parallel;
    Run run;
    run.collect(s);
    const ResultRows &rows = run.host.rows;
    const QString other = QStringLiteral("http://localhost:") + port;
    QStringList outside;
    QStringList outsideStatus;
    for (qint64 i = 0; i < rows.count(); ++i) {
        if (!rows.at(i).caption().startsWith(QLatin1String("http://localhost")))
            continue;
        outside.append(rows.at(i).caption());
        outsideStatus.append(rows.at(i).firstStatus().section(u' ', 1, 1));
        QCOMPARE(rows.at(i).kind(), RowKind::External);
        QCOMPARE(rows.foundOn(i), start);
    }
    // each checked once, the endless answer after its headers only, the other site's page not followed
    QCOMPARE(outside, (QStringList{other + QStringLiteral("/status/404"), other + QStringLiteral("/status/410"),
                                   QStringLiteral("http://localhost:1/refused"), other + QStringLiteral("/endless?t=") + token,
                                   other + QStringLiteral("/site/index.html")}));
    QCOMPARE(outsideStatus, (QStringList{QStringLiteral("404"), QStringLiteral("410"), QString(), QStringLiteral("200"), QStringLiteral("200")}));
    QCOMPARE(run.errors.entries(), 3);
    QVERIFY(run.errors.text().contains(QStringLiteral("[http://localhost:1/refused] ")));
    // the site's own pages are followed as before; no e-mail row for the other site's address
    QCOMPARE(rows.captions().filter(QStringLiteral("127.0.0.1")), (QStringList{start, page("c.html"), page("e.html")}));
    const HttpResult hits = HttpGet::get(m_server.url(QStringLiteral("/hits?t=") + token), s.options);
    QCOMPARE(hits.body, QByteArray("1"));

    // without the option, nothing outside the site is a row
    s.checkExternal = false;
    Run plain;
    plain.collect(s);
    QCOMPARE(plain.host.rows.captions(), (QStringList{start, page("c.html"), page("e.html")}));
}

void TestScanRun::missingFragmentsReported()
{
    RunSettings s = settings(page("anchors.html"), true, true);
    s.checkFragments = true;
    Run run;
    run.collect(s);
    const ResultRows &rows = run.host.rows;
    // a missing name is a broken row of its own, once, found on the first page that pointed at it,
    // also when its document is read after the link (anchors2.html) or before it (anchors.html)
    QCOMPARE(rows.captions(), (QStringList{page("anchors.html"), page("e.html"), page("c.html"), page("anchors2.html"),
                                           page("anchors.html#nowhere"), page("e.html#gone"), page("anchors2.html#absent")}));
    for (int row = 4; row < 7; ++row) {
        QCOMPARE(rows.at(row).kind(), RowKind::Fragment);
        QCOMPARE(rows.foundOn(row), page("anchors.html"));
    }
    QCOMPARE(rows.at(4).error(), QStringLiteral("Fragment #nowhere not found in ") + page("anchors.html"));
    QCOMPARE(rows.at(6).error(), QStringLiteral("Fragment #absent not found in ") + page("anchors2.html"));
    QCOMPARE(run.errors.entries(), 3);
    QVERIFY(run.errors.text().contains(u'[' + page("e.html#gone") + QStringLiteral("] Fragment #gone not found in ") + page("e.html")));
    // without the option the page's links are documents only
    s.checkFragments = false;
    Run plain;
    plain.collect(s);
    QCOMPARE(plain.host.rows.count(), 4);
    QCOMPARE(plain.errors.entries(), 0);
}

void TestScanRun::outsideHostsGetTwoRequestsAtOnce()
{
    // eight requests at a time, but never more than two of them to one outside host
    const QString port = QString::number(QUrl(m_server.url(QStringLiteral("/"))).port());
    RunSettings s = settings(m_server.url(QStringLiteral("/many-outbound?t=polite&port=") + port), true, false);
    s.scope = ScopeChoice::DomainNameOnly;
    s.checkExternal = true;
    s.parallel = 8;
    Run run;
    run.collect(s);
    QCOMPARE(run.host.rows.count(), 11);
    QCOMPARE(run.statuses(), QStringList(11, QStringLiteral("200")));
    const HttpResult most = HttpGet::get(m_server.url(QStringLiteral("/most-at-once?t=polite")), s.options);
    QCOMPARE(most.body, QByteArray("2"));
}

QTEST_GUILESS_MAIN(TestScanRun)
#include "tst_scanrun.moc"
