/*
 * Tests link admission on its own: each case builds a LinkAdmission over a RecordingHost with a
 * chosen scope, ignore masks and ignored extensions. It sets the scope reference, offers one link
 * with its source page, and reads the outcome from whether the row count grew. Table-driven cases
 * cover how relative links and character references resolve, which schemes are dropped, how URLs
 * are normalised, and scope decisions for each ScopeChoice. Further cases cover the site split
 * SiteScope::siteOf makes, duplicate detection, mask matching and mask errors, how extension words
 * are split, and defined results on huge or malformed input. Every test builds its own Admission,
 * so no admission state carries from one test to the next.
 */
#include "crawl/scan/admission.h"
#include "platform/error.h"
#include "crawl/links/sitescope.h"
#include "support/recordinghost.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace {

const QString kPage = QStringLiteral("https://example.com/docs/guide/page.html");

// Admission with a host, alone: no walk, no thread, no network.
struct Admission
{
    // With the defaults, AllDomainNames scope and no masks, only the scheme, duplicate and
    // extension checks can reject. The extension list is space-separated words, so "photo.png" is
    // rejected while "photo.PNG" is kept.
    explicit Admission(ScopeChoice scope = ScopeChoice::AllDomainNames, const QString &masks = QString(),
                       const QString &extensions = QStringLiteral("ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk dmg pdf doc docx xls xlsx ppt pptx"))
    {
        RunSettings s;
        s.scope = scope;
        s.ignoreUrlsText = masks;
        s.options.ignoreExtensions = extensions;
        // The gate holds a reference to host, so host must outlive it; the member order below
        // ensures that.
        gate = std::make_unique<LinkAdmission>(s, host);
    }
    // The row a candidate becomes, or "rejected".
    QString admit(const QString &link, const QString &source, const QString &memo)
    {
        // The scope reference is set before every offer, so the scope decision follows memo even
        // when source is empty, as it is for e-mail candidates.
        gate->setScopeReference(memo);
        const qint64 before = gate->rowCount();
        gate->AddURL(link, source);
        // An unchanged row count is the only sign of rejection, so a duplicate and an out-of-scope
        // link both read as "rejected".
        if (gate->rowCount() == before)
            return QStringLiteral("rejected");
        // The last row is the stored form of the candidate after resolution and normalisation,
        // which is what the expected strings spell out.
        return gate->rows().last();
    }

    // Declared before gate, so it is destroyed after the gate that refers to it.
    RecordingHost host;
    std::unique_ptr<LinkAdmission> gate;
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
    void scopeKeptAcrossPages();
    void site_data();
    void site();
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

