/*
 * Resolves links by WebUrl parsing. kindOf reads the scheme ignoring case, and resolveOfKind
 * drops, keeps or parses the link by its kind. The two resolveUtf8 overloads feed resolveOfKind.
 * The Base overload first tries PlainLink::write on relative links, against the origin and path
 * that prepareBase writes out once per page. resolve turns the UTF-8 caption into a QString, and
 * whyUnparseable repeats the parse to report its error.
 */
#include "crawl/links/linkresolution.h"

#include "crawl/links/charrefs.h"
#include "crawl/links/plainlink.h"

#include <utility>

namespace LinkResolution {

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme of a link as written, or empty when the link has none.
QStringView schemeOf(const QString &link)
{
    // The returned view points into link, which must outlive it.
    if (link.isEmpty() || !isAsciiLetter(link.front().unicode()))
        return QStringView();
    for (qsizetype i = 1; i < link.size(); ++i) {
        const char16_t c = link[i].unicode();
        if (c == u':')
            return QStringView(link).first(i);
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return QStringView();
    }
    return QStringView();
}

bool isScheme(QStringView scheme, QLatin1StringView name)
{
    return scheme.compare(name, Qt::CaseInsensitive) == 0;
}

bool isSchemeRelative(const QString &link)
{
    // The first two characters must each be a slash or a backslash, in any mix. At least one more
    // character must follow, so "//" alone does not count.
    return link.size() > 2 && (link[0] == u'/' || link[0] == u'\\') && (link[1] == u'/' || link[1] == u'\\');
}

} // namespace

QString clean(const QString &value)
{
    return WebUrl::stripped(value);
}

QString attributeValue(const QString &value)
{
    return clean(CharRefs::decodeAttribute(value));
}

Kind kindOf(const QString &link)
{
    // compared ignoring case where it lies: this runs for every link
    const QStringView scheme = schemeOf(link);
    if (scheme.isEmpty())
        return Kind::Relative;
    if (isScheme(scheme, QLatin1StringView("http")) || isScheme(scheme, QLatin1StringView("https")))
        return Kind::Web;
    if (isScheme(scheme, QLatin1StringView("mailto")) || isScheme(scheme, QLatin1StringView("tel")))
        return Kind::Contact;
    return Kind::Other;
}

WebUrl::Url parseBase(const QString &url)
{
    return url.isEmpty() ? WebUrl::Url() : WebUrl::parse(url).url;
}

namespace {
// The caption of a link whose kind is known.
std::optional<QByteArray> resolveOfKind(const QString &link, Kind kind, const WebUrl::Url &base, QString *fragment)
{
    // The fragment is cleared first, so each return below leaves it null unless a parse succeeds.
    if (fragment)
        *fragment = QString();
    switch (kind) {
    case Kind::Other:
        return std::nullopt;
    case Kind::Contact:
        return link.toUtf8();
    case Kind::Web:
    case Kind::Relative:
        break;
    }
    WebUrl::Result parsed;
    if (kind == Kind::Relative && !base.isValid()) {
        // a start line: nothing to resolve against
        if (!isSchemeRelative(link))
            return link.toUtf8();
        parsed = WebUrl::parse(QLatin1String("http:") + link);
    } else {
        parsed = WebUrl::parse(link, &base);
    }
    // a link no browser can parse is listed as written, and reported broken when it is requested
    if (!parsed.ok())
        return link.toUtf8();
    if (fragment) {
        *fragment = std::exchange(parsed.url.fragment, QString());
    }
    return parsed.url.hrefUtf8();
}
} // namespace

std::optional<QByteArray> resolveUtf8(const QString &link, const WebUrl::Url &base, QString *fragment)
{
    return resolveOfKind(link, kindOf(link), base, fragment);
}

Base prepareBase(const WebUrl::Url &url)
{
    Base base;
    base.url = url;
    // An invalid base leaves origin and path empty. The Base overload of resolveUtf8 checks the
    // URL's validity before using them.
    if (url.isValid()) {
        WebUrl::Url origin = url;
        // Clearing the path, query and fragment leaves the scheme, user information, host and port
        // for the origin.
        origin.path.clear();
        origin.query = QString();
        origin.fragment = QString();
        base.origin = origin.hrefUtf8();
        base.path = url.path.toUtf8();
    }
    return base;
}

std::optional<QByteArray> resolveUtf8(const QString &link, const Base &base, QString *fragment)
{
    const Kind kind = kindOf(link);
    QByteArray written;
    // The kind is computed once here and passed on. When the base is invalid, the link is not
    // relative, or write returns false, the link goes to the full parse.
    if (base.url.isValid() && kind == Kind::Relative && PlainLink::write(link, base.origin, base.path, written, fragment))
        return written;
    return resolveOfKind(link, kind, base.url, fragment);
}

std::optional<QString> resolve(const QString &link, const WebUrl::Url &base, QString *fragment)
{
    const std::optional<QByteArray> resolved = resolveUtf8(link, base, fragment);
    return resolved ? std::optional<QString>(QString::fromUtf8(*resolved)) : std::nullopt;
}

QString whyUnparseable(const QString &url)
{
    const Kind kind = kindOf(url);
    if (kind == Kind::Web)
        return WebUrl::parse(url).error;
    // This mirrors how resolveOfKind handles scheme-relative links. Contact links, other schemes
    // and plain relative links give an empty text.
    if (kind == Kind::Relative && isSchemeRelative(url))
        return WebUrl::parse(QLatin1String("http:") + url).error;
    return QString();
}



} // namespace LinkResolution
