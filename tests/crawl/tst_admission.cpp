#include "crawl/collector.h"
#include "crawl/pendingerrors.h"
#include "crawl/scanerror.h"
#include "crawl/urlrules.h"
#include "support/recordinghost.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {

const QString kPage = QStringLiteral("https://example.com/docs/guide/page.html");

// One collector with a host, for admission alone: no thread, no network.
struct Admission
{
    explicit Admission(ScopeChoice scope = ScopeChoice::AllDomainNames, const QString &masks = QString(),
                       const QString &extensions = QStringLiteral("ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk dmg pdf doc docx xls xlsx ppt pptx"))
    {
        RunSettings s;
        s.scope = scope;
        s.ignoreUrlsText = masks;
        s.options.IgnoreExtensions = extensions;
        collector = std::make_unique<TCollector>(s, host, errors, running);
    }
    // The row a candidate becomes, or "rejected".
    QString admit(const QString &link, const QString &source, const QString &memo)
    {
        collector->setMemoSatir(memo);
        const qint64 before = collector->rowCount();
        collector->AddURL(link, source);
        if (collector->rowCount() == before)
            return QStringLiteral("rejected");
        return collector->rows().last();
    }

    RecordingHost host;
    PendingErrors errors;
    std::atomic<bool> running{true};
    std::unique_ptr<TCollector> collector;
};

} // namespace

class TestAdmission : public QObject
{
    Q_OBJECT
private slots:
    void resolution_data();
    void resolution();
    void scope_data();
    void scope();
    void host_data();
    void host();
    void hostUrlAndProtocol_data();
    void hostUrlAndProtocol();
    void startLineForms_data();
    void startLineForms();
    void duplicatesAndMasks();
    void invalidMaskFailsEvenForDuplicate();
    void extensionWords_data();
    void extensionWords();
    void duplicateIndexAgreesWithPlainScan();
    void hostileInputIsDefined();
};