    // Shorthand for the expected value of every row whose link must not be listed.
    const QString r = QStringLiteral("rejected");
    auto row = [](const char *name, const QString &link, const QString &source, const QString &expected) {
        QTest::newRow(name) << link << source << expected;
    };
    row("root-relative", QStringLiteral("/about"), kPage, QStringLiteral("https://example.com/about"));
    row("space encoded", QStringLiteral("a b.html"), kPage, QStringLiteral("https://example.com/docs/guide/a%20b.html"));
    row("relative file", QStringLiteral("about.html"), kPage, QStringLiteral("https://example.com/docs/guide/about.html"));
    row("dot slash removed", QStringLiteral("./about.html"), kPage, QStringLiteral("https://example.com/docs/guide/about.html"));
    row("single dot", QStringLiteral("."), kPage, QStringLiteral("https://example.com/docs/guide/"));
    row("double dot", QStringLiteral(".."), kPage, QStringLiteral("https://example.com/docs/"));
    row("one level up", QStringLiteral("../x.html"), kPage, QStringLiteral("https://example.com/docs/x.html"));
    row("never above the root", QStringLiteral("../../../../x.html"), kPage, QStringLiteral("https://example.com/x.html"));
    // a row is a document: a fragment is no part of it
    row("fragment is the page itself", QStringLiteral("#top"), kPage, QStringLiteral("https://example.com/docs/guide/page.html"));
    row("fragment of another page", QStringLiteral("b.html?q=1#sec-2"), kPage, QStringLiteral("https://example.com/docs/guide/b.html?q=1"));
    row("e-mail link kept whole", QStringLiteral("mailto:a@b.test#x"), kPage, QStringLiteral("mailto:a@b.test#x"));
    row("query is the page's", QStringLiteral("?q=1"), kPage, QStringLiteral("https://example.com/docs/guide/page.html?q=1"));
    // A null link resolves to the page itself, just as "#top" does, so the source page can be
    // listed from its own empty href.
    row("empty link is the page", QString(), kPage, QStringLiteral("https://example.com/docs/guide/page.html"));
    row("protocol-relative link on an https page", QStringLiteral("//cdn.example.net/lib"), kPage, QStringLiteral("https://cdn.example.net/lib"));
    row("protocol-relative link on an http page", QStringLiteral("//cdn.example.net/lib"), QStringLiteral("http://example.com/"), QStringLiteral("http://cdn.example.net/lib"));
    // The decoded text starts with "/", so the link becomes root-relative and leaves /docs/guide/
    // behind.
    row("hexadecimal references", QStringLiteral("&#x2F;path&#x3F;x&#x3D;1"), kPage, QStringLiteral("https://example.com/path?x=1"));
    row("amp", QStringLiteral("a&amp;b"), kPage, QStringLiteral("https://example.com/docs/guide/a&b"));
    row("decimal reference in a query", QStringLiteral("q.html?a=1&#38;b=2"), kPage, QStringLiteral("https://example.com/docs/guide/q.html?a=1&b=2"));
    // A legacy entity name with no semicolon stays literal text when "=" or a letter follows it,
    // so query parameters such as "copy" are not mangled.
    row("legacy name before = stays text", QStringLiteral("q.html?a=1&copy=2"), kPage, QStringLiteral("https://example.com/docs/guide/q.html?a=1&copy=2"));
    row("legacy name before a letter stays text", QStringLiteral("x?a&notit;"), kPage, QStringLiteral("https://example.com/docs/guide/x?a&notit;"));
    row("named reference with semicolon", QStringLiteral("x&sol;y&period;html"), kPage, QStringLiteral("https://example.com/docs/guide/x/y.html"));
    row("numeric reference without semicolon", QStringLiteral("&#47;x"), kPage, QStringLiteral("https://example.com/x"));
    // decoded once only: the "#" left over starts a fragment
    row("decoded once only", QStringLiteral("&amp;#x2F;x"), kPage, QStringLiteral("https://example.com/docs/guide/&"));
    row("blanks around the value", QStringLiteral(" /x "), kPage, QStringLiteral("https://example.com/x"));
    // Tabs and line breaks are removed anywhere in the value and blanks at the ends are trimmed,
    // so this reads as "/a/b.html".
    row("line breaks and tabs inside", QStringLiteral("\t/a\n/b\r\n.html\f"), kPage, QStringLiteral("https://example.com/a/b.html"));
    row("scheme ignores case, default port, dot segments", QStringLiteral("HTTP://EXAMPLE.ORG:80/a/./b/../c"), kPage, QStringLiteral("http://example.org/a/c"));
    row("https default port", QStringLiteral("https://Example.com:443/x"), kPage, QStringLiteral("https://example.com/x"));
    row("other port kept", QStringLiteral("http://h.test:8080/x"), kPage, QStringLiteral("http://h.test:8080/x"));
    row("javascript in any case", QStringLiteral("JavaScript:void(0)"), kPage, r);
    row("ftp", QStringLiteral("ftp://h/x"), kPage, r);
    row("file", QStringLiteral("file:///x"), kPage, r);
    row("data", QStringLiteral("data:text/plain,hi"), kPage, r);
    row("mailto keeps its text", QStringLiteral("MAILTO:Team@Example.com"), kPage, QStringLiteral("MAILTO:Team@Example.com"));
    row("tel with a reference", QStringLiteral("tel:+1&#32;555"), kPage, QStringLiteral("tel:+1 555"));
    // A special scheme other than the page's, written without slashes, takes what follows as the
    // host; here that gives host "." and path "/c".
    row("another web scheme without slashes names a host", QStringLiteral("HTTP:././c"), kPage, QStringLiteral("http://./c"));
    // Written with the page's own scheme and no slashes, the link is relative to the page
    // directory.
    row("the page's scheme without slashes is relative", QStringLiteral("https:next.html"), kPage, QStringLiteral("https://example.com/docs/guide/next.html"));
    // The port is out of range, so the link cannot be parsed and is kept verbatim instead of being
    // dropped.
    row("an unparseable link is listed as written", QStringLiteral("http://h.test:99999/x"), kPage, QStringLiteral("http://h.test:99999/x"));
    row("a stray percent is not encoded again", QStringLiteral("100%-cotton/a%20b.html"), kPage, QStringLiteral("https://example.com/docs/guide/100%-cotton/a%20b.html"));
    row("a backslash is a slash", QStringLiteral("sub\\page.html"), kPage, QStringLiteral("https://example.com/docs/guide/sub/page.html"));
    row("slashes after the scheme skipped", QStringLiteral("///other.test/x"), kPage, QStringLiteral("https://other.test/x"));
    row("an empty path is the root", QStringLiteral("http://Other.test"), kPage, QStringLiteral("http://other.test/"));
    row("dots then name", QStringLiteral("..foo"), kPage, QStringLiteral("https://example.com/docs/guide/..foo"));
    row("non-ASCII path encoded", QStringLiteral("caf\u00e9.html"), kPage, QStringLiteral("https://example.com/docs/guide/caf%C3%A9.html"));
    row("encoded path unchanged", QStringLiteral("caf%C3%A9.html"), kPage, QStringLiteral("https://example.com/docs/guide/caf%C3%A9.html"));
    row("ignored extension", QStringLiteral("photo.png"), kPage, r);
    // The extension check is case-sensitive and runs on the whole URL, so the upper-case form
    // passes and, below, a query after ".png" hides the match.
    row("extension is case-sensitive", QStringLiteral("photo.PNG"), kPage, QStringLiteral("https://example.com/docs/guide/photo.PNG"));
    row("query hides the extension", QStringLiteral("photo.png?v=2"), kPage, QStringLiteral("https://example.com/docs/guide/photo.png?v=2"));
    // A source with no path acts as the root directory, so "about.html" lands at /about.html.
    row("no path: file", QStringLiteral("about.html"), QStringLiteral("http://example.com"), QStringLiteral("http://example.com/about.html"));
    // Start lines are offered with an empty source: a protocol-relative one gets http and a
    // trailing slash, and one with no scheme is kept as written.
    row("start line, protocol-relative", QStringLiteral("//example.com"), QString(), QStringLiteral("http://example.com/"));
    row("start line without a scheme keeps its form", QStringLiteral("example.org/x"), QString(), QStringLiteral("example.org/x"));
    row("start line normalised", QStringLiteral("http://example.com/a/../b"), QString(), QStringLiteral("http://example.com/b"));
    // The extension check applies to start lines too.
    row("start line with pdf", QStringLiteral("http://example.com/a.pdf"), QString(), r);
}

