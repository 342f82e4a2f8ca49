#include "crawl/scan/collector.h"

#include "crawl/links/linkresolution.h"
#include "crawl/scan/pagefetch.h"
#include "crawl/scan/pendingerrors.h"
#include "crawl/scan/prefetcher.h"
#include "platform/error.h"
#include "crawl/scan/scanhost.h"
#include "crawl/links/texttools.h"

#include <QHash>

TCollector::TCollector(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
                       const std::atomic<bool> &running)
    : m_settings(settings), m_host(host), m_errors(errors), m_running(running), m_admission(settings, host)
{
}

TCollector::~TCollector() = default;

namespace {
// What a row showed and recorded, for the later rows of the same document.
struct DocumentRecord
{
    QString status;
    RowOutcome outcome = RowOutcome::None;
    bool failed = false;
    QString failure;
    bool hasStatus = false;
};
} // namespace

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
    rows.startFrom(m_host.captions());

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
    QSet<QString> requestedDocuments; // documents already handed to the prefetcher

    // A row that differs from an earlier row only by its fragment is the same document: it is not
    // requested again, it shows the earlier row's outcome, and its page is not scanned again.
    QHash<QString, DocumentRecord> documents;

    // the row count is read anew before every row, so rows appended meanwhile are walked too
    for (qint64 i = 0; i < rows.rowCount(); ++i) {
        m_host.showRowCount(rows.rowCount());
        if (!m_running.load())
            break;
        const QString rowUrl = rows.row(i);
        rows.setScopeReference(rowUrl);
        // e-mail and telephone rows are never requested: they are labelled here, without the
        // prefetcher and without a document record
        const bool contact = PageFetch::isContactLink(rowUrl);
        const QString document = contact ? QString() : LinkResolution::documentKey(rowUrl);
        if (const auto known = contact ? documents.cend() : documents.constFind(document); known != documents.cend()) {
            m_host.showLoading(rowUrl);
            if (known->failed) {
                m_errors.append(rowUrl, known->failure);
                m_host.rowError(i, known->failure);
            }
            if (known->hasStatus)
                m_host.addRowStatus(i, known->status, known->outcome);
            m_host.showRowCount(rows.rowCount());
            continue;
        }
        FetchedPage page;
        DocumentRecord record;
        try {
            m_host.showLoading(rowUrl);
            if (ahead && !contact) {
                for (; requested < rows.rowCount() && requested < i + kAheadFactor * parallel; ++requested) {
                    const QString url = rows.row(requested);
                    if (PageFetch::isContactLink(url))
                        continue;
                    const QString key = LinkResolution::documentKey(url);
                    if (requestedDocuments.contains(key))
                        continue;
                    requestedDocuments.insert(key);
                    ahead->request(requested, url, follows(requested));
                }
            }
            page = GetURL(rowUrl, i, ahead && !contact ? ahead.get() : nullptr, follows(i));
            if (page.stopped) {
                m_host.rowStopped(); // stopped on the wire: the row shows nothing, like the rows not reached
                break;
            }
            record = {page.status, page.outcome, page.failed, page.failure, !page.escaped};
        } catch (const std::exception &e) {
            const auto *own = dynamic_cast<const OrvantaError *>(&e);
            const QString message = own ? own->message() : QString::fromLocal8Bit(e.what());
            page.text.clear();
            page.links = PageLinks::Found();
            record = {QString(), RowOutcome::None, true, message, false};
            m_errors.append(rowUrl, message);
            m_host.rowError(i, message);
        }
        if (!contact)
            documents.insert(document, record);
        rows.setFoundOnRow(i); // the links admitted now were found on this row's page
        if (follows(i))
            rows.admitLinks(page.links, page.finalUrl.isEmpty() ? rowUrl : page.finalUrl);
        rows.flushRows();
        m_host.showRowCount(rows.rowCount());
    }
    ahead.reset(); // requests still ahead after a stop are cancelled and show nothing
    m_host.endOfRun();
}