void TestAdmission::resolution_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString r = QStringLiteral("rejected");
    auto row = [](const char *name, const QString &link, const QString &source, const QString &expected) {
        QTest::newRow(name) << link << source << expected;
    };
    row("root-relative", QStringLiteral("/about"), kPage, QStringLiteral("https://example.com/about"));
    row("relative file", QStringLiteral("about.html"), kPage, QStringLiteral("https://example.com/docs/guide/about.html"));
    row("dot slash kept", QStringLiteral("./about.html"), kPage, QStringLiteral("https://example.com/docs/guide/./about.html"));
    row("single dot", QStringLiteral("."), kPage, QStringLiteral("https://example.com/docs/guide/"));
    row("double dot", QStringLiteral(".."), kPage, QStringLiteral("https://example.com/docs/"));
    row("one level up", QStringLiteral("../x.html"), kPage, QStringLiteral("https://example.com/docs/x.html"));
    row("two levels up", QStringLiteral("../../x.html"), kPage, QStringLiteral("https://example.com/x.html"));
    row("never above the root", QStringLiteral("../../../../x.html"), kPage, QStringLiteral("https://example.com/x.html"));
    row("protocol-relative link on an https page", QStringLiteral("//cdn.example.net/lib"), kPage, QStringLiteral("https://cdn.example.net/lib"));
    row("protocol-relative link on an http page", QStringLiteral("//cdn.example.net/lib"), QStringLiteral("http://example.com/"), QStringLiteral("http://cdn.example.net/lib"));
    row("exactly two slashes", QStringLiteral("//"), kPage, QStringLiteral("https://example.com//"));
    row("fragment", QStringLiteral("#top"), kPage, QStringLiteral("https://example.com/docs/guide/#top"));
    row("query", QStringLiteral("?q=1"), kPage, QStringLiteral("https://example.com/docs/guide/?q=1"));
    row("empty link", QString(), kPage, QStringLiteral("https://example.com/docs/guide/"));
    row("character references", QStringLiteral("&#x2F;path&#x3F;x&#x3D;1"), kPage, QStringLiteral("https://example.com/path?x=1"));
    row("references ignore case", QStringLiteral("&#X2f;p"), kPage, QStringLiteral("https://example.com/p"));
    row("amp", QStringLiteral("a&amp;b"), kPage, QStringLiteral("https://example.com/docs/guide/a&b"));
    row("decoded once only", QStringLiteral("&amp;#x2F;x"), kPage, QStringLiteral("https://example.com/docs/guide/&#x2F;x"));
    row("ignored extension", QStringLiteral("photo.png"), kPage, r);
    row("extension is case-sensitive", QStringLiteral("photo.PNG"), kPage, QStringLiteral("https://example.com/docs/guide/photo.PNG"));
    row("query hides the extension", QStringLiteral("photo.png?v=2"), kPage, QStringLiteral("https://example.com/docs/guide/photo.png?v=2"));
    row("javascript", QStringLiteral("javascript:void(0)"), kPage, r);
    row("JavaScript in other case", QStringLiteral("JavaScript:void(0)"), kPage, QStringLiteral("https://example.com/docs/guide/JavaScript:void(0)"));
    row("scheme in capitals is relative", QStringLiteral("HTTP://EXAMPLE.ORG/"), kPage, QStringLiteral("https://example.com/docs/guide/HTTP://EXAMPLE.ORG/"));
    row("dots then name", QStringLiteral("..foo"), kPage, QStringLiteral("https://example.com/docs/guide/..foo"));
    row("absolute link", QStringLiteral("http://other.test/a"), kPage, QStringLiteral("http://other.test/a"));
    row("spaces kept", QStringLiteral(" /x "), kPage, QStringLiteral("https://example.com/docs/guide/ /x "));
    row("no path: file", QStringLiteral("about.html"), QStringLiteral("http://example.com"), QStringLiteral("http://example.com/about.html"));
    row("no path: parent", QStringLiteral("../c"), QStringLiteral("http://example.com"), QStringLiteral("http://example.com/c"));
    row("no path: dot", QStringLiteral("."), QStringLiteral("http://example.com"), QStringLiteral("http://"));
    row("slash in query counts", QStringLiteral("z"), QStringLiteral("http://example.com/p?x=a/b"), QStringLiteral("http://example.com/p?x=a/z"));
    row("empty source, root-relative", QStringLiteral("/x"), QString(), QStringLiteral("/x"));
    row("empty source, dot", QStringLiteral("."), QString(), QString());
    row("empty source, parent steps", QStringLiteral("../../a/b"), QString(), QStringLiteral("a/b"));
    row("empty source, plain", QStringLiteral("example.org/x"), QString(), QStringLiteral("example.org/x"));
    row("start line with pdf", QStringLiteral("http://example.com/a.pdf"), QString(), r);
}

void TestAdmission::resolution()
{
    QFETCH(QString, link);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    Admission a;
    QCOMPARE(a.admit(link, source, source), expected);
}

void TestAdmission::scope_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("domainOnly");
    QTest::addColumn<bool>("subdomainOnly");

    auto row = [](const char *name, const char *memo, const char *candidate, bool d, bool s) {
        QTest::newRow(name) << QString::fromUtf8(memo) << QString::fromUtf8(candidate) << d << s;
    };
    row("sibling subdomains", "https://shop.example.com/x", "https://blog.example.com/y", true, false);
    row("scheme differs", "http://example.com/", "https://example.com/z", true, true);
    row("port differs", "https://example.com:8443/", "https://example.com/", true, false);
    row("two-part suffix", "https://shop.example.co.uk/", "https://blog.example.co.uk/x", true, false);
    row("other domain", "https://example.com/", "https://other.example.org/", false, false);
    row("short second level", "https://shop.a.test/", "https://blog.a.test/", false, false);
    row("letter case of the host", "https://Example.com/", "https://example.com/x", false, false);
    row("e-mail link", "https://example.com/contact", "mailto:someone", false, false);
    row("addresses", "http://192.168.0.10/", "http://10.0.0.1/", true, false);
}

void TestAdmission::scope()
{
    QFETCH(QString, memo);
    QFETCH(QString, candidate);
    QFETCH(bool, domainOnly);
    QFETCH(bool, subdomainOnly);
    const QString source = candidate.startsWith(QStringLiteral("mailto:")) ? QString() : memo;
    for (auto [choice, expected] : {std::pair{ScopeChoice::DomainNameOnly, domainOnly},
                                    std::pair{ScopeChoice::SubdomainNameOnly, subdomainOnly},
                                    std::pair{ScopeChoice::AllDomainNames, true},
                                    std::pair{ScopeChoice::None, true}}) {
        Admission a(choice);
        QCOMPARE(a.admit(candidate, source, memo) != QStringLiteral("rejected"), expected);
    }
}

