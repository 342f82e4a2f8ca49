#include "crawl/fetch/httpget.h"

#include "crawl/fetch/curlsetup.h"
#include "crawl/fetch/httptransfer.h"

#include <QElapsedTimer>
#include <cstring>
#include <utility>
#include <QStringList>
#include <QThread>

using HttpTransfer::Transfer;

namespace HttpGet {

int responseCodeOf(QByteArrayView statusLine)
{
    // the second field between single spaces
    const qsizetype space = statusLine.indexOf(' ');
    if (space < 0)
        return -1;
    QByteArrayView number = statusLine.sliced(space + 1);
    if (const qsizetype end = number.indexOf(' '); end >= 0)
        number = number.first(end);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number = number.first(dot);
    bool ok = false;
    const int code = number.toInt(&ok);
    return ok ? code : -1;
}

int responseCodeOf(const QString &statusLine)
{
    return responseCodeOf(QByteArrayView(statusLine.toLatin1()));
}

struct ConnectionCache
{
    CURLM *multi = nullptr;
    CURL *handle = nullptr; // the last request's handle, set up for the next one
};

ConnectionCache *newConnectionCache()
{
    CurlSetup::ensureInitialised();
    auto *cache = new ConnectionCache;
    cache->multi = curl_multi_init();
    return cache;
}

void freeConnectionCache(ConnectionCache *cache)
{
    if (!cache)
        return;
    if (cache->handle)
        curl_easy_cleanup(cache->handle);
    curl_multi_cleanup(cache->multi);
    delete cache;
}

qint64 retryAfterMs(const QByteArray &value, const QDateTime &now)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return -1;
    qint64 ms = -1;
    bool digits = true;
    for (const char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (digits) {
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        if (ok && seconds <= kMaxRetryWaitMs / 1000)
            ms = seconds * 1000;
    } else {
        // an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") is an RFC 2822 date with a named zone
        QString date = QString::fromLatin1(text);
        if (date.endsWith(QStringLiteral(" GMT")))
            date = date.chopped(4) + QStringLiteral(" +0000");
        const QDateTime when = QDateTime::fromString(date, Qt::RFC2822Date);
        if (when.isValid())
            ms = qMax<qint64>(0, now.msecsTo(when));
    }
    return ms >= 0 && ms <= kMaxRetryWaitMs ? ms : -1;
}

namespace {
// Waits `ms`, looking at the stop flags every 50 ms; false when a stop request or the cancel flag came.
bool waitUnlessStopped(qint64 ms, const Context &context)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if ((context.cancel && context.cancel->load()) || (context.running && !context.running->load()))
            return false;
        QThread::msleep(ulong(qMin<qint64>(50, ms - clock.elapsed())));
    }
    return true;
}
// A request ended by a stop request: it reports nothing, and its body is dropped.
void endAsStopped(HttpResult &result, Transfer &t)
{
    result = HttpResult();
    result.stopped = true;
    t.keepBody = false;
}
} // namespace

