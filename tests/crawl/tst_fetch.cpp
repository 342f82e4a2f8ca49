/*
 * Drives the crawler's page fetching end to end against a loopback test server. PageFetch::fetch
 * takes a URL, scan options and a PendingErrors sink, and the tests check the status line, row
 * outcome and decoded text it returns, plus the one error entry it leaves. Lower pieces are also
 * called directly: HttpGet::get with and without a shared connection cache, HttpGet::retryAfterMs
 * against a fixed clock, and PageText::fromBody on bodies built around its decoding piece size.
 * initTestCase must find the server running before any row counts. Tests that change SSL_CERT_FILE
 * or proxy variables restore the earlier values right after the request.
 */
#include "crawl/scan/pagefetch.h"
#include "crawl/fetch/httpget.h"
#include "crawl/fetch/pagetext.h"
#include "crawl/scan/pendingerrors.h"
#include "support/testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

// Lets RowOutcome travel as a QTest data column; without it addColumn<RowOutcome> and QFETCH of an
// outcome would not compile.
Q_DECLARE_METATYPE(RowOutcome)

class TestFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void contactLinksAreNotRequested_data();
    void contactLinksAreNotRequested();
    void unparseableUrlsAreNotSent_data();
    void unparseableUrlsAreNotSent();
    void agentHeader();
    void keptHandleCarriesNothingOver();
    void bodyCap();
    void tls_data();
    void tls();
    void politeRetry();
    void retryAfterValues_data();
    void retryAfterValues();
    void textAcrossDecodingPieces_data();
    void textAcrossDecodingPieces();
    void timeLimitEndsATricklingAnswer();
    void proxies_data();
    void proxies();

private:
    ScanOptions options(qint64 responseTimeout = 2000) const;
    // One loopback server shared by every test; url, tls12Url and tls13Url turn the paths the rows
    // name into full addresses.
    TestServer m_server;
};

// The options every fetch starts from: a 3000 ms connection limit, the given response limit and a
// known agent string, which agentHeader and keptHandleCarriesNothingOver look for in the echoed
// headers.
ScanOptions TestFetch::options(qint64 responseTimeout) const
{
    ScanOptions o;
    o.connectionTimeout = 3000;
    o.responseTimeout = responseTimeout;
    o.agent = QStringLiteral("Orvanta-Test/1");
    return o;
}

void TestFetch::initTestCase()
{
    // Every other test talks to m_server, so failing here gives one clear message instead of a
    // failure in every row.
    QVERIFY2(m_server.isRunning(), "the loopback test server did not start");
}