void TestAdmission::host_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("domain");
    auto row = [](const char *name, const char *url, const char *host, const char *domain) {
        QTest::newRow(name) << QString::fromUtf8(url) << QString::fromUtf8(host) << QString::fromUtf8(domain);
    };
    row("plain", "https://www.example.com/a", "www.example.com", "example.com");
    row("no scheme separator", "//example.com", "", "");
    row("user info and port", "http://user:pw@host.example.org:8080/x", "host.example.org", "example.org");
    row("last at sign", "http://a@b@c.example.net/", "c.example.net", "example.net");
    row("backslashes before the query", "http://example.com\\path?a=\\b", "example.com", "example.com");
    row("at sign in query ignored", "http://example.com/?u=a@b.example.org", "example.com", "example.com");
    row("fragment cut", "http://example.com#x/y", "example.com", "example.com");
    row("ipv6 brackets", "http://[::1]:8080/", "::1", "");
    row("domain keeps letter case", "http://WWW.Example.COM/", "WWW.Example.COM", "Example.COM");
    row("one-letter label is too short", "http://a.io/", "a.io", "");
    row("long suffix", "http://x.example.museum/", "x.example.museum", "example.museum");
    row("trailing dot", "http://example.com./", "example.com.", "example.com.");
    row("any scheme", "ftp://files.example.com/", "files.example.com", "example.com");
}

void TestAdmission::host()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(QString, domain);
    QCOMPARE(UrlRules::hostOf(url), host);
    QCOMPARE(TCollector::GetDomain(url), domain);
}

void TestAdmission::hostUrlAndProtocol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hostUrl");
    QTest::addColumn<QString>("withoutProtocol");
    auto row = [](const char *name, const char *text, const char *hostUrl, const char *without) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(hostUrl) << QString::fromUtf8(without);
    };
    row("https with path", "https://example.com/a/b", "https://example.com", "example.com/a/b");
    row("http without path", "http://example.com", "http://example.com", "example.com");
    row("capital scheme", "HTTP://example.com/", "", "example.com/");
    row("mixed case https", "HtTpS://x/", "", "x/");
    row("other scheme", "ftp://example.com/", "", "ftp://example.com/");
    row("empty", "", "", "");
    row("scheme only", "https://", "https:/", "");
}

void TestAdmission::hostUrlAndProtocol()
{
    QFETCH(QString, text);
    QFETCH(QString, hostUrl);
    QFETCH(QString, withoutProtocol);
    QCOMPARE(TCollector::GetHostURL(text), hostUrl);
    QCOMPARE(TCollector::RemoveProtocol(text), withoutProtocol);
}

void TestAdmission::startLineForms_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all domains") << int(ScopeChoice::AllDomainNames) << QStringLiteral("http://example.com");
    QTest::newRow("domain only") << int(ScopeChoice::DomainNameOnly) << QStringLiteral("rejected");
    QTest::newRow("subdomain only") << int(ScopeChoice::SubdomainNameOnly) << QStringLiteral("rejected");
}

void TestAdmission::startLineForms()
{
    // a start line written as //example.com is completed, but its scope reference has no host
    QFETCH(int, scope);
    QFETCH(QString, expected);
    Admission a{ScopeChoice(scope)};
    const QString line = QStringLiteral("//example.com");
    QCOMPARE(a.admit(line, QString(), line), expected);
}

