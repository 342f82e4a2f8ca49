#include "crawl/scan/pagefetch.h"

#include "crawl/fetch/bodybudget.h"
#include "crawl/fetch/httpget.h"
#include "crawl/links/linkresolution.h"
#include "crawl/fetch/pagetext.h"
#include "crawl/scan/pendingerrors.h"
#include "crawl/links/texttools.h"
#include "platform/error.h"

namespace PageFetch {

void recordFailure(const FetchedPage &page, const QString &url, PendingErrors &errors)
{
    if (page.failed)
        errors.append(url, page.failure);
    if (page.escaped)
        throw OrvantaError(page.escapedMessage);
}

FetchedPage fetch(const QString &url, const ScanOptions &options, PendingErrors &errors)
{
    FetchedPage page = fetchPage(url, options);
    recordFailure(page, url, errors);
    return page;
}

namespace {
// "EMAIL" or "PHONE" for an e-mail or telephone link (its scheme in any case, at the very start); empty
// for anything else.
QString contactLabel(const QString &url)
{
    const QString lower = TextTools::lowerAscii(url.left(7));
    if (lower.startsWith(QLatin1String("mailto:")))
        return QStringLiteral("EMAIL");
    if (lower.startsWith(QLatin1String("tel:")))
        return QStringLiteral("PHONE");
    return QString();
}
} // namespace

bool isContactLink(const QString &url)
{
    return !contactLabel(url).isEmpty();
}

namespace {
// The page text of a body read for links. Ahead of the walk, the text to be made needs room in the
// budget too (as much as the body; a little more for a page that is not UTF-8); once made, the text
// stays counted until the walk takes it.
void makeText(FetchedPage &page, HttpResult &&result, const HttpGet::Context &context, bool readLinks, bool readIds)
{
    BodyBudget *budget = context.budget;
    const qint64 textRoom = qint64(result.body.size());
    if (budget && !budget->reserve(context.row, textRoom, context.cancel, context.running)) {
        budget->release(result.budgeted);
        page = FetchedPage();
        page.stopped = true;
        return;
    }
    try {
        page.text = PageText::fromBody(std::move(result.body));
        if (readLinks || readIds) {
            page.links = PageLinks::read(page.text, page.format, context.running, HttpGet::kStopGraceMs, readIds);
            if (!readLinks)
                page.links.links.clear();
            page.text = QByteArray();
        }
    } catch (const OrvantaError &e) {
        page.escaped = true; // the row gets no status; the caller records the message
        page.escapedMessage = e.message();
    }
    if (budget) {
        budget->add(page.textBytes());
        budget->release(result.budgeted + textRoom);
    }
}
} // namespace

FetchedPage fetchPage(const QString &url, const ScanOptions &options, const HttpGet::Context &context,
                      bool readLinks, bool readIds)
{
    FetchedPage page;
    page.status = contactLabel(url);
    if (!page.status.isEmpty())
        return page; // labelled, never requested
    page.requested = true;
    // a link that no browser could parse (a port above 65535, a bad host) is never sent anywhere else
    if (const QString why = LinkResolution::whyUnparseable(url); !why.isEmpty()) {
        page.failed = true;
        page.failure = QStringLiteral("Invalid URL: ") + why;
        return page;
    }
    HttpResult result = HttpGet::get(url, options, context);
    if (result.stopped) {
        page.stopped = true;
        return page;
    }
    page.failed = result.failed;
    page.failure = result.failureMessage;
    page.finalUrl = result.finalUrl;
    page.format = PageLinks::formatOf(result.contentType, result.body);
    if (page.format == PageLinks::Format::None) {
        // a body that holds no links (an image, a PDF, JSON, ...) is not decoded at all
        if (context.budget)
            context.budget->release(result.budgeted);
    } else {
        makeText(page, std::move(result), context, readLinks, readIds);
    }
    if (page.stopped || page.escaped)
        return page;
    page.status = result.statusLine;
    page.outcome = outcomeOfResponseCode(result.responseCode);
    return page;
}

} // namespace PageFetch