void TestFetch::outcomes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    QTest::addColumn<RowOutcome>("outcome");
    QTest::addColumn<QString>("error");     // regular expression for the message; empty: no entry
    QTest::addColumn<QString>("text");

    // An empty QString: as error it means no entry is expected, as text it means no text is kept.
    const QString none;
    // Keeps each row on one line; status is the exact status line expected, empty when none
    // arrived.
    auto row = [](const char *name, const char *path, const char *status, RowOutcome outcome, const QString &error, const QString &text) {
        QTest::newRow(name) << QString::fromUtf8(path) << QString::fromUtf8(status) << outcome << error << text;
    };
    row("200 with a body", "/ok", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("<html><a href=\"/next\">n</a></html>\r\n"));
    row("404 keeps no error page", "/status/404", "HTTP/1.1 404 Not Found", RowOutcome::Failure, QStringLiteral("^HTTP/1\\.1 404 Not Found$"), none);
    row("500", "/status/500", "HTTP/1.1 500 Internal Server Error", RowOutcome::Failure, QStringLiteral("^HTTP/1\\.1 500 Internal Server Error$"), none);
    // A code outside the known classes gives RowOutcome::None, yet it still logs an entry holding
    // the status line.
    row("odd code", "/status/600", "HTTP/1.1 600 Whatever", RowOutcome::None, QStringLiteral("^HTTP/1\\.1 600 Whatever$"), none);
    row("8 redirects then 200", "/redirect/8", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("arrived\r\n"));
    const QString limit = QStringLiteral("^Redirect limit reached: 8 redirects followed$");
    // Eight redirects are followed and the ninth is not, so its 302 becomes the final status and
    // the limit message is logged; a loop ends the same way.
    row("9th redirect is final and an error", "/redirect/9", "HTTP/1.1 302 Found", RowOutcome::Redirect, limit, none);
    row("redirect loop is an error", "/loop", "HTTP/1.1 301 Moved Permanently", RowOutcome::Redirect, limit, none);
    // A refused connection after a 302 keeps the 302's status line; the message only has to
    // mention connecting, in any letter case.
    row("refused after a redirect keeps its status line", "/to-refused", "HTTP/1.1 302 Found", RowOutcome::Redirect,
        QStringLiteral("(?i)connect"), none);
    // A 304, and a 3xx with no Location, both count as Redirect and log their own status line
    // instead of the limit message.
    row("304", "/304", "HTTP/1.1 304 Not Modified", RowOutcome::Redirect, QStringLiteral("^HTTP/1\\.1 304 Not Modified$"), none);
    row("3xx without Location", "/noloc", "HTTP/1.1 302 Found", RowOutcome::Redirect, QStringLiteral("^HTTP/1\\.1 302 Found$"), none);
    // A cookie set inside one redirect chain reaches the next hop, but the next fetch starts
    // without it, so /cookie-check answers 403.
    row("cookie within the chain", "/cookie-set", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("cookie seen\r\n"));
    row("cookie not kept across calls", "/cookie-check", "HTTP/1.1 403 Forbidden", RowOutcome::Failure, QStringLiteral("403"), none);
    // outcomes passes options(500), so the three-second stalls run past the 500 ms response limit.
    // Before any status line, status stays empty and outcome None. Inside the body, status and
    // outcome stand, the text read so far is kept, and a time-out entry is logged.
    row("stall before the status line", "/stall-head?s=3", "", RowOutcome::None, QStringLiteral("timed out"), none);
    row("stall inside the body", "/stall-body?s=3", "HTTP/1.1 200 OK", RowOutcome::Ok, QStringLiteral("timed out"), QStringLiteral("<a href='/part'>\r\n"));
    row("slow but steady body", "/slow-body", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("abcdef\r\n"));
    // The kept text stops at the first NUL byte.
    row("NUL ends the text", "/nul", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("before\r\n"));
    // Text comes back as UTF-8 whatever the body's encoding, with CR LF after each line of the
    // expected texts.
    row("UTF-16 LE with BOM", "/utf16", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("caf\u00e9 \u20ac\r\nline2\r\n"));
    row("UTF-16 BE with BOM", "/utf16be", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("caf\u00e9\r\n"));
    // as a browser sniffs it: the zero bytes beside the markup's first characters
    row("UTF-16 LE without BOM", "/utf16-unmarked", "HTTP/1.1 200 OK", RowOutcome::Ok, none,
        QStringLiteral("<a href='/site/a.html'>caf\u00e9</a>\r\n"));
    row("UTF-16 BE without BOM", "/utf16be-unmarked", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("<p>caf\u00e9</p>\r\n"));
    row("windows-1252", "/cp1252", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("caf\u00e9 \u201cq\u201d\r\nx\r\n"));
    // With a UTF-8 BOM the body stays UTF-8 and an invalid byte becomes U+FFFD, unlike the
    // unmarked case in textAcrossDecodingPieces, which falls back to windows-1252.
    row("UTF-8 BOM with invalid bytes", "/badbom", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("ok \ufffd end\r\n"));
    row("line ends", "/lines", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    // These types keep status and outcome Ok but give no text, because their bodies are not read
    // for links.
    row("an image is not read for links", "/typed?type=image/png", "HTTP/1.1 200 OK", RowOutcome::Ok, none, none);
    row("plain text is not read for links", "/typed?type=text/plain", "HTTP/1.1 200 OK", RowOutcome::Ok, none, none);
    row("XHTML is read", "/typed?type=application/xhtml%2Bxml", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("<p><a href='/inside'>x</a>\r\n"));
    // A body with no type is kept as text when it starts like HTML, matching the untyped rows of
    // TestPageLinks::format.
    row("an untyped body that starts like HTML is read", "/untyped", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("<p><a href='/inside'>x</a>\r\n"));
    row("empty body", "/empty", "HTTP/1.1 200 OK", RowOutcome::Ok, none, none);
    // The pattern "." accepts any message: here only the presence of an entry, and the empty
    // status, are pinned.
    row("garbage instead of HTTP", "/garbage", "", RowOutcome::None, QStringLiteral("."), none);
    // A chunked body cut short keeps the text received and still logs an entry.
    row("truncated chunked body", "/truncated-chunked", "HTTP/1.1 200 OK", RowOutcome::Ok, QStringLiteral("."), QStringLiteral("hello\r\n"));
    // The fragment is not sent and spaces become %20; the server echoes the path it was asked for.
    row("spaces go percent-encoded", "/echo-path/a b?q=c d#frag", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("/echo-path/a%20b?q=c%20d\r\n"));
    // The 30-second trickle would outlast the 500 ms limit, yet the expected entry is the bare
    // status line with no time-out, so a failure status ends the fetch without reading the body.
    row("endless 404 body is not read", "/trickle?s=30&code=404%20Not%20Found", "HTTP/1.1 404 Not Found", RowOutcome::Failure,
        QStringLiteral("^HTTP/1\\.1 404 Not Found$"), none);
    // A header too large still gives status and outcome Ok, with an entry that starts with the
    // size message.
    row("huge header", "/huge-header", "HTTP/1.1 200 OK", RowOutcome::Ok, QStringLiteral("^Response header too large"), none);
    // A status line trickled a byte at a time must still be put together whole.
    row("status line a byte at a time", "/trickle-status", "HTTP/1.1 200 OK", RowOutcome::Ok, none, QStringLiteral("arrived\r\n"));
}

