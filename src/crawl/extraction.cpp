#include "crawl/linkextraction.h"

#include "crawl/collector.h"
#include "crawl/linkresolution.h"
#include "crawl/texttools.h"

namespace {

bool isTagBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

// Whether the lower-case ASCII word stands at `at`, letters compared ignoring case.
bool isWordAt(QStringView text, qsizetype at, QStringView word)
{
    if (at < 0 || at + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (TextTools::lowerAscii(text[at + k].unicode()) != word[k].unicode())
            return false;
    }
    return true;
}

struct Marker
{
    QString text;       // lower case; the page's letters are compared as lower case
    char16_t closing;   // the value ends before the next one of these
    bool hyperlink;     // e-mail and phone values are offered without a source
};

} // namespace

void TCollector::ExtractLinks(const QString &pageText, const QString &pageUrl)
{
    if (pageText.isEmpty())
        return;
    QString base = pageUrl;
    const QString href = LinkExtraction::baseHref(pageText);
    if (!href.isNull()) {
        const auto resolved = LinkResolution::resolve(LinkResolution::attributeValue(href),
                                                      LinkResolution::parseBase(pageUrl));
        if (resolved && LinkResolution::kindOf(*resolved) == LinkResolution::Kind::Web)
            base = *resolved;
    }
    LinkExtraction::extract(pageText, base, [this](const QString &link, const QString &source) {
        AddURL(link, source);
    });
}

QString LinkExtraction::baseHref(const QString &pageText)
{
    // the first <base> element that has an href attribute; its value is quoted or unquoted
    const QStringView page(pageText);
    for (qsizetype at = page.indexOf(u'<'); at >= 0; at = page.indexOf(u'<', at + 1)) {
        qsizetype i = at + 5;
        if (!isWordAt(page, at + 1, u"base") || i >= page.size()
            || !(isTagBlank(page[i]) || page[i] == u'/' || page[i] == u'>'))
            continue;
        const qsizetype close = page.indexOf(u'>', i);
        const qsizetype end = close < 0 ? page.size() : close;
        for (qsizetype h = i; h + 4 <= end; ++h) {
            if (!isWordAt(page, h, u"href") || !(isTagBlank(page[h - 1]) || page[h - 1] == u'/'))
                continue;
            qsizetype v = h + 4;
            while (v < end && isTagBlank(page[v]))
                ++v;
            if (v >= end || page[v] != u'=')
                continue;
            ++v;
            while (v < end && isTagBlank(page[v]))
                ++v;
            if (v < end && (page[v] == u'"' || page[v] == u'\'')) {
                const qsizetype q = page.indexOf(page[v], v + 1);
                return q < 0 ? QString() : page.mid(v + 1, q - v - 1).toString();
            }
            qsizetype e = v;
            while (e < end && !isTagBlank(page[e]))
                ++e;
            return page.mid(v, e - v).toString();
        }
        if (close < 0)
            break;
    }
    return QString();
}

void LinkExtraction::extract(const QString &pageText, const QString &sourceUrl, const Offer &offer)
{
    if (pageText.isEmpty())
        return;
    // Lower-casing touches only A to Z, so the markers are found by comparing the page's letters as
    // lower case where they stand; no lower-cased copy of the page is made.
    const QString mailto = QStringLiteral("mailto:");
    const QString tel = QStringLiteral("tel:");

    for (const char16_t quote : {u'"', u'\''}) {
        const QString q(QChar{quote});
        const Marker markers[] = {
            {QStringLiteral(" href=") + q, quote, true},
            {QStringLiteral(" data-src=") + q, quote, false},
            {QStringLiteral("<loc>"), u'<', false},
        };
        qsizetype cursor = 0; // shared by the three scans of a pass
        for (const Marker &marker : markers) {
            for (;;) {
                const qsizetype at = TextTools::indexOfAsciiLower(pageText, marker.text, cursor);
                if (at < 0)
                    break;
                const qsizetype valueStart = at + marker.text.size();
                const qsizetype close = pageText.indexOf(QChar{marker.closing}, valueStart);
                const QString value = close < 0 ? QString() : pageText.mid(valueStart, close - valueStart);
                // without a closing delimiter the cursor stays at the value's start
                cursor = close < 0 ? valueStart : close + 1;
                const bool contact = marker.hyperlink && (isWordAt(value, 0, mailto) || isWordAt(value, 0, tel));
                offer(value, contact ? QString() : sourceUrl);
            }
        }
    }
}
