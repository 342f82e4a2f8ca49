#include "crawl/scan/admission.h"

#include "crawl/links/linkresolution.h"
#include "crawl/scan/scanhost.h"
#include "crawl/links/texttools.h"

LinkAdmission::LinkAdmission(const RunSettings &settings, ScanHost &host)
    : m_host(host), m_scope(settings.scope), m_maxUrls(settings.maxUrls), m_checkExternal(settings.checkExternal),
      m_checkFragments(settings.checkFragments), m_rows(host.lentCaptions() ? *host.lentCaptions() : m_ownRows),
      m_lent(&m_rows != &m_ownRows)
{
    // the extension words run up to the next space; the remainder is trimmed after each word
    QString rest = TextTools::trimControl(settings.options.ignoreExtensions);
    while (!rest.isEmpty()) {
        const qsizetype space = rest.indexOf(u' ');
        const QString word = space < 0 ? rest : rest.left(space);
        m_extensionSuffixes.append(u'.' + word);
        m_extensionLastChars.append(m_extensionSuffixes.last().back());
        rest = space < 0 ? QString() : TextTools::trimControl(rest.mid(space));
    }
    const QString masks = TextTools::trimControl(settings.ignoreUrlsText);
    if (!masks.isEmpty()) {
        for (const QString &line : TextTools::splitLines(masks))
            m_ignoreUrls.emplace_back(line);
    }
}

void LinkAdmission::flushRows()
{
    // one hand-off for each run of rows of one kind
    while (m_handedOver < m_rows.count()) {
        const RowKind kind = m_kinds[size_t(m_handedOver)];
        qint64 end = m_handedOver + 1;
        while (end < m_rows.count() && m_kinds[size_t(end)] == kind)
            ++end;
        if (m_lent) {
            m_host.appendLentRows(end - m_handedOver, m_foundOnRow, kind);
        } else {
            QStringList captions;
            captions.reserve(end - m_handedOver);
            for (qint64 row = m_handedOver; row < end; ++row)
                captions.append(m_rows.text(row));
            m_host.appendRows(captions, m_foundOnRow, kind);
        }
        m_handedOver = end;
    }
}

void LinkAdmission::setFoundOnRow(qint64 row)
{
    if (row == m_foundOnRow)
        return;
    flushRows(); // the rows admitted so far were found on the page before
    m_foundOnRow = row;
}

void LinkAdmission::setScopeReference(const QString &url)
{
    if (url == m_scopeReference)
        return;
    m_scopeReference = url;
    m_scopeSiteKnown = false; // worked out at the first scope test, then kept for the page's links
}

bool LinkAdmission::hasIgnoredExtension(const QString &link) const
{
    // only the suffixes that end in the link's last character are compared
    if (link.isEmpty() || !m_extensionLastChars.contains(link.back()))
        return false;
    for (const QString &suffix : m_extensionSuffixes) {
        if (suffix.back() == link.back() && link.endsWith(suffix))
            return true;
    }
    return false;
}

bool LinkAdmission::matchesIgnoreMask(const QString &link) const
{
    for (const UrlMask &mask : m_ignoreUrls) {
        if (mask.matches(link)) // raises for an invalid mask
            return true;
    }
    return false;
}

bool LinkAdmission::inScope(const QString &link)
{
    if (m_scope != ScopeChoice::DomainNameOnly && m_scope != ScopeChoice::SubdomainNameOnly)
        return true;
    // e-mail and telephone links belong to no site: only "All Domain Names" admits them
    if (LinkResolution::kindOf(link) == LinkResolution::Kind::Contact)
        return false;
    if (!m_scopeSiteKnown) {
        m_scopeSite = siteOf(m_scopeReference);
        m_scopeSiteKnown = true;
    }
    const SiteScope::Site site = siteOf(link);
    if (m_scope == ScopeChoice::DomainNameOnly)
        return site.domain == m_scopeSite.domain;
    return site.authority == m_scopeSite.authority;
}

namespace {
// The scheme and authority of a URL whose path follows them ("http://h:8080" of "http://h:8080/a"), or
// an empty view when the text has no such form.
QStringView originOf(const QString &url)
{
    const qsizetype marker = url.indexOf(QLatin1StringView("://"));
    if (marker <= 0)
        return QStringView();
    for (qsizetype i = marker + 3; i < url.size(); ++i) {
        const QChar c = url[i];
        if (c == u'/')
            return QStringView(url).first(i);
        if (c == u'\\' || c == u'?' || c == u'#')
            return QStringView();
    }
    return QStringView();
}
} // namespace

SiteScope::Site LinkAdmission::siteOf(const QString &url)
{
    // a site depends on the scheme and authority alone, and the links of a page mostly share them
    const QStringView origin = originOf(url);
    if (origin.isEmpty())
        return SiteScope::siteOf(url);
    if (origin != m_lastOrigin || m_lastOrigin.isEmpty()) {
        m_lastSite = SiteScope::siteOf(url);
        m_lastOrigin = origin.toString();
    }
    return m_lastSite;
}