void TestFetch::outcomes()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    QFETCH(RowOutcome, outcome);
    QFETCH(QString, error);
    QFETCH(QString, text);

    PendingErrors errors;
    const QString url = m_server.url(path);
    // The short 500 ms response limit keeps the stall rows quick.
    const FetchedPage page = PageFetch::fetch(url, options(500), errors);
    QCOMPARE(page.status, status);
    QCOMPARE(page.outcome, outcome);
    QCOMPARE(QString::fromUtf8(page.text), text);
    const QString entry = errors.text();
    if (error.isEmpty()) {
        QCOMPARE(entry, QString());
    } else {
        // Each entry begins with the URL in brackets and a space, and the row's pattern is matched
        // only against the rest. The entry must hold no CR, so a multi-line server message cannot
        // break it.
        const QString prefix = u'[' + url + QStringLiteral("] ");
        QVERIFY2(entry.startsWith(prefix), qPrintable(entry));
        QVERIFY2(entry.mid(prefix.size()).contains(QRegularExpression(error)), qPrintable(entry));
        QVERIFY(!entry.contains(u'\r'));
    }
}

void TestFetch::contactLinksAreNotRequested_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("requested");
    // mailto and tel, in any letter case, become the EMAIL or PHONE status with no request and no
    // entry.
    QTest::newRow("mailto") << QStringLiteral("mailto:a@b.test") << QStringLiteral("EMAIL") << false;
    QTest::newRow("MAILTO in capitals") << QStringLiteral("MAILTO:a@b.test") << QStringLiteral("EMAIL") << false;
    QTest::newRow("Tel mixed case") << QStringLiteral("Tel:+1 555") << QStringLiteral("PHONE") << false;
    // A leading space stops the scheme match, so this URL is requested and fails like the refused,
    // unknown-host and unknown-scheme rows, each leaving an entry.
    QTest::newRow("leading space is requested") << QStringLiteral(" mailto:a@b.test") << QString() << true;
    QTest::newRow("refused port") << QStringLiteral("http://127.0.0.1:1/") << QString() << true;
    QTest::newRow("unknown host") << QStringLiteral("http://nonexistent.invalid/") << QString() << true;
    QTest::newRow("unknown scheme") << QStringLiteral("ftp://127.0.0.1/") << QString() << true;
}

