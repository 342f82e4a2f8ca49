#pragma once

#include "crawl/fetch/httpget.h"
#include "crawl/links/pagelinks.h"
#include "crawl/scan/rowoutcome.h"
#include "crawl/fetch/scanoptions.h"

#include <QByteArray>
#include <QString>

class PendingErrors;

// Fetching one row's URL: e-mail and phone links are only labelled, everything else is requested.
// The scan and the single URL check share it.
struct FetchedPage
{
    QString status;      // "EMAIL", "PHONE" or the status line (empty when no response came)
    RowOutcome outcome = RowOutcome::None;
    bool requested = false;
    QByteArray text;     // the page text in UTF-8: lines joined by CR LF, one after the last (empty
                         // for a body that is not read for links, and once its links are read)
    PageLinks::Format format = PageLinks::Format::None; // how the text is read for links
    PageLinks::Found links; // the page's links, when they were asked for (and its ids, when those were)
    QString failure;     // the failure message of a failed request
    QString finalUrl;    // where the page was answered from, after its redirects (the links' base)
    bool failed = false;
    bool stopped = false;    // cancelled by a stop request: nothing is shown or recorded for the row
    bool escaped = false;    // the body could not be passed through its temporary file
    QString escapedMessage;

    qint64 textBytes() const { return text.size() + links.links.size() + links.ids.size(); }
};

namespace PageFetch {

// An e-mail or telephone link (the scheme in any case, at the very start): labelled, never requested.
bool isContactLink(const QString &url);

// Requests the URL (unless it is an e-mail or phone link) and records a failed request in `errors`.
// Throws OrvantaError when the body cannot be passed through its temporary file.
FetchedPage fetch(const QString &url, const ScanOptions &options, PendingErrors &errors);
// What a fetched page records, in this order: its failed request in `errors`, then an OrvantaError
// when its body could not be handled (the row then gets no status).
void recordFailure(const FetchedPage &page, const QString &url, PendingErrors &errors);
// The same without recording and without throwing: the failure and an escaped error are left in the
// result for the caller to record in its own order. With `readLinks`, the page's links are read where
// it was fetched (on a request thread ahead of the walk, so pages are parsed in parallel) and its text
// is let go.
// With `readIds` the names a #fragment can point at are read too (an HTML page's body is then read
// even when its links are not wanted). A context that asks for headers only leaves both unread.
FetchedPage fetchPage(const QString &url, const ScanOptions &options, const HttpGet::Context &context = {},
                      bool readLinks = false, bool readIds = false);

} // namespace PageFetch