void TestAdmission::duplicatesAndMasks()
{
    Admission a(ScopeChoice::AllDomainNames, QStringLiteral("https://example.com/private/*\r\n\r\n*.cgi"));
    const QString memo = QStringLiteral("https://example.com/");
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a"), memo, memo), QStringLiteral("https://example.com/a"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a"), memo, memo), QStringLiteral("rejected"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/A"), memo, memo), QStringLiteral("https://example.com/A"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a/"), memo, memo), QStringLiteral("https://example.com/a/"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a#f"), memo, memo), QStringLiteral("https://example.com/a#f"));
    QCOMPARE(a.admit(QStringLiteral("https://EXAMPLE.com/Private/x"), memo, memo), QStringLiteral("rejected"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/private"), memo, memo), QStringLiteral("https://example.com/private"));
    QCOMPARE(a.admit(QStringLiteral("/run.cgi"), memo, memo), QStringLiteral("rejected"));
    // the blank mask line matches only an empty candidate ("." with no source resolves to empty)
    QCOMPARE(a.admit(QStringLiteral("."), QString(), memo), QStringLiteral("rejected"));
    QCOMPARE(a.collector->rowCount(), 5);
}

void TestAdmission::invalidMaskFailsEvenForDuplicate()
{
    Admission a(ScopeChoice::AllDomainNames, QStringLiteral("*.html\n[z"));
    const QString memo = QStringLiteral("http://example.com/");
    // the first line matches, so the invalid second line is never reached
    QCOMPARE(a.admit(QStringLiteral("http://example.com/a.html"), memo, memo), QStringLiteral("rejected"));
    QVERIFY_THROWS_EXCEPTION(ScanError, a.admit(QStringLiteral("http://example.com/b"), memo, memo));
    // an ignored extension ends admission before the masks
    QCOMPARE(a.admit(QStringLiteral("http://example.com/b.css"), memo, memo), QStringLiteral("rejected"));
    try {
        a.admit(QStringLiteral("http://example.com/b"), memo, memo);
        QFAIL("no error");
    } catch (const ScanError &e) {
        QCOMPARE(e.message(), QStringLiteral("'[z' is an invalid mask at (3)"));
    }
}

void TestAdmission::extensionWords_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("rejected");
    QTest::newRow("runs of spaces") << QStringLiteral("css    js") << QStringLiteral("/a.js") << true;
    QTest::newRow("word with a dot never matches") << QStringLiteral(".css") << QStringLiteral("/a.css") << false;
    QTest::newRow("double dot word") << QStringLiteral(".css") << QStringLiteral("/a..css") << true;
    QTest::newRow("tab is part of a word") << QStringLiteral("css\tjs") << QStringLiteral("/a.js") << false;
    QTest::newRow("no words") << QString() << QStringLiteral("/a.css") << false;
    QTest::newRow("whole link too short") << QStringLiteral("html") << QStringLiteral("html") << false;
}

void TestAdmission::extensionWords()
{
    QFETCH(QString, words);
    QFETCH(QString, link);
    QFETCH(bool, rejected);
    Admission a(ScopeChoice::AllDomainNames, QString(), words);
    QCOMPARE(a.admit(link, kPage, kPage) == QStringLiteral("rejected"), rejected);
}

void TestAdmission::duplicateIndexAgreesWithPlainScan()
{
    Admission a;
    QStringList plain;
    QRandomGenerator rng(20261213);
    const QString memo = QStringLiteral("http://h.test/");
    for (int n = 0; n < 5000; ++n) {
        // a small alphabet makes collisions, case variants and trailing-slash variants frequent
        QString path;
        const int len = int(rng.bounded(4));
        for (int k = 0; k < len; ++k)
            path += QChar(u"aAb/#"[rng.bounded(5)]);
        const QString candidate = QStringLiteral("http://h.test/") + path;
        const bool expectedNew = !plain.contains(candidate);
        const QString got = a.admit(candidate, QString(), memo);
        QCOMPARE(got != QStringLiteral("rejected"), expectedNew);
        if (expectedNew)
            plain.append(candidate);
    }
    QCOMPARE(a.collector->rows(), plain);
}

void TestAdmission::hostileInputIsDefined()
{
    Admission a(ScopeChoice::DomainNameOnly, QStringLiteral("*x*y*z"));
    const QString memo = QStringLiteral("http://example.com/");
    QString big = QStringLiteral("http://example.com/") + QStringLiteral("a").repeated(1 << 20);
    QCOMPARE(a.admit(big, memo, memo), big);
    QString weird = QStringLiteral("\x01\t\r\n") + QChar(0xD800) + QStringLiteral("\u00e9\U0001F600");
    QCOMPARE(a.admit(weird, memo, memo), memo + weird);
    // with no source and no reference, both domains are empty and so equal
    QCOMPARE(a.admit(QStringLiteral("//"), QString(), QString()), QStringLiteral("//"));
    const QString lone(1, QChar(0xDC00));
    QCOMPARE(a.admit(lone, QString(), QString()), lone);
}

QTEST_GUILESS_MAIN(TestAdmission)
#include "tst_admission.moc"