HttpResult get(const QString &url, const ScanOptions &options, const Context &context)
{
    CurlSetup::ensureInitialised();
    HttpResult result;
    Transfer t;
    t.context = &context;
    t.clock.start();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ConnectionCache *cache = context.connections;
    CURLM *multi = cache ? cache->multi : curl_multi_init();
    // a handle kept from the thread's last request is set up already; its cookies are not carried over
    CURL *h = cache ? std::exchange(cache->handle, nullptr) : nullptr;
    if (h) {
        curl_easy_setopt(h, CURLOPT_COOKIELIST, "ALL");
    } else {
        h = curl_easy_init();
        HttpTransfer::configureOnce(h);
    }
    curl_slist *headers = nullptr;
    if (options.agent.isEmpty())
        headers = curl_slist_append(headers, "User-Agent:"); // no User-Agent header at all
    HttpTransfer::configure(h, t, options, headers, errorBuffer);

    QByteArray target = HttpTransfer::wireUrl(url);
    int redirects = 0;
    int retries = 0;
    for (;;) {
        if (target.size() > kMaxUrlBytes) {
            // no server takes a request line this long; it is not sent at all
            result.failed = true;
            result.failureMessage = QStringLiteral("URL too long (%1 bytes)").arg(target.size());
            break;
        }
        curl_easy_setopt(h, CURLOPT_URL, target.constData());
        CurlSetup::applyProxy(h, target, options.proxy);
        errorBuffer[0] = 0;
        HttpTransfer::Ended ended = HttpTransfer::Ended::No;
        const CURLcode rc = HttpTransfer::perform(multi, h, t, options, context, ended);
        if (ended == HttpTransfer::Ended::Stopped || t.stoppedForBudget) {
            endAsStopped(result, t);
            break;
        }
        // after a redirect whose next request failed, this is still the redirect's status line
        result.statusLine = QString::fromLatin1(t.statusLine);
        char *effective = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            result.finalUrl = QString::fromUtf8(effective);
        result.responseCode = t.code;
        const int code = result.responseCode;

        if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && (t.capped || t.skippedBody))) {
            result.failed = true;
            if (ended == HttpTransfer::Ended::ReadTimedOut)
                result.failureMessage = QStringLiteral("Read timed out after %1 ms").arg(options.responseTimeout);
            else if (ended == HttpTransfer::Ended::OverTimeLimit)
                result.failureMessage = QStringLiteral("Request took longer than %1 ms").arg(options.requestTimeLimit);
            else if (rc == CURLE_OUT_OF_MEMORY && !t.headersDone)
                // the transfer library refuses a header line beyond its limit with an out-of-memory code
                result.failureMessage = QStringLiteral("Response header too large: a header line is longer than 100 KiB");
            else
                result.failureMessage = CurlSetup::failureText(rc, errorBuffer);
            // the transfer library says only that it could not connect; the system says why
            long osError = 0;
            if (rc == CURLE_COULDNT_CONNECT && curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError != 0)
                result.failureMessage += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(int(osError))));
            break;
        }
        if (code >= 300 && code <= 399 && code != 304) {
            const QByteArray next = HttpTransfer::redirectTarget(target, t.location);
            if (!next.isEmpty()) {
                if (++redirects < HttpGet::kRedirectMax) {
                    target = next;
                    continue;
                }
                // the last redirect answer allowed is the final response; a chain this long (a loop,
                // most often) is a broken link
                result.failed = true;
                result.failureMessage = QStringLiteral("Redirect limit reached: %1 redirects followed")
                                            .arg(HttpGet::kRedirectMax - 1);
                break;
            }
        }
        if ((code == 429 || code == 503) && options.retry && retries < kMaxRetries) {
            const qint64 wait = retryAfterMs(t.retryAfter, QDateTime::currentDateTimeUtc());
            if (wait >= 0) {
                if (!waitUnlessStopped(wait, context)) {
                    endAsStopped(result, t);
                    break;
                }
                ++retries;
                continue;
            }
        }
        if (code < 200 || code > 299) {
            result.failed = true;
            result.failureMessage = result.statusLine;
        } else if (t.capped) {
            // the row keeps its status line; that its links were not all read is said, not hidden
            result.failed = true;
            result.failureMessage = QStringLiteral("Page larger than %1 MiB: links after the first %1 MiB were not read")
                                        .arg(kBodyCap / (1024 * 1024));
        }
        break;
    }
    if (t.keepBody && !result.stopped) {
        result.contentType = t.contentType;
        result.body = std::move(t.body);
        result.budgeted = t.reserved; // handed on: the caller releases it
        t.reserved = 0;
    }
    t.releaseReserved();

    if (cache) {
        HttpTransfer::detach(h); // nothing of this call is pointed at once it returns
        cache->handle = h;
    } else {
        curl_easy_cleanup(h);
        curl_multi_cleanup(multi);
    }
    curl_slist_free_all(headers);
    return result;
}

} // namespace HttpGet