void TestFetch::unparseableUrlsAreNotSent_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    // reason is the exact text after "Invalid URL: ", both in page.failure and in the logged
    // entry.
    QTest::newRow("a port above 65535") << QStringLiteral("http://127.0.0.1:65617/") << QStringLiteral("the port is above 65535");
    // A scheme-relative URL still has its port checked.
    QTest::newRow("scheme-relative with a bad port") << QStringLiteral("//127.0.0.1:99999/x") << QStringLiteral("the port is above 65535");
    QTest::newRow("a forbidden host character") << QStringLiteral("http://a<b/") << QStringLiteral("the host holds a character a host cannot hold (\"<\")");
    QTest::newRow("a bad IPv6 address") << QStringLiteral("http://[1:2/") << QStringLiteral("invalid IPv6 address");
}

void TestFetch::unparseableUrlsAreNotSent()
{
    // a port above 65535 was once taken modulo 65536: here 65617 would have been the test server's
    // neighbour 81; nothing is sent anywhere
    QFETCH(QString, url);
    QFETCH(QString, reason);
    PendingErrors errors;
    const FetchedPage page = PageFetch::fetch(url, options(), errors);
    // The URL fails before any request, so failed is set while status stays empty.
    QVERIFY(page.failed);
    QCOMPARE(page.status, QString());
    QCOMPARE(page.failure, QStringLiteral("Invalid URL: ") + reason);
    QVERIFY2(errors.text().startsWith(u'[' + url + QStringLiteral("] Invalid URL: ") + reason), qPrintable(errors.text()));
}

void TestFetch::contactLinksAreNotRequested()
{
    QFETCH(QString, url);
    QFETCH(QString, status);
    QFETCH(bool, requested);
    PendingErrors errors;
    const FetchedPage page = PageFetch::fetch(url, options(), errors);
    QCOMPARE(page.status, status);
    QCOMPARE(page.outcome, RowOutcome::None);
    // requested tells whether a network attempt was made, and an entry exists exactly when it was.
    QCOMPARE(page.requested, requested);
    QCOMPARE(page.text, QByteArray());
    QCOMPARE(errors.text().isEmpty(), !requested);
}

void TestFetch::agentHeader()
{
    PendingErrors errors;
    FetchedPage page = PageFetch::fetch(m_server.url(QStringLiteral("/headers")), options(), errors);
    // /headers echoes the request headers in lower case, so the agent line and the absence of
    // accept-encoding can be checked in the body.
    QVERIFY2(page.text.contains("user-agent: Orvanta-Test/1\r\n"), page.text.constData());
    QVERIFY(!page.text.contains("accept-encoding"));

    ScanOptions noAgent = options();
    // Clearing agent must drop the header, not send it empty: no "user-agent" at all may appear.
    noAgent.agent.clear();
    page = PageFetch::fetch(m_server.url(QStringLiteral("/headers")), noAgent, errors);
    QVERIFY2(!page.text.contains("user-agent"), page.text.constData());
    // Both fetches share one sink, so an empty text shows that neither logged anything.
    QCOMPARE(errors.text(), QString());
}