void TestAdmission::resolution()
{
    QFETCH(QString, link);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    Admission a;
    // The source doubles as the scope memo; with AllDomainNames, scope never rejects, so every
    // expected result depends on resolution and filtering alone.
    QCOMPARE(a.admit(link, source, source), expected);
}

namespace {
// Whether a candidate is admitted under DomainNameOnly and under SubdomainNameOnly when memo is
// the scope reference. scope() expects the other two choices to admit every case.
struct ScopeCase
{
    const char *name;
    const char *memo;
    const char *candidate;
    bool domainOnly;
    bool subdomainOnly;
};
// These rows pin down the rules. Scheme never matters and a written default port equals no port.
// Subdomain-only also separates ports and sibling hosts, while domain-only groups hosts under one
// registrable domain ("shop." and "blog.example.co.uk" match, "a." and "b.photography" do not).
// E-mail links fail both checks.
const ScopeCase kScopeCases[] = {
    {"sibling subdomains", "https://shop.example.com/x", "https://blog.example.com/y", true, false},
    {"scheme differs", "http://example.com/", "https://example.com/z", true, true},
    {"port differs", "https://example.com:8443/", "https://example.com/", true, false},
    {"default port written", "https://example.com:443/", "https://example.com/", true, true},
    {"user information ignored", "http://user@example.com/", "http://example.com/x", true, true},
    {"two-part suffix", "https://shop.example.co.uk/", "https://blog.example.co.uk/x", true, false},
    {"other domain", "https://example.com/", "https://other.example.org/", false, false},
    {"unlisted top-level domain", "https://shop.a.test/", "https://blog.a.test/", true, false},
    {"long public suffix", "https://a.photography/", "https://b.photography/", false, false},
    {"letter case of the host", "https://Example.com/", "https://example.com/x", true, true},
    {"e-mail link", "https://example.com/contact", "mailto:someone@example.com", false, false},
    {"different addresses", "http://192.168.0.10/", "http://10.0.0.1/", false, false},
    {"same address, other port", "http://127.0.0.1/", "http://127.0.0.1:8080/", true, false},
    {"single label host", "http://localhost:8080/", "http://localhost:8081/", true, false},
};
} // namespace

