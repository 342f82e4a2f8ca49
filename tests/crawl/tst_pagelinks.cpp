/*
 * Checks PageLinks on in-memory pages, with no network. read pulls link values out of HTML or
 * sitemaps in document order, along with the page's base href. srcsetUrls, refreshUrl and formatOf
 * are each tested on their own inputs. linksOf gathers what read yields through forEach into a
 * plain list, so rows compare with QCOMPARE. The last tests feed very large or malformed pages,
 * and a cleared running flag, to check that reading ends and says so.
 */
#include "crawl/links/pagelinks.h"

#include <QTest>

using Links = QList<QByteArray>;

class TestPageLinks : public QObject
{
    Q_OBJECT
private slots:
    void html_data();
    void html();
    void baseHref_data();
    void baseHref();
    void sitemap_data();
    void sitemap();
    void srcset_data();
    void srcset();
    void refresh_data();
    void refresh();
    void format_data();
    void format();
    void hostilePagesEnd();
    void stopEndsReading();
};

namespace {
// Copies each view into its own QByteArray, so the list keeps its bytes after the temporary result
// is gone.
Links linksOf(const QByteArray &page, PageLinks::Format format = PageLinks::Format::Html)
{
    Links links;
    PageLinks::read(page, format).forEach([&](QByteArrayView v) { links.append(v.toByteArray()); });
    return links;
}
} // namespace

void TestPageLinks::html_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<Links>("links");
    auto row = [](const char *name, const char *page, const Links &links) {
        QTest::newRow(name) << QByteArray(page) << links;
    };
    // how hand-written and generated HTML writes its tags
    row("a line break before the attribute", "<A\nHREF=\"x34.html\">x</A>", {"x34.html"});
    row("blanks around the equals sign", "<a href=\n\"y.html\">y</a><a href = 'z.html'>", {"y.html", "z.html"});
    // An unquoted value ends at the next blank, so class=c is not part of it.
    row("unquoted value", "<a href=/x class=c>", {"/x"});
    row("upper-case link with rel", "<LINK\nREL=\"NEXT\"\nHREF=\"n.html\">", {"n.html"});
    row("a tab between attributes", "<a\tclass=c\thref='t.html'>", {"t.html"});
    // what only looks like a link
    row("escaped markup in text", "<code>&lt;a href=\"x.html\"&gt;</code>", {});
    row("a comment", "<!-- <a href=\"c.html\"> --><a href=\"d.html\">", {"d.html"});
    row("a script's strings", "<script>var s = '<a href=\"s.html\">';</script><p>", {});
    row("a style's text", "<style>a[href=\"u.html\"] { }</style>", {});
    row("text that names an attribute", "<p>set href=\"t.html\" on it</p>", {});
    // every link-bearing attribute
    row("area and link", "<map><area href=a.html></map><link rel=stylesheet href=s.css>", {"a.html", "s.css"});
    row("image, script, frames, embed", "<img src=i.png><script src=j.js></script><iframe src=f.html></iframe>"
                                        "<frame src=g.html><embed src=e.swf>", {"i.png", "j.js", "f.html", "g.html", "e.swf"});
    row("media with sources and tracks", "<video src=v.mp4 poster=p.jpg><source src=s.webm><track src=t.vtt></video>"
                                         "<audio src=a.ogg></audio>", {"v.mp4", "p.jpg", "s.webm", "t.vtt", "a.ogg"});
    // srcset candidates follow the src of the same element, and a source inside picture counts
    // too.
    row("srcset candidates after src", "<img src=a.png srcset=\"b.png 1x, c.png 2x\"><picture><source srcset=d.webp></picture>",
        {"a.png", "b.png", "c.png", "d.webp"});
    // Only an input of type image has its src read, with the type matched in any case.
    row("image inputs only", "<input type=IMAGE src=i.gif><input type=text src=no.gif>", {"i.gif"});
    row("object data", "<object data=o.svg></object>", {"o.svg"});
    row("quotes and edits cite", "<blockquote cite=b.html></blockquote><q cite=q.html></q><del cite=d.html></del>"
                                 "<ins cite=i.html></ins>", {"b.html", "q.html", "d.html", "i.html"});
    // The URL is taken from after "URL=" in content, with its quotes removed.
    row("meta refresh", "<meta http-equiv=\"Refresh\" content=\"5; URL='next.html'\">", {"next.html"});
    // A refresh with seconds alone names no other page and yields nothing.
    row("meta refresh of the page itself", "<meta http-equiv=refresh content=5>", {});
    row("data-src on any element, in attribute order", "<div data-src=d.jpg><img data-src=l.jpg src=s.jpg>",
        {"d.jpg", "l.jpg", "s.jpg"});
    // title, alt and name never carry a link, and src counts only on elements that take one, not
    // on p.
    row("attributes that carry no link", "<a name=n title=\"x.html\"><img alt=\"y.html\"><p src=p.html>", {});
    // values
    row("references decoded", "<a href=\"a&amp;b&#x2F;c&#47;d&lt;\">", {"a&b/c/d<"});
    // Blanks inside the quotes are kept as written.
    row("value kept as written around it", "<a href=\" /x \">", {" /x "});
    // An empty quoted value is still a link, while a bare attribute with no value is not.
    row("an empty value is a link", "<a href=\"\">", {""});
    row("a value-less attribute is none", "<a href>", {});
    // Only the first of repeated attributes counts.
    row("the first of two attributes of a name", "<a href=one.html href=two.html>", {"one.html"});
    // mailto and tel values are returned here as they stand; PageFetch later gives them the EMAIL
    // and PHONE status without a request.
    row("e-mail and phone links", "<a href=\"mailto:team@example.com\"><a href=\"tel:+1 555\">",
        {"mailto:team@example.com", "tel:+1 555"});
    row("document order", "<img data-src=1.jpg><a href=2.html><link href=3.css>", {"1.jpg", "2.html", "3.css"});
    row("non-ASCII values", "<a href=\"caf\xc3\xa9.html\">", {"caf\xc3\xa9.html"});
    // A final tag left open yields nothing, but the links before it stay.
    row("unterminated tag at the end", "<a href=ok.html><a href='open", {"ok.html"});
    // loc counts only when the format is Sitemap.
    row("a sitemap entry in HTML is text", "<loc>http://h.test/x</loc>", {});
}

