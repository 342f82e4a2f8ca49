#pragma once

#include "crawl/fetch/bodybudget.h"
#include "crawl/fetch/httpget.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <curl/curl.h>

// The transfer of one GET on a libcurl handle: what the callbacks collect, the handle's set-up, the
// loop that runs it with our own response time-out and stop rules, and the URL forms on the wire.
namespace HttpTransfer {

// State of one call, shared by the hops of a redirect chain.
struct Transfer
{
    QByteArray statusLine;
    int code = -1;            // its response code
    bool keepBody = false;
    bool capped = false;
    bool skippedBody = false; // the answer is final and outside 200-299: its body is not downloaded
    QByteArray location;      // the Location header of the last answer, as sent
    QByteArray retryAfter;    // its Retry-After header
    QByteArray contentType;   // its Content-Type header
    qint64 announcedLength = -1; // its Content-Length; -1 when it sent none
    bool connected = false;
    QByteArray body;
    QElapsedTimer clock;
    qint64 lastActivity = 0;
    qint64 socketBytes = -1;   // what the connection had received at the last look
    bool headersDone = false;  // the blank line after the last answer's headers arrived
    // the budget of the requests running ahead, and what this request holds of it
    const HttpGet::Context *context = nullptr;
    qint64 reserved = 0;
    bool stoppedForBudget = false;

    void releaseReserved()
    {
        if (reserved > 0 && context && context->budget)
            context->budget->release(reserved);
        reserved = 0;
    }
};

// Sets a new handle up for what never changes between requests: the protocol, the TLS versions,
// the certificate store, the cookie engine and the callbacks.
void configureOnce(CURL *h);
// Sets the handle up for the scan's rules and points its callbacks at `t`, before each request.
void configure(CURL *h, Transfer &t, const ScanOptions &options, curl_slist *headers, char *errorBuffer);
// Unhooks the handle from the call that ends: its transfer state, error buffer and header list.
void detach(CURL *h);
// Why a request was ended before libcurl finished it.
enum class Ended { No, ReadTimedOut, OverTimeLimit, Stopped };
// Runs one request on `h`; returns libcurl's result, or CURLE_OPERATION_TIMEDOUT when no data came for
// longer than the response time-out (ReadTimedOut) or the request took longer than its time limit
// (OverTimeLimit, 0: none); Stopped when a stop request or the cancel flag ended it.
CURLcode perform(CURLM *multi, CURL *h, Transfer &t, const ScanOptions &options, const HttpGet::Context &context,
                 Ended &ended);
// A request line cannot carry spaces or control characters: they go on the wire percent-encoded, as a
// browser sends them. Everything else is sent as the row holds it.
QByteArray wireUrl(const QString &url);
// Where a redirect answer points: its Location resolved against the URL that was asked, as the
// transfer library resolves it when it follows redirects itself; empty without a usable Location.
QByteArray redirectTarget(const QByteArray &current, const QByteArray &location);

} // namespace HttpTransfer
