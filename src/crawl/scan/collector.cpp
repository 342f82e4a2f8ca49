#include "crawl/scan/collector.h"

#include "crawl/scan/pagefetch.h"
#include "crawl/scan/pendingerrors.h"
#include "crawl/scan/prefetcher.h"
#include "platform/error.h"
#include "crawl/scan/scanhost.h"
#include "crawl/links/sitescope.h"
#include "crawl/links/texttools.h"


TCollector::TCollector(const RunSettings &settings, ScanHost &host, PendingErrors &errors,
                       const std::atomic<bool> &running)
    : m_settings(settings), m_host(host), m_errors(errors), m_running(running), m_admission(settings, host)
{
}

TCollector::~TCollector() = default;

namespace {
// A fragment as a browser looks it up: percent-decoded, as UTF-8.
QString decodedFragment(const QString &fragment)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(fragment.toUtf8()));
}
} // namespace

void TCollector::recordAhead(qint64 row, const FetchedPage &page)
{
    if (page.stopped || page.escaped)
        return; // nothing to show, or an error the walk records in its turn
    if (page.failed)
        m_host.rowError(row, page.failure);
    m_host.addRowStatus(row, page.status, page.outcome);
    m_recordedAhead.insert(row);
}

FetchedPage TCollector::GetURL(const QString &url, qint64 row, Prefetcher *ahead, const Prefetcher::Job &job,
                               const Prefetcher::FinishedAhead &finished)
{
    FetchedPage page;
    if (ahead) {
        page = ahead->take(row, finished);
        if (m_recordedAhead.erase(row)) {
            // its status was recorded when it finished; its error entry keeps the walk's order
            PageFetch::recordFailure(page, url, m_errors);
            return page;
        }
    } else {
        HttpGet::Context context{m_connections.get(), nullptr, &m_running};
        context.headersOnly = job.headersOnly;
        page = PageFetch::fetchPage(url, m_settings.options, context, job.readLinks, job.readIds);
    }
    if (page.stopped)
        return page;
    if (page.failed)
        m_host.rowError(row, page.failure);
    PageFetch::recordFailure(page, url, m_errors);
    m_host.addRowStatus(row, page.status, page.outcome);
    return page;
}

Prefetcher::Job TCollector::jobFor(qint64 row, qint64 startCount) const
{
    const LinkAdmission &rows = m_admission;
    Prefetcher::Job job;
    job.row = row;
    job.url = rows.row(row);
    if (rows.kind(row) == RowKind::External) {
        // another site's link: its status only, and gently
        job.headersOnly = true;
        job.politeHost = SiteScope::siteOf(job.url).authority;
        return job;
    }
    // a row's page is read for links: the start rows' when links are detected, the others' in a
    // recursive scan; its ids when fragments are checked; its body not at all when neither is wanted
    job.readLinks = row < startCount ? m_settings.detectLinks : m_settings.recursive;
    job.readIds = m_settings.checkFragments;
    job.headersOnly = !job.readLinks && !job.readIds;
    return job;
}