void TestPageLinks::html()
{
    QFETCH(QByteArray, page);
    QFETCH(Links, links);
    QCOMPARE(linksOf(page), links);
}

void TestPageLinks::baseHref_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("href"); // "(none)" for none
    auto row = [](const char *name, const char *page, const char *href) {
        QTest::newRow(name) << QByteArray(page) << QString::fromUtf8(href);
    };
    row("no base", "<a href='x'>x</a>", "(none)");
    row("double quotes", "<head><base href=\"/docs/\"></head>", "/docs/");
    row("capitals, another attribute first", "<BASE target=_blank HREF='https://h.test/a/'>", "https://h.test/a/");
    row("unquoted, blanks around =", "<base href = /u/ >", "/u/");
    // The first base that has an href wins; one without href is skipped.
    row("the first base with an href", "<base target=x><base href=\"z/\"><base href=\"w/\">", "z/");
    row("basefont is not base", "<basefont href=\"n/\">", "(none)");
    row("references decoded", "<base href=\"/a&amp;b/\">", "/a&b/");
    // A base is found anywhere in the page, even after the links it would apply to.
    row("a base after the links still counts", "<a href=x><base href=\"/late/\">", "/late/");
}

void TestPageLinks::baseHref()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, href);
    const QString got = PageLinks::read(page, PageLinks::Format::Html).baseHref;
    // A null baseHref means no base was found; it is shown as "(none)" so it cannot be mixed up
    // with an empty one.
    QCOMPARE(got.isNull() ? QStringLiteral("(none)") : got, href);
}