void TestAdmission::scope_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("domainOnly");
    QTest::addColumn<bool>("subdomainOnly");
    for (const ScopeCase &c : kScopeCases)
        QTest::newRow(c.name) << QString::fromUtf8(c.memo) << QString::fromUtf8(c.candidate) << c.domainOnly << c.subdomainOnly;
}

void TestAdmission::scope()
{
    QFETCH(QString, memo);
    QFETCH(QString, candidate);
    QFETCH(bool, domainOnly);
    QFETCH(bool, subdomainOnly);
    // E-mail candidates are offered without a source, as extraction reports them, so scope has
    // only memo to compare against.
    const QString source = candidate.startsWith(QStringLiteral("mailto:")) ? QString() : memo;
    for (auto [choice, expected] : {std::pair{ScopeChoice::DomainNameOnly, domainOnly},
                                    std::pair{ScopeChoice::SubdomainNameOnly, subdomainOnly},
                                    std::pair{ScopeChoice::AllDomainNames, true},
                                    std::pair{ScopeChoice::None, true}}) {
        // A fresh admission for each choice, so no earlier decision or cached site can influence
        // this one.
        Admission a(choice);
        QCOMPARE(a.admit(candidate, source, memo) != QStringLiteral("rejected"), expected);
    }
}

void TestAdmission::scopeKeptAcrossPages()
{
    // one scan meets every case in turn, twice, so what it knows of one site never answers for another
    for (const ScopeChoice choice : {ScopeChoice::DomainNameOnly, ScopeChoice::SubdomainNameOnly}) {
        Admission a(choice);
        int n = 0;
        for (int round = 0; round < 2; ++round) {
            for (const ScopeCase &c : kScopeCases) {
                const QString memo = QString::fromUtf8(c.memo);
                QString candidate = QString::fromUtf8(c.candidate);
                if (!candidate.startsWith(QStringLiteral("mailto:")))
                    candidate += QStringLiteral("?n=%1").arg(++n); // a new row each time
                const QString source = candidate.startsWith(QStringLiteral("mailto:")) ? QString() : memo;
                const bool expected = choice == ScopeChoice::DomainNameOnly ? c.domainOnly : c.subdomainOnly;
                QVERIFY2((a.admit(candidate, source, memo) != QStringLiteral("rejected")) == expected, c.name);
            }
        }
    }
}

