// Admission: the one gate through which a URL enters the results list.
#include "crawl/collector.h"

#include "crawl/texttools.h"
#include "crawl/urlrules.h"

namespace {

const QString kHttpPrefix = QStringLiteral("http://");
const QString kHttpsPrefix = QStringLiteral("https://");

bool isHttpUrl(const QString &text)
{
    return text.startsWith(kHttpPrefix) || text.startsWith(kHttpsPrefix);
}

// The four character references a link may carry, decoded once each, in this order.
QString decodeReferences(const QString &link)
{
    if (!link.contains(u'&'))
        return link;
    QString out = link;
    out.replace(QStringLiteral("&#x2F;"), QStringLiteral("/"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&#x3F;"), QStringLiteral("?"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&#x3D;"), QStringLiteral("="), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return out;
}

// The page's directory: the source up to and including its last "/" when it has one after the
// "//" of its scheme, otherwise the source followed by "/".
QString pageDirectory(const QString &source)
{
    const qsizetype schemeEnd = source.indexOf(QStringLiteral("//")) + 2;
    const qsizetype slash = source.lastIndexOf(u'/');
    if (slash >= schemeEnd)
        return source.left(slash + 1);
    return source + u'/';
}

} // namespace

QString TCollector::RemoveProtocol(const QString &text) { return UrlRules::removeProtocol(text); }
QString TCollector::GetHostURL(const QString &text) { return UrlRules::hostUrl(text); }
QString TCollector::GetDomain(const QString &url) { return UrlRules::domainOf(url); }
QString TCollector::ResolveParentPath(const QString &relative, const QString &base)
{
    return UrlRules::resolveParentPath(relative, base);
}

void TCollector::setMemoSatir(const QString &url)
{
    if (url == m_memoSatir)
        return;
    m_memoSatir = url;
    // the scope values of the reference are the same for every candidate of this page
    m_memoDomain = UrlRules::domainOf(url);
    m_memoAuthority = UrlRules::removeProtocol(UrlRules::hostUrl(url));
}

bool TCollector::hasIgnoredExtension(const QString &link) const
{
    for (const QString &suffix : m_extensionSuffixes) {
        if (link.endsWith(suffix))
            return true;
    }
    return false;
}

QString TCollector::resolve(const QString &link, const QString &source) const
{
    if (link.startsWith(u'/'))
        return UrlRules::hostUrl(source) + link;
    if (link == u'.') {
        const qsizetype slash = source.lastIndexOf(u'/');
        return slash < 0 ? QString() : source.left(slash + 1);
    }
    if (link == QStringLiteral("..") || link.startsWith(QStringLiteral("../")))
        return UrlRules::resolveParentPath(link, source);
    if (isHttpUrl(link))
        return link;
    if (isHttpUrl(source))
        return pageDirectory(source) + link;
    return link;
}

bool TCollector::matchesIgnoreMask(const QString &link) const
{
    for (const UrlMask &mask : m_ignoreUrls) {
        if (mask.matches(link)) // raises for an invalid mask
            return true;
    }
    return false;
}

bool TCollector::inScope(const QString &link) const
{
    switch (m_settings.scope) {
    case ScopeChoice::DomainNameOnly:
        return UrlRules::domainOf(link) == m_memoDomain;
    case ScopeChoice::SubdomainNameOnly:
        return UrlRules::removeProtocol(UrlRules::hostUrl(link)) == m_memoAuthority;
    case ScopeChoice::AllDomainNames:
    case ScopeChoice::None:
        break;
    }
    return true;
}

void TCollector::AddURL(const QString &found, const QString &source)
{
    QString link = decodeReferences(found);

    if (link.startsWith(QStringLiteral("//")) && link.size() > 2)
        link = (source.startsWith(QStringLiteral("https:")) ? kHttpsPrefix : kHttpPrefix) + link.mid(2);

    if (hasIgnoredExtension(link) || link.startsWith(QStringLiteral("javascript:")))
        return;

    const QString resolved = resolve(link, source);
    const bool duplicate = m_captions.contains(resolved);
    // the masks are tested even for a duplicate, so an invalid mask fails at the first candidate
    if (matchesIgnoreMask(resolved) || duplicate)
        return;
    if (!inScope(resolved))
        return;
    appendRow(resolved);
}

void TCollector::appendRow(const QString &caption)
{
    m_rows.append(caption);
    m_captions.insert(caption);
}
