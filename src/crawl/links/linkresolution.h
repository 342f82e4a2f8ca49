#pragma once

#include "crawl/links/weburl.h"

#include <QString>
#include <optional>

// How a link becomes the URL of a row, as a browser resolves it: the value cleaned of the blanks a
// browser ignores, its scheme read ignoring case, and http and https links parsed against the page's
// base URL as browsers parse them (see WebUrl). The row's caption is the parsed URL written out.
namespace LinkResolution {

enum class Kind {
    Relative, // no scheme: resolved against the base
    Web,      // http: or https:
    Contact,  // mailto: or tel:, kept as written
    Other,    // any other scheme: never admitted
};

// C0 controls and spaces at both ends removed, and TAB, LF and CR inside removed.
QString clean(const QString &value);
// A value typed by hand (a start line): references decoded, then cleaned.
QString attributeValue(const QString &value);
Kind kindOf(const QString &link);

// A parsed base; a text that does not parse as an http or https URL gives no base.
WebUrl::Url parseBase(const QString &url);
// The caption of the row the link becomes, or nothing when the link is not admitted (another
// scheme). A relative link with no base keeps its form; "//host/..." then becomes "http://host/...".
// A link that cannot be parsed (a port above 65535, a bad host) is kept as written.
// With `fragment`, a parsed link's fragment is taken off the caption and handed out there (null when
// it has none): the caption is then the document the link names.
std::optional<QString> resolve(const QString &link, const WebUrl::Url &base, QString *fragment = nullptr);
// The same caption as UTF-8.
std::optional<QByteArray> resolveUtf8(const QString &link, const WebUrl::Url &base, QString *fragment = nullptr);

// A base made ready for the many links of a page: its parsed form, and its scheme and authority and
// its path as UTF-8, onto which the plain links are written without being parsed.
struct Base
{
    WebUrl::Url url;
    QByteArray origin; // "http://host:8080", with the user information when there is some
    QByteArray path;
};
Base prepareBase(const WebUrl::Url &url);
// The same caption against a prepared base.
std::optional<QByteArray> resolveUtf8(const QString &link, const Base &base, QString *fragment = nullptr);

// Why a row's URL cannot be requested as an http or https URL (an empty text when it can, or when it
// is no http or https URL at all and the transfer decides).
QString whyUnparseable(const QString &url);

} // namespace LinkResolution