// siteOf gives the registrable domain and the authority: host lower-cased, port kept, user
// information dropped, IPv6 brackets removed. An e-mail link has neither.
void TestAdmission::site_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("authority");
    auto row = [](const char *name, const char *url, const char *domain, const char *authority) {
        QTest::newRow(name) << QString::fromUtf8(url) << QString::fromUtf8(domain) << QString::fromUtf8(authority);
    };
    row("plain", "https://www.example.com/a", "example.com", "www.example.com");
    row("user info and port", "http://user:pw@host.example.org:8080/x", "example.org", "host.example.org:8080");
    row("letter case", "http://WWW.Example.COM/", "example.com", "www.example.com");
    row("ipv6", "http://[::1]:8080/", "::1", "::1:8080");
    row("private suffix", "https://someone.github.io/x", "someone.github.io", "someone.github.io");
    row("contact link", "mailto:a@example.com", "", "");
}

void TestAdmission::site()
{
    QFETCH(QString, url);
    QFETCH(QString, domain);
    QFETCH(QString, authority);
    const SiteScope::Site site = SiteScope::siteOf(url);
    QCOMPARE(site.domain, domain);
    QCOMPARE(site.authority, authority);
}

void TestAdmission::startLineForms_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all domains") << int(ScopeChoice::AllDomainNames) << QStringLiteral("http://example.com/");
    QTest::newRow("domain only") << int(ScopeChoice::DomainNameOnly) << QStringLiteral("http://example.com/");
    QTest::newRow("subdomain only") << int(ScopeChoice::SubdomainNameOnly) << QStringLiteral("http://example.com/");
}

void TestAdmission::startLineForms()
{
    // a start line written as //example.com is completed, and is in scope of itself
    QFETCH(int, scope);
    QFETCH(QString, expected);
    // The scope column holds the enum as an int and is cast back here.
    Admission a{ScopeChoice(scope)};
    const QString line = QStringLiteral("//example.com");
    // The raw line is also the scope reference, so the completed URL must count as in scope of its
    // own uncompleted form.
    QCOMPARE(a.admit(line, QString(), line), expected);
}

void TestAdmission::duplicatesAndMasks()
{
    // Masks are split on line breaks; the CRLF pair with an empty line between gives a blank mask
    // as well as "*.cgi".
    Admission a(ScopeChoice::AllDomainNames, QStringLiteral("https://example.com/private/*\r\n\r\n*.cgi"));
    const QString memo = QStringLiteral("https://example.com/");
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a"), memo, memo), QStringLiteral("https://example.com/a"));
    // A repeated URL is rejected as a duplicate. "/A" and "/a/" are distinct strings and are
    // admitted, while "/a#f" drops its fragment and repeats "/a".
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a"), memo, memo), QStringLiteral("rejected"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/A"), memo, memo), QStringLiteral("https://example.com/A"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a/"), memo, memo), QStringLiteral("https://example.com/a/"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/a#f"), memo, memo), QStringLiteral("rejected")); // the same document
    // Rejected although host and path differ in case from the mask, so masks match regardless of
    // letter case.
    QCOMPARE(a.admit(QStringLiteral("https://EXAMPLE.com/Private/x"), memo, memo), QStringLiteral("rejected"));
    QCOMPARE(a.admit(QStringLiteral("https://example.com/private"), memo, memo), QStringLiteral("https://example.com/private"));
    QCOMPARE(a.admit(QStringLiteral("/run.cgi"), memo, memo), QStringLiteral("rejected"));
    // the blank mask line matches only an empty candidate (an empty start line keeps its form)
    QCOMPARE(a.admit(QString(), QString(), memo), QStringLiteral("rejected"));
    // The four admitted rows are /a, /A, /a/ and /private.
    QCOMPARE(a.gate->rowCount(), 4);
}

