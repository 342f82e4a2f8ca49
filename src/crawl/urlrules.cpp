/*
 * Text-only URL helpers: stripping the scheme, cutting a URL back to scheme and authority,
 * extracting the host and its registrable domain, and folding leading ".." steps into a base.
 * resolveParentPath() uses hostUrl() as the floor it never climbs above, and domainOf() works on
 * hostOf()'s result.
 */
#include "crawl/urlrules.h"

#include <QRegularExpression>

namespace UrlRules {

namespace {
const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");
}

QString removeProtocol(const QString &text)
{
    if (text.startsWith(kHttp, Qt::CaseInsensitive))
        return text.mid(7);
    if (text.startsWith(kHttps, Qt::CaseInsensitive))
        return text.mid(8);
    return text;
}

QString hostUrl(const QString &text)
{
    qsizetype schemeLength = 0;
    // Unlike removeProtocol(), the scheme must be lower case here; any other text yields an empty
    // string.
    if (text.startsWith(kHttp))
        schemeLength = kHttp.size();
    else if (text.startsWith(kHttps))
        schemeLength = kHttps.size();
    else
        return QString();
    const qsizetype slash = text.indexOf(u'/', schemeLength);
    QString taken = slash < 0 ? text : text.left(slash);
    if (taken.endsWith(u'/'))
        taken.chop(1);
    return taken;
}

QString hostOf(const QString &url)
{
    const qsizetype sep = url.indexOf(QStringLiteral("://"));
    if (sep < 0)
        return QString();
    QString rest = url.mid(sep + 3);
    qsizetype cut = rest.indexOf(u'?');
    if (cut < 0)
        cut = rest.indexOf(u'#');
    if (cut >= 0)
        rest.truncate(cut);
    // backslashes before the query or fragment count as "/"
    rest.replace(u'\\', u'/');
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        rest.truncate(slash);
    const qsizetype at = rest.lastIndexOf(u'@');
    if (at >= 0)
        rest.remove(0, at + 1);
    const qsizetype open = rest.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = rest.indexOf(u']', open + 1);
        if (close >= 0)
            return rest.mid(open + 1, close - open - 1);
    }
    const qsizetype colon = rest.indexOf(u':');
    return colon < 0 ? rest : rest.left(colon);
}

QString domainOf(const QString &url)
{
    static const QRegularExpression pattern(
        QStringLiteral("([a-z0-9][a-z0-9\\-]{1,63}\\.[a-z\\.]{2,6})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString host = hostOf(url);
    if (host.isEmpty())
        return QString();
    QString last;
    auto it = pattern.globalMatch(host);
    while (it.hasNext())
        last = it.next().captured(1);
    return last;
}

QString resolveParentPath(const QString &relative, const QString &base)
{
    QString b = base;
    QString r = relative;
    const QString root = hostUrl(base);
    while (r.startsWith(QStringLiteral(".."))) {
        qsizetype slash = b.lastIndexOf(u'/');
        b = slash < 0 ? QString() : b.left(slash);
        slash = b.lastIndexOf(u'/');
        b = slash < 0 ? QString() : b.left(slash + 1);
        if (root.size() > b.size())
            b = root + u'/';
        r.remove(0, 2);
        if (r.startsWith(u'/'))
            r.remove(0, 1);
    }
    return b + r;
}

} // namespace UrlRules