void TestPageLinks::sitemap_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<Links>("links");
    // Entities in loc are decoded, but the blanks and line breaks around the URL are kept.
    QTest::newRow("url set") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                                           "<url><loc>https://h.test/a?x=1&amp;y=2</loc><lastmod>2024-01-01</lastmod></url>"
                                           "<url><loc>\n  https://h.test/b\n</loc></url></urlset>")
                             << Links{"https://h.test/a?x=1&y=2", "\n  https://h.test/b\n"};
    QTest::newRow("sitemap index") << QByteArray("<sitemapindex><sitemap><loc>https://h.test/s1.xml</loc></sitemap>"
                                                 "</sitemapindex>")
                                   << Links{"https://h.test/s1.xml"};
    // A prefixed image:loc and HTML tags inside a sitemap yield nothing; only plain loc does.
    QTest::newRow("other elements ignored") << QByteArray("<urlset><url><image:loc>i.png</image:loc><a href=x>"
                                                          "<loc>l</loc></url></urlset>")
                                            << Links{"l"};
}

void TestPageLinks::sitemap()
{
    QFETCH(QByteArray, page);
    QFETCH(Links, links);
    QCOMPARE(linksOf(page, PageLinks::Format::Sitemap), links);
}

void TestPageLinks::srcset_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<Links>("urls");
    QTest::newRow("widths") << QByteArray("a.jpg 480w, b.jpg 800w") << Links{"a.jpg", "b.jpg"};
    // A comma with no blank after it stays part of the URL, so "a.jpg,b.jpg" is one candidate.
    QTest::newRow("no descriptors") << QByteArray("a.jpg,b.jpg") << Links{"a.jpg,b.jpg"};
    QTest::newRow("a comma after a URL ends it") << QByteArray("a.jpg, b.jpg") << Links{"a.jpg", "b.jpg"};
    // A comma inside a URL is kept; a candidate ends at the blank before its descriptor, and the
    // comma after the descriptor starts the next one.
    QTest::newRow("a comma inside a URL") << QByteArray("img.php?a=1,2 1x, c.jpg 2x") << Links{"img.php?a=1,2", "c.jpg"};
    // Stray blanks, line breaks and empty candidates between commas are skipped.
    QTest::newRow("blanks and empty candidates") << QByteArray(" \n, ,a.jpg 1x ,, ") << Links{"a.jpg"};
    // Commas inside parentheses in a descriptor do not start a new candidate.
    QTest::newRow("parentheses in descriptors") << QByteArray("a.jpg (x, y), b.jpg") << Links{"a.jpg", "b.jpg"};
    QTest::newRow("empty") << QByteArray() << Links{};
}

void TestPageLinks::srcset()
{
    QFETCH(QByteArray, value);
    QFETCH(Links, urls);
    Links got;
    for (const QByteArrayView url : PageLinks::srcsetUrls(value))
        got.append(url.toByteArray());
    QCOMPARE(got, urls);
}

void TestPageLinks::refresh_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::newRow("seconds and url=") << QByteArray("5; url=next.html") << QStringLiteral("next.html");
    // Blanks around the number, a comma instead of a semicolon, "url" in any case, blanks around
    // '=' and quotes are all accepted; text after the closing quote is dropped.
    QTest::newRow("case, blanks and quotes") << QByteArray(" 0 ,URL = \"n.html\" tail") << QStringLiteral("n.html");
    // "url=" may be left out, and the rest after the separator is taken as the URL.
    QTest::newRow("without url=") << QByteArray("3;http://h.test/") << QStringLiteral("http://h.test/");
    QTest::newRow("fractional seconds") << QByteArray("1.5; url=f.html") << QStringLiteral("f.html");
    // A refresh with no URL, with no leading seconds, or with junk right after the number gives an
    // empty result.
    QTest::newRow("only seconds") << QByteArray("10") << QString();
    QTest::newRow("no seconds") << QByteArray("url=x.html") << QString();
    QTest::newRow("junk after seconds") << QByteArray("5x; url=y.html") << QString();
}

void TestPageLinks::refresh()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    QCOMPARE(QString::fromUtf8(PageLinks::refreshUrl(content)), url);
}