const LinkResolution::Base &LinkAdmission::baseFor(const QString &source)
{
    if (source != m_baseText || !m_baseParsed) {
        m_baseText = source;
        m_base = LinkResolution::prepareBase(LinkResolution::parseBase(source));
        m_baseParsed = true;
    }
    return m_base;
}

void LinkAdmission::AddURL(const QString &found, const QString &source)
{
    admit(LinkResolution::attributeValue(found), source);
}

void LinkAdmission::admit(const QString &link, const QString &source)
{
    if (hasIgnoredExtension(link))
        return;
    // a row is a document: the links into it with other fragments are the same row
    QString fragment;
    const std::optional<QByteArray> admitted = LinkResolution::resolveUtf8(link, baseFor(source), &fragment);
    if (!admitted)
        return; // a scheme that is never requested (javascript:, data:, ftp:, ...)
    const QByteArray &resolvedUtf8 = *admitted;
    const qint64 existing = m_captions.rowOf(resolvedUtf8);
    // the text of the caption, made only where it is read: most links are rows already
    std::optional<QString> text;
    const auto resolved = [&]() -> const QString & {
        if (!text)
            text = QString::fromUtf8(resolvedUtf8);
        return *text;
    };
    // the masks are tested even for a duplicate, so an invalid mask fails at the first candidate
    if (!m_ignoreUrls.empty() && matchesIgnoreMask(resolved()))
        return;
    if (existing >= 0) {
        noteFragment(fragment, existing);
        return;
    }
    if (!inScope(resolved())) {
        // a link to another site: checked once when asked to, never followed; e-mail and telephone
        // links belong to no site
        if (m_checkExternal && LinkResolution::kindOf(resolved()) != LinkResolution::Kind::Contact)
            appendRow(resolvedUtf8, RowKind::External);
        return;
    }
    noteFragment(fragment, appendRow(resolvedUtf8, RowKind::Link));
}

void LinkAdmission::noteFragment(const QString &fragment, qint64 documentRow)
{
    if (!m_checkFragments || documentRow < 0 || m_kinds[size_t(documentRow)] != RowKind::Link)
        return;
    // an empty fragment and "top" name the top of any page
    if (fragment.isEmpty() || fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
        return;
    m_fragmentLinks.push_back(FragmentLink{documentRow, fragment, m_foundOnRow});
}

void LinkAdmission::addFragmentRow(const QString &caption, qint64 foundOnRow)
{
    const QByteArray captionUtf8 = caption.toUtf8();
    if (m_captions.rowOf(captionUtf8) >= 0)
        return;
    if (foundOnRow != m_foundOnRow) {
        flushRows(); // the rows before it were found on another page
        m_foundOnRow = foundOnRow;
    }
    appendRow(captionUtf8, RowKind::Fragment);
}

qint64 LinkAdmission::appendRow(QByteArrayView caption, RowKind kind)
{
    if (m_maxUrls > 0 && m_rows.count() >= m_maxUrls) {
        m_limitReached = true; // the list is as long as the run allows
        return -1;
    }
    m_rows.append(caption);
    m_kinds.push_back(kind);
    m_captions.addLast();
    // a page of very many links is handed over in parts, so no second list of all of them is built
    constexpr qsizetype kHandOverPart = 4096;
    if (m_rows.count() - m_handedOver >= kHandOverPart)
        flushRows();
    return m_rows.count() - 1;
}

void LinkAdmission::ExtractLinks(const QByteArray &pageText, PageLinks::Format format, const QString &pageUrl,
                                 const std::atomic<bool> *running)
{
    if (!pageText.isEmpty())
        admitLinks(PageLinks::read(pageText, format, running), pageUrl, running);
}

void LinkAdmission::admitLinks(const PageLinks::Found &found, const QString &pageUrl, const std::atomic<bool> *running)
{
    QString base = pageUrl;
    if (!found.baseHref.isNull()) {
        const auto resolved = LinkResolution::resolve(LinkResolution::clean(found.baseHref),
                                                      LinkResolution::parseBase(pageUrl));
        // a base that is no http or https URL, or cannot be parsed, leaves the page's own address
        if (resolved && LinkResolution::parseBase(*resolved).isValid())
            base = *resolved;
    }
    // a page of a million links is admitted in well under a second a slice; between slices a stop
    // request ends the page
    qint64 admitted = 0;
    found.forEach([&](QByteArrayView value) {
        if (running && (++admitted & 1023) == 0 && !running->load())
            return false;
        admit(LinkResolution::clean(QString::fromUtf8(value)), base);
        return true;
    });
}
