#pragma once

#include "crawl/fetch/scanoptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <curl/curl.h>

class BodyBudget;

// One GET of a URL over HTTP/1.1 or HTTPS, with the redirect, time-out and TLS rules of the scan.
struct HttpResult
{
    QString statusLine;       // the last status line received, as sent, without its line end
    int responseCode = -1;    // its second field up to any "."; -1 when there is none or it is no number
    QByteArray body;          // what reached the body of a 2xx answer (nothing for other answers)
    QByteArray contentType;   // the final answer's Content-Type header; empty when it sent none
    bool failed = false;      // a transport failure or a status failure
    QString failureMessage;   // the status line for a status failure, the client's text otherwise
    QString finalUrl;         // the URL of the last request made (after the redirects followed)
    bool stopped = false;     // cancelled by a stop request: the row shows nothing and records nothing
    qint64 budgeted = 0;      // bytes of the body counted in the context's budget, for the caller to release
};

namespace HttpGet {

constexpr qint64 kBodyCap = qint64(64) * 1024 * 1024;
constexpr int kRedirectMax = 9; // the 9th redirect answer is final: at most 8 are followed
constexpr qsizetype kMaxUrlBytes = 64 * 1024; // a longer URL is never sent (servers stop at 8 to 16 KiB)

// What one thread's requests share, one after the other: the connections kept alive for the next
// request, and the request handle set up once. Made by newConnectionCache, released by
// freeConnectionCache.
struct ConnectionCache;

// What a caller may share between requests: a connection cache (none: every call opens fresh
// connections), a flag that cancels the
// transfer as soon as it is set, and the scan's run flag: once it is false (Stop, Exit, a signal) the
// transfer may go on for kStopGraceMs more, and is then cancelled.
struct Context
{
    ConnectionCache *connections = nullptr; // owned by the caller
    const std::atomic<bool> *cancel = nullptr;
    const std::atomic<bool> *running = nullptr;
    BodyBudget *budget = nullptr; // the bytes the requests ahead may hold; null: no limit but the cap
    qint64 row = -1;              // the row this request is for, as the budget knows it
    bool headersOnly = false;     // the status is all that is wanted: a 2xx answer ends after its headers
};
constexpr qint64 kStopGraceMs = 1000;

HttpResult get(const QString &url, const ScanOptions &options, const Context &context = {});

// A connection cache for Context::connections, and its release.
ConnectionCache *newConnectionCache();
void freeConnectionCache(ConnectionCache *cache);

// The response code rule: the second space-separated field of the status line, up to any ".".
int responseCodeOf(QByteArrayView statusLine);
int responseCodeOf(const QString &statusLine);

// Polite retries: an answer 429 or 503 whose Retry-After asks for at most a minute is asked again
// after that wait, at most twice a URL; only the final answer counts.
constexpr int kMaxRetries = 2;
constexpr qint64 kMaxRetryWaitMs = 60 * 1000;
// The wait a Retry-After value asks for (seconds, or an HTTP date), in milliseconds from `now`; -1 when
// it asks for none this program honours (missing, unreadable, or longer than a minute).
qint64 retryAfterMs(const QByteArray &value, const QDateTime &now);

} // namespace HttpGet