void TestFetch::keptHandleCarriesNothingOver()
{
    // one thread's requests share their connections and their handle, but no cookie and no header of
    // the request before
    HttpGet::ConnectionCache *cache = HttpGet::newConnectionCache();
    HttpGet::Context context{cache};
    const HttpResult chain = HttpGet::get(m_server.url(QStringLiteral("/cookie-set")), options(), context);
    // The same context would carry a cookie left in the handle, so the 403 shows that the cookie
    // from /cookie-set did not outlive its own chain.
    const HttpResult next = HttpGet::get(m_server.url(QStringLiteral("/cookie-check")), options(), context);
    const HttpResult agent = HttpGet::get(m_server.url(QStringLiteral("/headers")), options(), context);
    ScanOptions noAgent = options();
    noAgent.agent.clear();
    // The agent from the previous request on this handle must not linger when this one has none.
    const HttpResult none = HttpGet::get(m_server.url(QStringLiteral("/headers")), noAgent, context);
    HttpGet::freeConnectionCache(cache);
    QCOMPARE(chain.body, QByteArray("cookie seen"));
    QCOMPARE(next.statusLine, QStringLiteral("HTTP/1.1 403 Forbidden"));
    QVERIFY2(agent.body.contains("user-agent: Orvanta-Test/1"), agent.body.constData());
    QVERIFY2(!none.body.contains("user-agent"), none.body.constData());
}

void TestFetch::bodyCap()
{
    // a body beyond 64 MiB stops at the cap; the row keeps its status and its text up to the cap, and
    // an error entry says the rest was not read (it was once cut without a word)
    PendingErrors errors;
    // 66 MB puts the body past the 64 MiB cap, and options(5000) gives the server time to send
    // that much.
    const QString url = m_server.url(QStringLiteral("/big?mb=66"));
    const FetchedPage page = PageFetch::fetch(url, options(5000), errors);
    QCOMPARE(page.status, QStringLiteral("HTTP/1.1 200 OK"));
    QCOMPARE(page.outcome, RowOutcome::Ok);
    QVERIFY2(errors.text().startsWith(u'[' + url + QStringLiteral("] Page larger than 64 MiB: links after the first 64 MiB were not read")),
             qPrintable(errors.text()));
    // The length is pinned exactly at 64 MiB plus two bytes, so any shift in where the cut falls,
    // or in what follows it, shows here.
    QCOMPARE(page.text.size(), qsizetype(64) * 1024 * 1024 + 2);
}

void TestFetch::tls_data()
{
    // tls13 picks the address that speaks only TLS 1.3. trustTestCa points SSL_CERT_FILE at the
    // test CA. works says whether a 200 with no entry is expected.
    QTest::addColumn<bool>("tls13");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<bool>("acceptInvalid");
    QTest::addColumn<bool>("works");
    QTest::newRow("TLS 1.2, test CA trusted") << false << true << false << true;
    QTest::newRow("TLS 1.3 only, test CA trusted") << true << true << false << true;
    QTest::newRow("unknown CA refused") << false << false << false << false;
    // acceptInvalidCerts lets the fetch through even though no trusted CA vouches for the server.
    QTest::newRow("unknown CA, invalid certificates accepted") << true << false << true << true;
}

void TestFetch::tls()
{
    QFETCH(bool, tls13);
    QFETCH(bool, trustTestCa);
    QFETCH(bool, acceptInvalid);
    QFETCH(bool, works);
    // The variable is restored right after the fetch, before any QCOMPARE can return early, so a
    // failing row does not change it for later tests. A saved empty value is restored as unset.
    const QByteArray saved = qgetenv("SSL_CERT_FILE");
    if (trustTestCa)
        qputenv("SSL_CERT_FILE", TestServer::caFile().toLocal8Bit());
    else
        qunsetenv("SSL_CERT_FILE");
    ScanOptions o = options();
    o.acceptInvalidCerts = acceptInvalid;
    PendingErrors errors;
    const QString url = tls13 ? m_server.tls13Url(QStringLiteral("/ok")) : m_server.tls12Url(QStringLiteral("/ok"));
    const FetchedPage page = PageFetch::fetch(url, o, errors);
    if (saved.isEmpty())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", saved);
    if (works) {
        QCOMPARE(page.status, QStringLiteral("HTTP/1.1 200 OK"));
        QCOMPARE(errors.text(), QString());
    } else {
        // A refused handshake leaves no status, outcome None, and an entry for the URL.
        QCOMPARE(page.status, QString());
        QCOMPARE(page.outcome, RowOutcome::None);
        QVERIFY(errors.text().startsWith(u'[' + url + QStringLiteral("] ")));
    }
}

