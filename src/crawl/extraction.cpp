#include "crawl/linkextraction.h"

#include "crawl/linkresolution.h"
#include "crawl/texttools.h"

namespace {

bool isTagBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Whether the lower-case ASCII word stands at `at`, letters compared ignoring case.
bool isWordAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    if (at < 0 || at + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (TextTools::lowerAscii(char16_t(uchar(text[at + k]))) != char16_t(uchar(word[k])))
            return false;
    }
    return true;
}

struct Marker
{
    QByteArray text; // lower case; the page's letters are compared as lower case
    char closing;    // the value ends before the next one of these
    bool hyperlink;  // e-mail and phone values are offered without a source
};

} // namespace

QString LinkExtraction::baseHref(const QByteArray &pageText)
{
    // the first <base> element that has an href attribute; its value is quoted or unquoted
    const QByteArrayView page(pageText);
    for (qsizetype at = page.indexOf('<'); at >= 0; at = page.indexOf('<', at + 1)) {
        qsizetype i = at + 5;
        if (!isWordAt(page, at + 1, "base") || i >= page.size()
            || !(isTagBlank(page[i]) || page[i] == '/' || page[i] == '>'))
            continue;
        const qsizetype close = page.indexOf('>', i);
        const qsizetype end = close < 0 ? page.size() : close;
        for (qsizetype h = i; h + 4 <= end; ++h) {
            if (!isWordAt(page, h, "href") || !(isTagBlank(page[h - 1]) || page[h - 1] == '/'))
                continue;
            qsizetype v = h + 4;
            while (v < end && isTagBlank(page[v]))
                ++v;
            if (v >= end || page[v] != '=')
                continue;
            ++v;
            while (v < end && isTagBlank(page[v]))
                ++v;
            if (v < end && (page[v] == '"' || page[v] == '\'')) {
                const qsizetype q = page.indexOf(page[v], v + 1);
                return q < 0 ? QString() : QString::fromUtf8(page.sliced(v + 1, q - v - 1));
            }
            qsizetype e = v;
            while (e < end && !isTagBlank(page[e]))
                ++e;
            return QString::fromUtf8(page.sliced(v, e - v));
        }
        if (close < 0)
            break;
    }
    return QString();
}

void LinkExtraction::extract(const QByteArray &pageText, const QString &sourceUrl, const Offer &offer)
{
    if (pageText.isEmpty())
        return;
    // Lower-casing touches only A to Z, so the markers are found by comparing the page's letters as
    // lower case where they stand; no lower-cased copy of the page is made. Markers and delimiters
    // are ASCII, so their positions in the UTF-8 bytes cut the same values as in the decoded text.
    const QByteArrayView mailto("mailto:");
    const QByteArrayView tel("tel:");

    for (const char quote : {'"', '\''}) {
        const Marker markers[] = {
            {QByteArray(" href=") + quote, quote, true},
            {QByteArray(" data-src=") + quote, quote, false},
            {QByteArray("<loc>"), '<', false},
        };
        qsizetype cursor = 0; // shared by the three scans of a pass
        for (const Marker &marker : markers) {
            for (;;) {
                const qsizetype at = TextTools::indexOfAsciiLower(pageText, marker.text, cursor);
                if (at < 0)
                    break;
                const qsizetype valueStart = at + marker.text.size();
                const qsizetype close = pageText.indexOf(marker.closing, valueStart);
                const QByteArrayView value = close < 0 ? QByteArrayView()
                                                       : QByteArrayView(pageText).sliced(valueStart, close - valueStart);
                // without a closing delimiter the cursor stays at the value's start
                cursor = close < 0 ? valueStart : close + 1;
                const bool contact = marker.hyperlink && (isWordAt(value, 0, mailto) || isWordAt(value, 0, tel));
                offer(QString::fromUtf8(value), contact ? QString() : sourceUrl);
            }
        }
    }
}
