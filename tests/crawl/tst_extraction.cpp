/*
 * Tests LinkExtraction::extract, which scans raw page bytes and hands each link candidate with its
 * source page to a callback, and LinkExtraction::baseHref, which finds a page's base address.
 * offersOf records each offer as "value|source" in callback order, so every table row fixes both
 * which values are found and their order. The rows show two scans over one page, separated by
 * quote style, plus sitemap loc entries that can be reported twice. They also show the tight
 * marker forms extract accepts, the empty values it gives for unterminated markers, and that its
 * cost stays linear on large pages.
 */
#include "crawl/linkextraction.h"

#include <QTest>

using Offers = QStringList; // "value|source" per offer, in order

class TestExtraction : public QObject
{
    Q_OBJECT
private slots:
    void fragments_data();
    void fragments();
    void largePageIsLinear();
    void baseHref_data();
    void baseHref();
};

namespace {
const QString kSource = QStringLiteral("https://s.test/p");

// Page text is fed as UTF-8 bytes, and every offer is tagged with the fixed source page.
Offers offersOf(const QString &page)
{
    Offers offers;
    LinkExtraction::extract(page.toUtf8(), kSource, [&](const QString &link, const QString &source) {
        offers.append(link + u'|' + source);
    });
    return offers;
}

QString withSource(const char *value) { return QString::fromUtf8(value) + u'|' + kSource; }
// The form extract gives mailto and tel hrefs, whose source is empty.
QString noSource(const char *value) { return QString::fromUtf8(value) + u'|'; }
} // namespace

void TestExtraction::fragments_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Offers>("offers");

    auto row = [](const char *name, const char *page, const Offers &offers) {
        QTest::newRow(name) << QString::fromUtf8(page) << offers;
    };
    row("single-quoted href", "<a href='/y'>", {withSource("/y")});
    row("double-quoted href", "<a href=\"/y\">", {withSource("/y")});
    row("marker ignores case, value keeps it", "<A HREF='/Z'>", {withSource("/Z")});
    // An href counts only when a space comes before it and a quote directly follows "=": line
    // breaks, tabs, blanks around "=" or a missing quote give no offer.
    row("line break before href", "<a\nhref='/x'>", {});
    row("tab before href", "<a\thref='/x'>", {});
    row("spaces around equals", "<a href = '/x'>", {});
    row("unquoted", "<a href=/x>", {});
    row("plain src not scanned", "<img src='/i.png'>", {});
    row("lazy image after the last href", "<a href='/a'><img data-src='/i.jpg'>", {withSource("/a"), withSource("/i.jpg")});
    // One cursor is shared with href scanning in each quote style, so a data-src before the first
    // href of the same style is passed over, while one in the other style is still found.
    row("lazy image before the first href is missed", "<img data-src='/i.jpg'><a href='/a'>", {withSource("/a")});
    row("lazy image in the other quote style still found", "<img data-src=\"/i.jpg\"><a href='/a'>", {withSource("/i.jpg"), withSource("/a")});
    row("mailto and tel go without source", "<a href='mailto:someone'><a href='TEL:+1 555'>", {noSource("mailto:someone"), noSource("TEL:+1 555")});
    row("mailto in data-src keeps the source", "<i data-src='mailto:x'>", {withSource("mailto:x")});
    // A loc value is reported once per pass, hence twice, each with the source even for mailto.
    row("mailto in loc keeps the source", "<loc>mailto:x</loc>", {withSource("mailto:x"), withSource("mailto:x")});
    row("empty href", "<a href=''>", {withSource("")});
    row("value with spaces", "<a href=' /x '>", {withSource(" /x ")});
    // An unterminated quoted value is reported as empty, not as the text up to the end.
    row("unterminated href at the end", "<a href='", {withSource("")});
    row("unterminated href with text after", "<a href='abc", {withSource("")});
    row("sitemap entries in both passes", "<url><loc>https://example.com/a</loc></url><url><loc>https://example.com/b</loc></url>",
        {withSource("https://example.com/a"), withSource("https://example.com/b"), withSource("https://example.com/a"), withSource("https://example.com/b")});
    row("sitemap after single-quoted href is skipped in pass 2", "<loc>/m</loc><a href='/a'>", {withSource("/m"), withSource("/a")});
    // A CDATA-wrapped loc gives an empty value in each pass.
    row("CDATA loc", "<loc><![CDATA[/x]]></loc>", {withSource(""), withSource("")});
    row("apostrophe inside a double-quoted value", "<a href=\"it's.html\">", {withSource("it's.html")});
    row("cursor shared: data-src between hrefs", "<a href='/1'><i data-src='/d'><a href='/2'>", {withSource("/1"), withSource("/2")});
    row("both passes", "<a href=\"/d\"><a href='/s'>", {withSource("/d"), withSource("/s")});
    row("marker at the very end", "<a href=", {});
}

void TestExtraction::fragments()
{
    QFETCH(QString, page);
    QFETCH(Offers, offers);
    QCOMPARE(offersOf(page), offers);
}

void TestExtraction::largePageIsLinear()
{
    // many unterminated-looking markers and long runs without quotes stay linear
    QString page;
    // Each repeat puts a double-quoted href and a loc whose value runs up to the next marker.
    for (int i = 0; i < 20000; ++i)
        page += QStringLiteral(" href=\"/p%1\" <loc>x").arg(i);
    const Offers offers = offersOf(page);
    // pass 1: every href, then one empty loc value at the end; pass 2: every second loc, since each
    // loc value runs up to the "<" of the next marker
    QCOMPARE(offers.size(), 20000 + 1 + 10000);
    QCOMPARE(offers.first(), withSource("/p0"));
}

void TestExtraction::baseHref_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("href"); // "(none)" for a null result
    auto row = [](const char *name, const char *page, const char *href) {
        QTest::newRow(name) << QString::fromUtf8(page) << QString::fromUtf8(href);
    };
    row("no base", "<a href='x'>x</a>", "(none)");
    row("double quotes", "<head><base href=\"/docs/\"></head>", "/docs/");
    row("capitals, other attribute first", "<BASE target=_blank HREF='https://h.test/a/'>", "https://h.test/a/");
    row("unquoted, blanks around =", "<base href = /u/ >", "/u/");
    row("first base with an href", "<base target=x><base href=\"z/\"><base href=\"w/\">", "z/");
    row("basefont is not base", "<basefont href=\"n/\">", "(none)");
    row("attribute that ends in href", "<base data-href=\"d/\" href=\"e/\">", "e/");
    row("unterminated quote", "<base href=\"/open", "(none)");
}

void TestExtraction::baseHref()
{
    QFETCH(QString, page);
    QFETCH(QString, href);
    // A page with no usable base href gives a null string, which is told apart from an empty value
    // and shown as "(none)".
    const QString got = LinkExtraction::baseHref(page.toUtf8());
    QCOMPARE(got.isNull() ? QStringLiteral("(none)") : got, href);
}

QTEST_GUILESS_MAIN(TestExtraction)
#include "tst_extraction.moc"
