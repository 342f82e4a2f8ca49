#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// How a link becomes the URL of a row, as a browser resolves it: the value cleaned of the blanks a
// browser ignores, its character references decoded, its scheme read ignoring case, and then resolved
// against the page's base URL with dot segments removed (RFC 3986). The row's caption is the encoded
// form, with scheme and host in lower case and the scheme's default port left out.
namespace LinkResolution {

enum class Kind {
    Relative, // no scheme: resolved against the base
    Web,      // http: or https:
    Contact,  // mailto: or tel:, kept as written
    Other,    // any other scheme: never admitted
};

// Leading and trailing TAB, LF, FF, CR and space removed, and TAB, LF and CR inside removed.
QString clean(const QString &value);
// The value as a browser reads an attribute: references decoded, then cleaned.
QString attributeValue(const QString &value);
Kind kindOf(const QString &link);

// A parsed base; an empty text gives an empty base.
QUrl parseBase(const QString &url);
// The caption of the row the link becomes, or nothing when the link is not admitted (another
// scheme). A relative link with no base keeps its form; "//host/..." then becomes "http://host/...".
std::optional<QString> resolve(const QString &link, const QUrl &base);
// The caption form of an absolute URL.
QString captionOf(QUrl url);

// The URL up to its fragment: two rows with the same document key are one download.
QString documentKey(const QString &caption);

} // namespace LinkResolution
