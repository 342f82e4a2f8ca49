/*
 * Turns a link as written into the caption of a row. clean trims blanks, and attributeValue
 * decodes references before cleaning. kindOf sorts a link by its scheme, and resolve uses that
 * kind to drop the link, keep it as written, or resolve it with QUrl in tolerant mode against a
 * base from parseBase. captionOf writes a resolved URL fully encoded, and documentKey cuts a
 * caption at its first "#". The functions share no state.
 */
#include "crawl/linkresolution.h"

#include "crawl/charrefs.h"

namespace LinkResolution {

namespace {

bool isStrippedBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r' || u == u' ';
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme of a link in lower case, or empty when the link has none.
QString schemeOf(const QString &link)
{
    if (link.isEmpty() || !isAsciiLetter(link.front().unicode()))
        return QString();
    for (qsizetype i = 1; i < link.size(); ++i) {
        const char16_t c = link[i].unicode();
        if (c == u':')
            return link.left(i).toLower();
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return QString();
    }
    return QString();
}

} // namespace

QString clean(const QString &value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    // A form feed or space inside the value stays, while a tab, line feed or carriage return
    // inside is dropped. So " a b<TAB>c " becomes "a bc".
    while (begin < end && isStrippedBlank(value[begin]))
        ++begin;
    while (end > begin && isStrippedBlank(value[end - 1]))
        --end;
    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = value[i].unicode();
        if (c != u'\t' && c != u'\n' && c != u'\r')
            out += QChar(c);
    }
    return out;
}

QString attributeValue(const QString &value)
{
    return clean(CharRefs::decodeAttribute(value));
}

Kind kindOf(const QString &link)
{
    const QString scheme = schemeOf(link);
    if (scheme.isEmpty())
        return Kind::Relative;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return Kind::Web;
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return Kind::Contact;
    return Kind::Other;
}

QUrl parseBase(const QString &url)
{
    return url.isEmpty() ? QUrl() : QUrl(url, QUrl::TolerantMode);
}

QString captionOf(QUrl url)
{
    if ((url.port() == 80 && url.scheme() == QLatin1String("http"))
        || (url.port() == 443 && url.scheme() == QLatin1String("https")))
        url.setPort(-1);
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QString> resolve(const QString &link, const QUrl &base)
{
    const Kind kind = kindOf(link);
    switch (kind) {
    case Kind::Other:
        return std::nullopt;
    case Kind::Contact:
        return link;
    case Kind::Web:
    case Kind::Relative:
        break;
    }
    const bool relative = kind == Kind::Relative;
    const bool hasBase = base.isValid() && !base.isRelative();
    QUrl target;
    if (relative && !hasBase) {
        // a start line: nothing to resolve against
        if (!link.startsWith(QLatin1String("//")) || link.size() <= 2)
            return link;
        target = QUrl(QLatin1String("http:") + link, QUrl::TolerantMode);
    } else {
        target = QUrl(link, QUrl::TolerantMode);
    }
    // resolving also removes the dot segments of an absolute link
    const QUrl resolved = (hasBase ? base : target).resolved(target);
    // A relative link that resolves to no host is not admitted, where an absolute one would be
    // kept.
    if (!resolved.isValid() || resolved.host().isEmpty()) {
        // an absolute link that no parser takes, or one without a host ("http:c"), is requested as
        // written, so it is reported broken
        if (relative)
            return std::nullopt;
        return link;
    }
    return captionOf(resolved);
}

QString documentKey(const QString &caption)
{
    const qsizetype hash = caption.indexOf(u'#');
    return hash < 0 ? caption : caption.left(hash);
}

} // namespace LinkResolution
