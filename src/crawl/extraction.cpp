#include "crawl/linkextraction.h"

#include "crawl/collector.h"
#include "crawl/texttools.h"

namespace {

struct Marker
{
    QString text;       // searched in the lower-cased page
    char16_t closing;   // the value ends before the next one of these
    bool hyperlink;     // e-mail and phone values are offered without a source
};

} // namespace

void TCollector::ExtractLinks(const QString &pageText, const QString &sourceUrl)
{
    LinkExtraction::extract(pageText, sourceUrl, [this](const QString &link, const QString &source) {
        AddURL(link, source);
    });
}

void LinkExtraction::extract(const QString &pageText, const QString &sourceUrl, const Offer &offer)
{
    if (pageText.isEmpty())
        return;
    // Lower-casing touches only A to Z, so a position in the lower-cased copy is the same position in
    // the page; the copy is made once and every search starts from the cursor.
    const QString lower = TextTools::lowerAscii(pageText);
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
                const qsizetype at = lower.indexOf(marker.text, cursor);
                if (at < 0)
                    break;
                const qsizetype valueStart = at + marker.text.size();
                const qsizetype close = pageText.indexOf(QChar{marker.closing}, valueStart);
                const QString value = close < 0 ? QString() : pageText.mid(valueStart, close - valueStart);
                // without a closing delimiter the cursor stays at the value's start
                cursor = close < 0 ? valueStart : close + 1;
                const QStringView lowerValue = QStringView(lower).mid(valueStart, value.size());
                const bool contact = marker.hyperlink && (lowerValue.startsWith(mailto) || lowerValue.startsWith(tel));
                offer(value, contact ? QString() : sourceUrl);
            }
        }
    }
}
