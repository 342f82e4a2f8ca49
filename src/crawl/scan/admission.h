#pragma once

#include "crawl/scan/captionindex.h"
#include "crawl/links/linkresolution.h"
#include "crawl/links/pagelinks.h"
#include "crawl/scan/rowkind.h"
#include "crawl/scan/runsettings.h"
#include "crawl/links/sitescope.h"
#include "crawl/links/urlmask.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <utility>
#include <vector>

class ScanHost;

// The one gate through which a URL enters the results list: a link is resolved against the page it
// was found on, then dropped for an ignored extension, a scheme that is never requested, an ignore
// mask, a duplicate or the scope; what passes becomes the new last row. Admitted rows are handed to
// the host in batches. The walk reads the rows from here.
class LinkAdmission
{
public:
    LinkAdmission(const RunSettings &settings, ScanHost &host);

    // Admits one link typed by hand or read from a list (character references decoded). `source` is
    // the base URL of the page it was found on; empty for start lines.
    void AddURL(const QString &link, const QString &source);
    // Admits every link the page holds, in document order, resolved against the page's base: the URL
    // the page was answered from, or its first <base href> resolved against that. Reading ends early
    // once `running` falls.
    void ExtractLinks(const QByteArray &pageText, PageLinks::Format format, const QString &pageUrl,
                      const std::atomic<bool> *running = nullptr);
    // The same for links already read from the page; once `running` falls, the rest are left out.
    void admitLinks(const PageLinks::Found &found, const QString &pageUrl, const std::atomic<bool> *running = nullptr);

    // The scope reference of the next admissions: the start line, then the row being walked.
    void setScopeReference(const QString &url);
    // The row whose page the next links stand on; -1 for start lines.
    void setFoundOnRow(qint64 row);

    // Hands rows admitted since the last hand-off to the host.
    void flushRows();
    qint64 rowCount() const { return m_rows.count(); }
    QString row(qint64 index) const { return m_rows.text(index); }
    RowKind kind(qint64 index) const { return m_kinds[size_t(index)]; }

    // With fragments checked: each link with a fragment into a document row of the scan, as admitted.
    struct FragmentLink
    {
        qint64 documentRow;
        QString fragment; // as written in the resolved link (percent-encoded)
        qint64 foundOnRow;
    };
    std::vector<FragmentLink> takeFragmentLinks() { return std::exchange(m_fragmentLinks, {}); }
    // A row for a fragment its document does not hold, found on the page of row `foundOnRow`;
    // nothing when the list holds that caption already or is full.
    void addFragmentRow(const QString &caption, qint64 foundOnRow);
    QStringList rows() const { return m_rows.texts(); }
    // Set once a link was not admitted because the list holds the run's largest number of rows.
    bool limitReached() const { return m_limitReached; }

private:
    // Admits one cleaned link value found relative to `source`.
    void admit(const QString &link, const QString &source);
    const LinkResolution::Base &baseFor(const QString &source);
    bool hasIgnoredExtension(const QString &link) const;
    bool matchesIgnoreMask(const QString &link) const;
    bool inScope(const QString &link);
    SiteScope::Site siteOf(const QString &url);
    qint64 appendRow(QByteArrayView caption, RowKind kind); // the new row, or -1 when the list is full
    void noteFragment(const QString &fragment, qint64 documentRow);

    ScanHost &m_host;
    ScopeChoice m_scope;
    qint64 m_maxUrls;
    QStringList m_extensionSuffixes; // "." + each ignored extension word
    QString m_extensionLastChars;    // the last character of each
    std::vector<UrlMask> m_ignoreUrls;
    QString m_scopeReference;
    SiteScope::Site m_scopeSite; // the site of the scope reference
    bool m_scopeSiteKnown = false;
    QString m_lastOrigin; // the scheme and authority of the last URL whose site was worked out, and that site
    SiteScope::Site m_lastSite;
    QString m_baseText; // the last source admission saw, and its parsed form
    LinkResolution::Base m_base;
    bool m_baseParsed = false;

    bool m_checkExternal;
    bool m_checkFragments;
    std::vector<FragmentLink> m_fragmentLinks;

    // the captions, in list order (the scan is the only appender): the host's, when it lends them
    CaptionStore m_ownRows;
    CaptionStore &m_rows;
    bool m_lent;
    std::deque<RowKind> m_kinds;     // beside them
    CaptionIndex m_captions{m_rows}; // the duplicate test over those captions
    qint64 m_handedOver = 0;
    qint64 m_foundOnRow = -1;
    bool m_limitReached = false;
};