void TestFetch::politeRetry()
{
    // a 503 that asks to wait a second is asked again after that second; only the final answer counts
    PendingErrors errors;
    const FetchedPage page = PageFetch::fetch(m_server.url(QStringLiteral("/retry?t=a&after=1")), options(), errors);
    QCOMPARE(page.status, QStringLiteral("HTTP/1.1 200 OK"));
    QCOMPARE(errors.text(), QString());
    const QString body = QString::fromUtf8(page.text);
    // The final body is "waited " and a millisecond count; 950 leaves slack under the requested
    // 1000 ms.
    QVERIFY2(body.startsWith(QStringLiteral("waited ")) && body.mid(7).trimmed().toInt() >= 950, qPrintable(body));
    // asked to wait longer than a minute, or told not to retry: the 503 stands
    ScanOptions noRetry = options();
    // With retry off, the first 503 is final.
    noRetry.retry = false;
    QCOMPARE(PageFetch::fetch(m_server.url(QStringLiteral("/retry?t=b&after=1")), noRetry, errors).status,
             QStringLiteral("HTTP/1.1 503 Service Unavailable"));
    // after=120 is past the one-minute ceiling that retryAfterMs keeps (see the 61 row), so the
    // 503 stands.
    QCOMPARE(PageFetch::fetch(m_server.url(QStringLiteral("/retry?t=c&after=120")), options(), errors).status,
             QStringLiteral("HTTP/1.1 503 Service Unavailable"));
}

void TestFetch::retryAfterValues_data()
{
    QTest::addColumn<QByteArray>("value");
    // ms is -1 when no wait may be used: too long, unreadable or absent.
    QTest::addColumn<qint64>("ms");
    QTest::newRow("seconds") << QByteArray("2") << qint64(2000);
    // Blanks around the number are ignored, and 60 s is still within the ceiling while 61 is not.
    QTest::newRow("a minute") << QByteArray(" 60 ") << qint64(60000);
    QTest::newRow("longer than a minute") << QByteArray("61") << qint64(-1);
    // HTTP dates are measured from the fixed now in retryAfterValues: 30 s ahead gives 30000.
    QTest::newRow("an HTTP date 30 s ahead") << QByteArray("Sun, 13 Dec 2026 12:00:30 GMT") << qint64(30000);
    // A date already past gives 0, not a negative wait.
    QTest::newRow("an HTTP date gone by") << QByteArray("Sun, 13 Dec 2026 11:00:00 GMT") << qint64(0);
    // Five minutes ahead is past the one-minute ceiling, so -1.
    QTest::newRow("an HTTP date too far") << QByteArray("Sun, 13 Dec 2026 12:05:00 GMT") << qint64(-1);
    QTest::newRow("words") << QByteArray("soon") << qint64(-1);
    QTest::newRow("none") << QByteArray() << qint64(-1);
}

void TestFetch::retryAfterValues()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, ms);
    // A fixed now keeps the date rows independent of the real clock.
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
    QCOMPARE(HttpGet::retryAfterMs(value, now), ms);
}

