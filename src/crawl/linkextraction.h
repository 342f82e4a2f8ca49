#pragma once

#include <QString>
#include <functional>

// Cuts candidate links out of page text by three literal markers (hyperlink attributes, lazy-image
// attributes, sitemap entries), in a double-quote pass and then a single-quote pass. No HTML parsing.
namespace LinkExtraction {

using Offer = std::function<void(const QString &link, const QString &source)>;
// Calls `offer` once per value found, in the order found; e-mail and phone hyperlinks go without a source.
// The page text is UTF-8; the markers and delimiters are ASCII, so they are found in its bytes.
void extract(const QByteArray &pageText, const QString &sourceUrl, const Offer &offer);
// The value of the page's first <base href>, as written; a null text when the page has none.
QString baseHref(const QByteArray &pageText);

} // namespace LinkExtraction