void TestPageLinks::format_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("format");
    // Formats are compared as ints, so the enum needs no metatype here.
    const int none = int(PageLinks::Format::None), html = int(PageLinks::Format::Html), map = int(PageLinks::Format::Sitemap);
    // The type is matched in any case, and parameters after ';' are ignored.
    QTest::newRow("html with a charset") << QByteArray("Text/HTML; charset=utf-8") << QByteArray("x") << html;
    QTest::newRow("xhtml") << QByteArray("application/xhtml+xml") << QByteArray("<html/>") << html;
    // For XML types the root element decides: urlset or sitemapindex, with or without a prefix,
    // after a BOM, the declaration and comments; any other root, such as rss, gives None.
    QTest::newRow("xml sitemap") << QByteArray("application/xml") << QByteArray("\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- m -->\n<urlset>") << map;
    QTest::newRow("xml sitemap index with a prefix") << QByteArray("text/xml") << QByteArray("<sm:sitemapindex xmlns:sm='x'>") << map;
    QTest::newRow("other xml") << QByteArray("text/xml") << QByteArray("<?xml version='1.0'?><rss>") << none;
    // A declared non-HTML type wins over a body that looks like HTML.
    QTest::newRow("image") << QByteArray("image/png") << QByteArray("<html>") << none;
    QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("<a href=x>") << none;
    QTest::newRow("json") << QByteArray("application/json") << QByteArray("{}") << none;
    // Untyped bodies are sniffed after leading blanks: a doctype, html, p or a comment makes HTML,
    // while pre does not, though it starts with p.
    QTest::newRow("untyped html doctype") << QByteArray() << QByteArray("\n <!doctype html>") << html;
    QTest::newRow("untyped html element") << QByteArray() << QByteArray("<HTML>") << html;
    QTest::newRow("untyped paragraph") << QByteArray() << QByteArray("<p>text") << html;
    QTest::newRow("untyped comment") << QByteArray() << QByteArray("<!-- x -->") << html;
    QTest::newRow("untyped tag name that only starts alike") << QByteArray() << QByteArray("<pre>") << none;
    QTest::newRow("untyped xml sitemap") << QByteArray() << QByteArray("<?xml version='1.0'?><urlset>") << map;
    QTest::newRow("untyped binary") << QByteArray() << QByteArray("\x89PNG\r\n") << none;
}

void TestPageLinks::format()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(int, format);
    QCOMPARE(int(PageLinks::formatOf(type, body)), format);
}

void TestPageLinks::hostilePagesEnd()
{
    // unterminated tags, deep nesting and very many links are read to the end
    const QByteArray unterminated = QByteArray("<a href=first.html>") + QByteArray("<base <a ").repeated(200000);
    QCOMPARE(linksOf(unterminated).first(), QByteArray("first.html"));
    // 100000 open divs in a row must not stop the link after them from being found.
    const QByteArray deep = QByteArray("<div>").repeated(100000) + "<a href=deep.html>";
    QVERIFY(linksOf(deep).contains(QByteArray("deep.html")));
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "<a href=p" + QByteArray::number(i) + ".html>x</a>\r\n";
    const Links links = linksOf(many);
    // All 100000 links come out, the last one last, so no count limit or early stop cuts them.
    QCOMPARE(links.size(), 100000);
    QCOMPARE(links.last(), QByteArray("p99999.html"));
}

void TestPageLinks::stopEndsReading()
{
    // with no grace left, a stop request ends the reading before the next piece
    std::atomic<bool> running{false};
    // The flag is passed by pointer and is already false. Of the 100000 tags, none is gathered,
    // and the stop is reported through found.stopped rather than by a short list alone.
    const PageLinks::Found found = PageLinks::read(QByteArray("<a href=x>").repeated(100000), PageLinks::Format::Html,
                                                   &running, 0);
    QVERIFY(found.stopped);
    QVERIFY(found.links.isEmpty());
}

QTEST_GUILESS_MAIN(TestPageLinks)
#include "tst_pagelinks.moc"
