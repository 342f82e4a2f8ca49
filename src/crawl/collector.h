#pragma once

#include "crawl/captionindex.h"
#include "crawl/scanoptions.h"
#include "crawl/sitescope.h"
#include "crawl/urlmask.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <deque>
#include <vector>

class ScanHost;
struct FetchedPage;
class PendingErrors;

// The scan engine, a plain object with no thread of its own: CollectNow offers the start lines to
// admission and walks the rows from the top, fetching each and admitting the links of the pages
// whose links are followed; rows appended meanwhile are walked too. It never touches a widget: every
// list and status step goes through the ScanHost. orvanta-cli calls it directly; ScanRunner puts it
// on a thread for the window. Admission and extraction also work on their own, for tests and tools.
class TCollector
{
public:
    // `running` is the stop flag: true while the run state is "STOP".
    TCollector(const RunSettings &settings, ScanHost &host, PendingErrors &errors, const std::atomic<bool> &running);
    ~TCollector();
    TCollector(const TCollector &) = delete;
    TCollector &operator=(const TCollector &) = delete;

    // The scan itself. An error that escapes it (an invalid mask) propagates.
    void CollectNow();

    // Admission: resolves the link against `source` (the base URL of the page it was found on; empty
    // for start lines and contact links), filters it and, if admitted, appends it as a new last row.
    void AddURL(const QString &link, const QString &source);
    // Offers every link found in the page text to AddURL, in the order found, resolved against the
    // page's base: the URL the page was answered from, or its <base href> resolved against that.
    void ExtractLinks(const QByteArray &pageText, const QString &pageUrl);
    // Fetches one row's URL, writes the row's status and returns the page text.
    QByteArray GetURL(const QString &url, qint64 row);
    // Records a fetched row: its failure, then its status; returns its page text. Throws OrvantaError
    // when the row's body could not be handled (the row then gets no status).
    QByteArray recordFetched(const FetchedPage &page, const QString &url, qint64 row);

    // The scope reference of the next admissions.
    void setScopeReference(const QString &url);
    const QString &scopeReference() const { return m_scopeReference; }

    // Hands rows admitted since the last hand-off to the host.
    void flushRows();
    qint64 rowCount() const { return qint64(m_rows.size()); }
    QStringList rows() const { return QStringList(m_rows.cbegin(), m_rows.cend()); }
    // Set once a link was not admitted because the list holds the run's largest number of rows.
    bool limitReached() const { return m_limitReached; }

private:
    const QUrl &baseFor(const QString &source);
    bool hasIgnoredExtension(const QString &link) const;
    bool matchesIgnoreMask(const QString &link) const;
    bool inScope(const QString &link);
    void appendRow(const QString &caption);

    RunSettings m_settings;
    ScanHost &m_host;
    PendingErrors &m_errors;
    const std::atomic<bool> &m_running;

    QStringList m_extensionSuffixes; // "." + each ignored extension word
    std::vector<UrlMask> m_ignoreUrls;
    QString m_scopeReference;
    SiteScope::Site m_scopeSite; // the site of the scope reference
    bool m_scopeSiteKnown = false;
    QString m_baseText;         // the last source admission saw, and its parsed form
    QUrl m_base;
    bool m_baseParsed = false;

    std::deque<QString> m_rows; // the captions, in list order (the worker is the only appender)
    CaptionIndex m_captions{m_rows}; // the duplicate test over those captions
    qsizetype m_handedOver = 0;
    qint64 m_foundOnRow = -1;
    bool m_limitReached = false; // the row whose page the links being admitted stand on; -1: start lines
};