void TestFetch::textAcrossDecodingPieces_data()
{
    // the file is decoded a mebibyte at a time: what stands across a piece boundary must come out whole
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF across the boundary") << QByteArray("\r\nb") << QStringLiteral("\r\nb\r\n");
    QTest::newRow("UTF-8 sequence across the boundary") << QByteArray("\xC3\xA9x") << QStringLiteral("\u00e9x\r\n");
    // One invalid sequence anywhere, even past the first piece, switches the whole body to
    // windows-1252; the leading 'a' run reads the same either way.
    QTest::newRow("invalid byte after the first piece: windows-1252") << QByteArray("ab\xE9") << QStringLiteral("ab\u00e9\r\n");
    // The explicit length keeps the bytes after the NUL, which a plain C string would drop; the
    // text then ends at the NUL, so only "c" remains.
    QTest::newRow("NUL after the first piece") << QByteArray("c\0d\ne", 5) << QStringLiteral("c\r\n");
    // UTF-8 as the encoding standard has it; anything else is read as windows-1252
    QTest::newRow("four-byte sequence across the boundary") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600\r\n");
    // Surrogates, overlong forms, values above U+10FFFF and a sequence cut off by the end of the
    // page are not UTF-8 by the standard, so each sends the body to windows-1252.
    QTest::newRow("a surrogate: windows-1252") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ed\u00a0\u20ac\r\n");
    QTest::newRow("an overlong form: windows-1252") << QByteArray("\xC0\xAF") << QStringLiteral("\u00c0\u00af\r\n");
    QTest::newRow("above U+10FFFF: windows-1252") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\u00f4\u0090\u20ac\u20ac\r\n");
    QTest::newRow("the page ends inside a sequence: windows-1252") << QByteArray("x\xE2\x82") << QStringLiteral("x\u00e2\u201a\r\n");
}

void TestFetch::textAcrossDecodingPieces()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, expected);
    // lead is one byte short of a mebibyte, so the tail's first byte is the last byte of the first
    // piece and the rest spills into the second.
    const qsizetype lead = 1024 * 1024 - 1;
    const QString text = QString::fromUtf8(PageText::fromBody(QByteArray(lead, 'a') + tail));
    // The 'a' run must come out unchanged, then the decoded tail and the CR LF that every expected
    // text ends with.
    QCOMPARE(text.left(lead), QString(lead, u'a'));
    QCOMPARE(text.mid(lead), expected);
}

void TestFetch::proxies_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value; "PROXY" stands for the test proxy
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("tls");
    // proxied tells whether the recording proxy should have logged a request.
    QTest::addColumn<bool>("proxied");
    const QStringList none;
    QTest::newRow("http_proxy") << QStringList{QStringLiteral("http_proxy=PROXY")} << QString() << false << true;
    QTest::newRow("HTTP_PROXY in upper case") << QStringList{QStringLiteral("HTTP_PROXY=PROXY")} << QString() << false << true;
    QTest::newRow("ALL_PROXY") << QStringList{QStringLiteral("ALL_PROXY=PROXY")} << QString() << false << true;
    QTest::newRow("https_proxy tunnels") << QStringList{QStringLiteral("https_proxy=PROXY")} << QString() << true << true;
    // http_proxy covers plain http only, so the https request goes direct.
    QTest::newRow("http_proxy is not for https") << QStringList{QStringLiteral("http_proxy=PROXY")} << QString() << true << false;
    QTest::newRow("no_proxy goes direct") << QStringList{QStringLiteral("http_proxy=PROXY"), QStringLiteral("no_proxy=localhost,127.0.0.1")}
                                          << QString() << false << false;
    // A proxy setting of "none" overrides any environment variable.
    QTest::newRow("\"none\" beats the environment") << QStringList{QStringLiteral("http_proxy=PROXY")} << QStringLiteral("none") << false << false;
    // The setting alone, with no variables, carries https through the proxy too.
    QTest::newRow("the setting without environment") << none << QStringLiteral("PROXY") << true << true;
    QTest::newRow("no proxy anywhere") << none << QString() << false << false;
}

