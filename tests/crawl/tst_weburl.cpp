#include "crawl/links/linkresolution.h"
#include "crawl/links/plainlink.h"
#include "crawl/links/weburl.h"

#include <QRandomGenerator>
#include <QTest>

// http and https links parsed as browsers parse them; rows named by the rule they show.
class TestWebUrl : public QObject
{
    Q_OBJECT
private slots:
    void parsing_data();
    void parsing();
    void plainLinksWrittenAsTheParserWritesThem();
};

void TestWebUrl::parsing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("base");     // empty: none
    QTest::addColumn<QString>("expected"); // the URL written out, or "error"
    const char *page = "http://h.test/dir/page.html?q=1#top";
    auto row = [](const char *name, const QString &input, const char *base, const char *expected) {
        QTest::newRow(name) << input << QString::fromUtf8(base) << QString::fromUtf8(expected);
    };
    // the path
    row("an empty path is the root", QStringLiteral("http://h.test"), "", "http://h.test/");
    row("a query without a path gets the root", QStringLiteral("http://h.test?x"), "", "http://h.test/?x");
    row("backslashes are slashes in the path", QStringLiteral("http://h.test\\a\\b.html"), "", "http://h.test/a/b.html");
    row("a backslash in the query stays", QStringLiteral("http://h.test/a?x\\y"), "", "http://h.test/a?x\\y");
    row("dot segments removed", QStringLiteral("http://h.test/a/./b/../c"), "", "http://h.test/a/c");
    row("encoded dot segments removed", QStringLiteral("http://h.test/a/b/%2e%2E/%2e/c"), "", "http://h.test/a/c");
    row("a trailing double dot leaves a slash", QStringLiteral("http://h.test/a/b/.."), "", "http://h.test/a/");
    row("never above the root", QStringLiteral("../../../../x"), page, "http://h.test/x");
    row("dots then a name are a name", QStringLiteral("..x/.y"), page, "http://h.test/dir/..x/.y");
    // slashes after the scheme
    row("three slashes after the scheme", QStringLiteral("http:///h.test/x"), "", "http://h.test/x");
    row("backslashes after the scheme", QStringLiteral("http:\\\\h.test\\x"), "", "http://h.test/x");
    row("no slashes after the scheme of another base", QStringLiteral("http:h.test/x"), "https://o.test/", "http://h.test/x");
    row("scheme-relative with three slashes", QStringLiteral("///o.test/x"), page, "http://o.test/x");
    row("scheme-relative with backslashes", QStringLiteral("\\\\o.test\\x"), page, "http://o.test/x");
    row("same scheme without slashes is relative", QStringLiteral("http:next.html"), page, "http://h.test/dir/next.html");
    row("same scheme with one slash is path-absolute", QStringLiteral("HTTP:/next.html"), page, "http://h.test/next.html");
    // relative references
    row("a query replaces the base's", QStringLiteral("?a=2"), page, "http://h.test/dir/page.html?a=2");
    row("a fragment keeps the base's query", QStringLiteral("#f"), page, "http://h.test/dir/page.html?q=1#f");
    row("an empty link is the page without its fragment", QString(), page, "http://h.test/dir/page.html?q=1");
    row("an absolute path", QStringLiteral("/x/y"), page, "http://h.test/x/y");
    row("the base's user info and port carry over", QStringLiteral("x"), "http://u:p@h.test:8080/a/b", "http://u:p@h.test:8080/a/x");
    row("a relative link needs a base", QStringLiteral("x.html"), "", "error");
    // percent-encoding
    row("a stray percent is kept", QStringLiteral("100%-cotton/a%20b.html"), page, "http://h.test/dir/100%-cotton/a%20b.html");
    row("escapes are never escaped again", QStringLiteral("http://h.test/%41%zz%"), "", "http://h.test/%41%zz%");
    row("the path set", QStringLiteral("http://h.test/a b\"<>`{}^|[]'"), "", "http://h.test/a%20b%22%3C%3E%60%7B%7D%5E|[]'");
    row("the query set of http", QStringLiteral("http://h.test/?a b\"<>'`{}"), "", "http://h.test/?a%20b%22%3C%3E%27`{}");
    row("the fragment set", QStringLiteral("http://h.test/#a b\"<>`'#"), "", "http://h.test/#a%20b%22%3C%3E%60'#");
    row("non-ASCII written as UTF-8 escapes", QStringLiteral("caf\u00e9/\U0001F600?\u00e9#\u00e9"), page,
        "http://h.test/dir/caf%C3%A9/%F0%9F%98%80?%C3%A9#%C3%A9");
    row("blanks at the ends and line breaks inside dropped", QStringLiteral(" \t\x01http://h.test/a\nb\tc\r \x1f"), "", "http://h.test/abc");
    // hosts
    row("hosts in lower case", QStringLiteral("HTTP://H.TEST/X"), "", "http://h.test/X");
    row("an escaped host decoded", QStringLiteral("http://%68.test/"), "", "http://h.test/");
    row("international names in ASCII form", QStringLiteral("http://B\u00fccher.test/"), "", "http://xn--bcher-kva.test/");
    row("full-width letters mapped", QStringLiteral("http://\uff21.test/"), "", "http://a.test/");
    row("an underscore is allowed", QStringLiteral("http://a_b.test/"), "", "http://a_b.test/");
    row("a percent that escapes nothing stays in the host, where it is forbidden", QStringLiteral("http://a%zz.test/"), "", "error");
    row("a forbidden host character", QStringLiteral("http://a<b.test/"), "", "error");
    row("a space in the host", QStringLiteral("http://a b.test/"), "", "error");
    row("a caret in the host", QStringLiteral("http://a^b.test/"), "", "error");
    row("no host", QStringLiteral("http://"), "", "error");
    row("only user info", QStringLiteral("http://user@/x"), "", "error");
    // IPv4
    row("IPv4 in hex and fewer parts", QStringLiteral("http://0x7f.1/"), "", "http://127.0.0.1/");
    row("IPv4 with a trailing dot", QStringLiteral("http://127.0.0.1./"), "", "http://127.0.0.1/");
    row("IPv4 as one number", QStringLiteral("http://2130706433/"), "", "http://127.0.0.1/");
    row("IPv4 in octal", QStringLiteral("http://0177.0.0.01/"), "", "http://127.0.0.1/");
    row("IPv4 part above 255", QStringLiteral("http://1.2.3.256/"), "", "error");
    row("IPv4 with five parts", QStringLiteral("http://1.2.3.4.5/"), "", "error");
    row("a number that is no octal", QStringLiteral("http://09/"), "", "error");
    row("a name that ends in letters is a name", QStringLiteral("http://1.2.3.x/"), "", "http://1.2.3.x/");
    row("IPv4 with every width of part", QStringLiteral("http://10.0.255.199:8089/a"), "", "http://10.0.255.199:8089/a");
    row("IPv4 of a single number above 255", QStringLiteral("http://1.65535/"), "", "http://1.0.255.255/");
    row("a name part before the number", QStringLiteral("http://a.b.c.1/"), "", "error");
    row("a name part and five parts", QStringLiteral("http://a.2.3.4.5/"), "", "error");
    row("only a dot", QStringLiteral("http://./"), "", "http://./");
    // IPv6
    row("IPv6 compressed", QStringLiteral("http://[0:0:0:0:0:0:0:1]/"), "", "http://[::1]/");
    row("IPv6 longest zero run compressed", QStringLiteral("http://[1:0:0:2:0:0:0:3]/"), "", "http://[1:0:0:2::3]/");
    row("IPv6 in lower case", QStringLiteral("http://[ABCD::EF]:8080/"), "", "http://[abcd::ef]:8080/");
    row("IPv6 with an IPv4 tail", QStringLiteral("http://[::ffff:127.0.0.1]/"), "", "http://[::ffff:7f00:1]/");
    row("IPv6 too short", QStringLiteral("http://[1:2:3]/"), "", "error");
    row("IPv6 not closed", QStringLiteral("http://[::1/"), "", "error");
    row("IPv6 with two compressions", QStringLiteral("http://[1::2::3]/"), "", "error");
    // ports
    row("the default port dropped", QStringLiteral("http://h.test:80/"), "", "http://h.test/");
    row("the https default port dropped", QStringLiteral("https://h.test:443"), "", "https://h.test/");
    row("another scheme's default kept", QStringLiteral("http://h.test:443/"), "", "http://h.test:443/");
    row("leading zeros of a port", QStringLiteral("http://h.test:00080/"), "", "http://h.test/");
    row("an empty port", QStringLiteral("http://h.test:/"), "", "http://h.test/");
    row("the highest port", QStringLiteral("http://h.test:65535/"), "", "http://h.test:65535/");
    row("a one-digit port", QStringLiteral("http://h.test:7/"), "", "http://h.test:7/");
    row("port zero", QStringLiteral("http://h.test:0/"), "", "http://h.test:0/");
    row("a port above 65535", QStringLiteral("http://h.test:65536/"), "", "error");
    row("a port with letters", QStringLiteral("http://h.test:8a/"), "", "error");
    // user info
    row("user info escaped", QStringLiteral("http://us er:pa:ss@h.test/"), "", "http://us%20er:pa%3Ass@h.test/");
    row("the last @ ends the user info", QStringLiteral("http://a@b@h.test/"), "", "http://a%40b@h.test/");
    row("an empty password dropped", QStringLiteral("http://u:@h.test/"), "", "http://u@h.test/");
    // schemes
    row("another scheme is not parsed", QStringLiteral("ftp://h.test/"), "", "error");
}

