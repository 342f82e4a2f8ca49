// Admission: the one gate through which a URL enters the results list.
#include "crawl/collector.h"

#include "crawl/linkresolution.h"

void TCollector::setScopeReference(const QString &url)
{
    if (url == m_scopeReference)
        return;
    m_scopeReference = url;
    m_scopeSiteKnown = false; // worked out at the first scope test, then kept for the page's links
}

bool TCollector::hasIgnoredExtension(const QString &link) const
{
    for (const QString &suffix : m_extensionSuffixes) {
        if (link.endsWith(suffix))
            return true;
    }
    return false;
}

bool TCollector::matchesIgnoreMask(const QString &link) const
{
    for (const UrlMask &mask : m_ignoreUrls) {
        if (mask.matches(link)) // raises for an invalid mask
            return true;
    }
    return false;
}

bool TCollector::inScope(const QString &link)
{
    if (m_settings.scope != ScopeChoice::DomainNameOnly && m_settings.scope != ScopeChoice::SubdomainNameOnly)
        return true;
    // e-mail and telephone links belong to no site: only "All Domain Names" admits them
    if (LinkResolution::kindOf(link) == LinkResolution::Kind::Contact)
        return false;
    if (!m_scopeSiteKnown) {
        m_scopeSite = SiteScope::siteOf(m_scopeReference);
        m_scopeSiteKnown = true;
    }
    const SiteScope::Site site = SiteScope::siteOf(link);
    if (m_settings.scope == ScopeChoice::DomainNameOnly)
        return site.domain == m_scopeSite.domain;
    return site.authority == m_scopeSite.authority;
}

const QUrl &TCollector::baseFor(const QString &source)
{
    if (source != m_baseText || !m_baseParsed) {
        m_baseText = source;
        m_base = LinkResolution::parseBase(source);
        m_baseParsed = true;
    }
    return m_base;
}

void TCollector::AddURL(const QString &found, const QString &source)
{
    const QString link = LinkResolution::attributeValue(found);
    if (hasIgnoredExtension(link))
        return;
    const std::optional<QString> admitted = LinkResolution::resolve(link, baseFor(source));
    if (!admitted)
        return; // a scheme that is never requested (javascript:, data:, ftp:, ...)
    const QString &resolved = *admitted;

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
    if (m_settings.maxUrls > 0 && qint64(m_rows.size()) >= m_settings.maxUrls) {
        m_limitReached = true; // the list is as long as the run allows
        return;
    }
    m_rows.push_back(caption);
    m_captions.addLast();
    // a page of very many links is handed over in parts, so no second list of all of them is built
    constexpr qsizetype kHandOverPart = 4096;
    if (qsizetype(m_rows.size()) - m_handedOver >= kHandOverPart)
        flushRows();
}