void TestFetch::proxies()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, choice);
    QFETCH(bool, tls);
    QFETCH(bool, proxied);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("proxy.log"));
    QProcess proxy;
    // The script writes its listening port as its first line of output and logs what it is asked
    // into the given file.
    proxy.start(QStringLiteral("python3"), {QStringLiteral(ORVANTA_FIXTURES "/recordingproxy.py"), log});
    QVERIFY(proxy.waitForReadyRead(10000));
    const QString address = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(proxy.readLine().trimmed());

    // Every proxy variable, in both cases, is cleared first so the host's own settings cannot leak
    // into a row; all are restored after the request.
    const char *names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};
    QList<QPair<const char *, QByteArray>> saved;
    for (const char *name : names) {
        saved.append({name, qgetenv(name)});
        qunsetenv(name);
    }
    // Each NAME=value is split at the first '=', and PROXY in the value becomes the proxy's
    // address.
    for (const QString &pair : environment)
        qputenv(pair.section(u'=', 0, 0).toLatin1().constData(), pair.section(u'=', 1).replace(QStringLiteral("PROXY"), address).toLatin1());
    const QByteArray savedCa = qgetenv("SSL_CERT_FILE");
    // The test CA is trusted so the https rows can finish through the tunnel or direct.
    qputenv("SSL_CERT_FILE", TestServer::caFile().toLocal8Bit());
    ScanOptions o = options();
    o.proxy = QString(choice).replace(QStringLiteral("PROXY"), address);
    const QString url = tls ? m_server.tls12Url(QStringLiteral("/ok")) : m_server.url(QStringLiteral("/ok"));
    // A request with no context, so no cached connection reaches the proxy from an earlier row.
    const HttpResult result = HttpGet::get(url, o);
    for (const auto &[name, value] : saved) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    if (savedCa.isEmpty())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", savedCa);
    // The proxy is closed and awaited before its log is read.
    proxy.closeWriteChannel();
    proxy.waitForFinished(5000);

    QCOMPARE(result.statusLine, QStringLiteral("HTTP/1.1 200 OK"));
    QFile file(log);
    const QString asked = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    const QString authority = QUrl(url).authority();
    // For https the proxy sees only a CONNECT to host:port; for http it sees a GET with the full
    // URL, each on its own line.
    const QString expected = tls ? QStringLiteral("CONNECT ") + authority + u'\n' : QStringLiteral("GET ") + url + u'\n';
    // A direct request leaves the log empty, or missing, which is read as empty.
    QCOMPARE(asked, proxied ? expected : QString());
}

void TestFetch::timeLimitEndsATricklingAnswer()
{
    // a byte every half second never trips the response time-out; the time limit ends it
    ScanOptions o = options(2000);
    // The 800 ms total limit sits below the 2000 ms response limit, which bytes every half second
    // keep resetting. Only the total limit can end the request, and the 3000 ms bound on elapsed
    // time shows that it did.
    o.requestTimeLimit = 800;
    PendingErrors errors;
    const QString url = m_server.url(QStringLiteral("/trickle?s=20"));
    QElapsedTimer clock;
    clock.start();
    const FetchedPage page = PageFetch::fetch(url, o, errors);
    // The status arrived before the cut, so it is kept while failed and the entry report the time
    // limit.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(page.status, QStringLiteral("HTTP/1.1 200 OK"));
    QVERIFY(page.failed);
    QCOMPARE(page.failure, QStringLiteral("Request took longer than 800 ms"));
    QCOMPARE(errors.text(), u'[' + url + QStringLiteral("] Request took longer than 800 ms"));

    // a link too long to send is said to be so, and nothing is sent
    PendingErrors tooLong;
    // A query of a mebibyte of 'a' makes the URL too long; the message counts its length, here the
    // same in characters and bytes since it is all ASCII.
    const QString huge = m_server.url(QStringLiteral("/ok?") + QString(1024 * 1024, u'a'));
    const FetchedPage refused = PageFetch::fetch(huge, options(), tooLong);
    QCOMPARE(refused.failure, QStringLiteral("URL too long (%1 bytes)").arg(huge.size()));
    // Nothing was sent, so no status arrived.
    QCOMPARE(refused.status, QString());
}

QTEST_GUILESS_MAIN(TestFetch)
#include "tst_fetch.moc"