void TestWebUrl::parsing()
{
    QFETCH(QString, input);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const WebUrl::Result baseUrl = WebUrl::parse(base);
    QVERIFY(base.isEmpty() || baseUrl.ok());
    const WebUrl::Result got = WebUrl::parse(input, base.isEmpty() ? nullptr : &baseUrl.url);
    QCOMPARE(got.ok() ? got.url.href() : QStringLiteral("error"), expected);
    if (got.ok()) // written out, a URL parses to itself
        QCOMPARE(WebUrl::parse(got.url.href()).url.href(), expected);
    else
        QVERIFY(!got.error.isEmpty());
}

void TestWebUrl::plainLinksWrittenAsTheParserWritesThem()
{
    // the links written onto a prepared base without parsing come out as the parser writes them,
    // with the same fragment; links of any other form are left to the parser
    const char *bases[] = {"http://h.test/dir/page.html?q=1#top", "https://u:p@h.test:8443/", "http://127.0.0.1:8089/a/b/",
                           "http://h.test/x"};
    const QString alphabet = QStringLiteral("a./?#%\\:\"'`^|{ }@=&;+\u00e9");
    QStringList links{QStringLiteral("b.html"), QStringLiteral("./c.html"), QStringLiteral("../d.html"), QStringLiteral("../../../e"),
                      QStringLiteral("/f.html"), QStringLiteral("/"), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("g/"),
                      QStringLiteral("h//i"), QStringLiteral("j?k=1&l=2"), QStringLiteral("m?"), QStringLiteral("n#"),
                      QStringLiteral("o?p?q#r#s"), QStringLiteral("t?u\\v#w\\x%41"), QStringLiteral("y/./z/../"),
                      QStringLiteral("a|b;c=d:e@f"), QStringLiteral("//other.test/"), QStringLiteral("?only"),
                      QStringLiteral("#only"), QString()};
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        QString link;
        const int length = int(random.bounded(9));
        for (int j = 0; j < length; ++j)
            link += alphabet[int(random.bounded(alphabet.size()))];
        links.append(link);
    }
    int plain = 0;
    for (const char *text : bases) {
        const WebUrl::Url url = WebUrl::parse(QString::fromUtf8(text)).url;
        QVERIFY(url.isValid());
        const LinkResolution::Base base = LinkResolution::prepareBase(url);
        for (const QString &link : std::as_const(links)) {
            QString expectedFragment;
            QString fragment;
            const auto expected = LinkResolution::resolveUtf8(link, url, &expectedFragment);
            QCOMPARE(LinkResolution::resolveUtf8(link, base, &fragment), expected);
            QCOMPARE(fragment, expectedFragment);
            QCOMPARE(LinkResolution::resolveUtf8(link, base), LinkResolution::resolveUtf8(link, url));
            QByteArray written;
            if (LinkResolution::kindOf(link) == LinkResolution::Kind::Relative
                && PlainLink::write(link, base.origin, base.path, written, nullptr))
                ++plain;
        }
    }
    QVERIFY2(plain > 10000, "most of the links are of the plain form"); // the plain writer was put to the test
}

QTEST_GUILESS_MAIN(TestWebUrl)
#include "tst_weburl.moc"
