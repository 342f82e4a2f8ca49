#include "crawl/scan/collector.h"

#include "crawl/scan/pagefetch.h"
#include "crawl/scan/pendingerrors.h"
#include "crawl/scan/prefetcher.h"
#include "platform/error.h"
#include "crawl/scan/scanhost.h"
#include "crawl/links/texttools.h"


TCollector::TCollector(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
                       const std::atomic<bool> &running)
    : m_settings(settings), m_host(host), m_errors(errors), m_running(running), m_admission(settings, host)
{
}

TCollector::~TCollector() = default;

FetchedPage TCollector::GetURL(const QString &url, qint64 row, Prefetcher *ahead, bool readLinks)
{
    FetchedPage page = ahead ? ahead->take(row)
                             : PageFetch::fetchPage(url, m_settings.options, HttpGet::Context{nullptr, nullptr, &m_running},
                                                    readLinks);
    if (page.stopped)
        return page;
    if (page.failed)
        m_host.rowError(row, page.failure);
    PageFetch::recordFailure(page, url, m_errors);
    m_host.addRowStatus(row, page.status, page.outcome);
    return page;
}

void TCollector::CollectNow()
{
    LinkAdmission &rows = m_admission;

    qint64 startCount = 0;
    for (const QString &line : TextTools::splitLines(m_settings.startText)) {
        const QString url = TextTools::trimControl(line);
        if (url.isEmpty())
            continue;
        rows.setScopeReference(url);
        rows.AddURL(url, QString());
        ++startCount;
    }
    rows.flushRows();
    // whether a row's page is read for links: the start rows' when links are detected, the others'
    // in a recursive scan
    const auto follows = [&](qint64 row) { return row < startCount ? m_settings.detectLinks : m_settings.recursive; };

    // With several requests at a time, rows ahead are fetched early; their results are recorded
    // when the walk reaches them, so everything a user sees happens in row order, as one at a time.
    // `parallel` requests run at once; rows up to four windows ahead are queued, so one slow row does
    // not leave the others idle
    const int parallel = qMax(1, m_settings.parallel);
    constexpr int kAheadFactor = 4;
    std::unique_ptr<Prefetcher> ahead = parallel > 1 ? std::make_unique<Prefetcher>(parallel, m_settings.options, &m_running) : nullptr;
    qint64 requested = 0;

    // the row count is read anew before every row, so rows appended meanwhile are walked too
    for (qint64 i = 0; i < rows.rowCount(); ++i) {
        m_host.showRowCount(rows.rowCount());
        if (!m_running.load())
            break;
        const QString rowUrl = rows.row(i);
        rows.setScopeReference(rowUrl);
        // e-mail and telephone rows are never requested: they are labelled here, without the prefetcher
        const bool contact = PageFetch::isContactLink(rowUrl);
        FetchedPage page;
        try {
            m_host.showLoading(rowUrl);
            if (ahead && !contact) {
                for (; requested < rows.rowCount() && requested < i + kAheadFactor * parallel; ++requested) {
                    const QString url = rows.row(requested);
                    if (!PageFetch::isContactLink(url))
                        ahead->request(requested, url, follows(requested));
                }
            }
            page = GetURL(rowUrl, i, ahead && !contact ? ahead.get() : nullptr, follows(i));
            if (page.stopped) {
                m_host.rowStopped(); // stopped on the wire: the row shows nothing, like the rows not reached
                break;
            }
        } catch (const std::exception &e) {
            const auto *own = dynamic_cast<const OrvantaError *>(&e);
            const QString message = own ? own->message() : QString::fromLocal8Bit(e.what());
            page.text.clear();
            page.links = PageLinks::Found();
            m_errors.append(rowUrl, message);
            m_host.rowError(i, message);
        }
        rows.setFoundOnRow(i); // the links admitted now were found on this row's page
        if (follows(i))
            rows.admitLinks(page.links, page.finalUrl.isEmpty() ? rowUrl : page.finalUrl);
        rows.flushRows();
        m_host.showRowCount(rows.rowCount());
    }
    ahead.reset(); // requests still ahead after a stop are cancelled and show nothing
    if (rows.limitReached())
        m_host.maxUrlsReached(m_settings.maxUrls);
    m_host.endOfRun();
}