void TCollector::checkFragments(const std::vector<LinkAdmission::FragmentLink> &links)
{
    for (const LinkAdmission::FragmentLink &link : links) {
        if (!m_walkedIds.count(link.documentRow)) {
            m_pendingFragments.emplace(link.documentRow, link); // its document is not read yet
            continue;
        }
        const auto &ids = m_walkedIds[link.documentRow];
        if (!ids.has_value() || ids->contains(decodedFragment(link.fragment)))
            continue; // not an HTML page of the scan (nothing to look in), or the name is there
        const QString document = m_admission.row(link.documentRow);
        const QString caption = document + u'#' + link.fragment;
        const qint64 before = m_admission.rowCount();
        m_admission.addFragmentRow(caption, link.foundOnRow);
        if (m_admission.rowCount() == before)
            continue; // the same missing fragment was reported already
        const qint64 row = before;
        const QString message = QStringLiteral("Fragment #%1 not found in %2").arg(decodedFragment(link.fragment), document);
        m_admission.flushRows();
        m_host.rowError(row, message);
        m_errors.append(caption, message);
    }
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
    rows.takeFragmentLinks(); // a start line's fragment names no page that links to it

    // With several requests at a time, rows ahead are fetched early; their results are recorded
    // when the walk reaches them, so everything a user sees happens in row order, as one at a time.
    // `parallel` requests run at once; rows up to four windows ahead are queued, so one slow row does
    // not leave the others idle
    const int parallel = qMax(1, m_settings.parallel);
    constexpr int kAheadFactor = 4;
    // one request at a time keeps its connections alive from row to row, as the request threads do
    if (parallel == 1)
        m_connections.reset(HttpGet::newConnectionCache());
    std::unique_ptr<Prefetcher> ahead = parallel > 1 ? std::make_unique<Prefetcher>(parallel, m_settings.options, &m_running) : nullptr;
    qint64 requested = 0;
    // rows that are never requested: e-mail and telephone rows are labelled, fragment rows were
    // reported when they were made
    const auto requestable = [&](qint64 row) { return rows.kind(row) != RowKind::Fragment && !PageFetch::isContactLink(rows.row(row)); };

    // the row count is read anew before every row, so rows appended meanwhile are walked too
    for (qint64 i = 0; i < rows.rowCount(); ++i) {
        m_host.showRowCount(rows.rowCount());
        if (!m_running.load())
            break;
        const QString rowUrl = rows.row(i);
        if (rows.kind(i) == RowKind::Fragment)
            continue;
        rows.setScopeReference(rowUrl);
        const bool contact = PageFetch::isContactLink(rowUrl);
        const Prefetcher::Job job = jobFor(i, startCount);
        FetchedPage page;
        try {
            m_host.showLoading(rowUrl);
            // rows up to four windows ahead are requested, and as many more as have finished while
            // the walk waits (up to eight times that), so one slow row does not hold the others
            const auto requestAhead = [&] {
                const qint64 finishedAhead = qMin(qint64(m_recordedAhead.size()), qint64(8) * kAheadFactor * parallel);
                for (; requested < rows.rowCount() && requested < i + kAheadFactor * parallel + finishedAhead; ++requested) {
                    if (requestable(requested))
                        ahead->request(jobFor(requested, startCount));
                }
            };
            if (ahead && !contact)
                requestAhead();
            // a row ahead that finishes while the walk waits gets its status at once
            const auto finished = [&](qint64 row, const FetchedPage &early) {
                recordAhead(row, early);
                requestAhead();
            };
            page = GetURL(rowUrl, i, ahead && !contact ? ahead.get() : nullptr, job, finished);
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
        if (job.readLinks)
            rows.admitLinks(page.links, page.finalUrl.isEmpty() ? rowUrl : page.finalUrl, &m_running);
        rows.flushRows();
        if (m_settings.checkFragments && job.readIds) {
            // what this page's fragments can name, then the links that waited for it and those it holds
            std::optional<QSet<QString>> &ids = m_walkedIds[i];
            if (page.format == PageLinks::Format::Html && !page.failed) {
                ids.emplace();
                page.links.forEachId([&](QByteArrayView id) { ids->insert(QString::fromUtf8(id)); });
            }
            std::vector<LinkAdmission::FragmentLink> waiting;
            for (auto [at, end] = m_pendingFragments.equal_range(i); at != end; ++at)
                waiting.push_back(at->second);
            m_pendingFragments.erase(i);
            checkFragments(waiting);
            checkFragments(rows.takeFragmentLinks());
            rows.flushRows();
        }
        m_host.showRowCount(rows.rowCount());
    }
    ahead.reset(); // requests still ahead after a stop are cancelled and show nothing
    if (rows.limitReached())
        m_host.maxUrlsReached(m_settings.maxUrls);
    m_host.endOfRun();
}