void TestAdmission::invalidMaskFailsEvenForDuplicate()
{
    // Masks are tried in order, and an invalid one only fails when matching reaches it.
    Admission a(ScopeChoice::AllDomainNames, QStringLiteral("*.html\n[z"));
    const QString memo = QStringLiteral("http://example.com/");
    // the first line matches, so the invalid second line is never reached
    QCOMPARE(a.admit(QStringLiteral("http://example.com/a.html"), memo, memo), QStringLiteral("rejected"));
    // A URL that passes the first mask reaches "[z" and admission throws instead of returning a
    // result.
    QVERIFY_THROWS_EXCEPTION(OrvantaError, a.admit(QStringLiteral("http://example.com/b"), memo, memo));
    // an ignored extension ends admission before the masks
    QCOMPARE(a.admit(QStringLiteral("http://example.com/b.css"), memo, memo), QStringLiteral("rejected"));
    // The same URL offered again throws again, with a message naming the faulty mask text.
    try {
        a.admit(QStringLiteral("http://example.com/b"), memo, memo);
        QFAIL("no error");
    } catch (const OrvantaError &e) {
        QCOMPARE(e.message(), QStringLiteral("'[z' is an invalid mask at (3)"));
    }
}

void TestAdmission::extensionWords_data()
{
    // Words are split on spaces only. All six rows fit a suffix test of a dot followed by the
    // word: ".css" needs "..css", a tab stays inside the word "css\tjs", and a bare "html" lacks
    // the leading dot.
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

// Checks duplicate detection against a plain list with exact string comparison over many random
// paths. The final rows must equal that list, order included.
void TestAdmission::duplicateIndexAgreesWithPlainScan()
{
    Admission a;
    QStringList plain;
    // A fixed seed makes every run offer the same sequence.
    QRandomGenerator rng(20261213);
    const QString memo = QStringLiteral("http://h.test/");
    for (int n = 0; n < 5000; ++n) {
        // a small alphabet makes collisions, case variants and trailing-slash variants frequent
        QString path;
        // Paths of zero to three characters from "aAb/_" give only a few hundred distinct URLs, so
        // most of the 5000 offers repeat earlier ones.
        const int len = int(rng.bounded(4));
        for (int k = 0; k < len; ++k)
            path += QChar(u"aAb/_"[rng.bounded(5)]);
        const QString candidate = QStringLiteral("http://h.test/") + path;
        // Exact comparison, so "a" and "A", or "a" and "a/", count as different URLs, matching the
        // case-sensitive duplicate rule shown in duplicatesAndMasks.
        const bool expectedNew = !plain.contains(candidate);
        const QString got = a.admit(candidate, QString(), memo);
        QCOMPARE(got != QStringLiteral("rejected"), expectedNew);
        if (expectedNew)
            plain.append(candidate);
    }
    QCOMPARE(a.gate->rows(), plain);
}

void TestAdmission::hostileInputIsDefined()
{
    // A mask full of stars meets a very long path, and domain-only scope is active throughout.
    Admission a(ScopeChoice::DomainNameOnly, QStringLiteral("*x*y*z"));
    const QString memo = QStringLiteral("http://example.com/");
    QString big = QStringLiteral("http://example.com/") + QStringLiteral("a").repeated(1 << 20);
    // A path of 1<<20 characters contains no x, y or z, so the mask never matches and the URL is
    // admitted unchanged.
    QCOMPARE(a.admit(big, memo, memo), big);
    // control characters, a lone surrogate and characters beyond the BMP: resolved on the page or
    // dropped, never a crash
    const QString weird = QStringLiteral("\x01\t\r\n") + QChar(0xD800) + QStringLiteral("\u00e9\U0001F600");
    const QString got = a.admit(weird, memo, memo);
    QVERIFY2(got == QStringLiteral("rejected") || got.startsWith(memo), qPrintable(got));
    // A lone low surrogate, with no source and no scope reference.
    const QString lone(1, QChar(0xDC00));
    const QString other = a.admit(lone, QString(), QString());
    // the list holds its URLs in UTF-8, so a lone surrogate comes back as UTF-8 writes it
    QVERIFY(other == QStringLiteral("rejected") || other == QString::fromUtf8(lone.toUtf8()));
    // Malformed and out-of-range character references must be handled without crashing; what they
    // resolve to is not checked.
    for (const char *link : {"&#0;", "&#x110000;", "&#xD800;", "&#99999999999999999999;", "&", "&#", "&#x;", "&;", "&amp"})
        a.admit(QString::fromLatin1(link), memo, memo);
}

QTEST_GUILESS_MAIN(TestAdmission)
#include "tst_admission.moc"
