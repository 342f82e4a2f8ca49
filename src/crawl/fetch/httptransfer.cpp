#include "crawl/fetch/httptransfer.h"

#include "crawl/fetch/curlsetup.h"

namespace HttpTransfer {

namespace {

bool hasName(QByteArrayView line, QByteArrayView name)
{
    return line.size() > name.size() && qstrnicmp(line.data(), name.data(), size_t(name.size())) == 0;
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t length = size * count;
    t->lastActivity = t->clock.elapsed();
    QByteArrayView line(data, qsizetype(length));
    if (line == "\r\n" || line == "\n") {
        t->headersDone = true;
        // the end of an answer's headers: an answer other than 1xx and 2xx ends here, so an error
        // page (or a redirect's page) is never read, however large or endless
        const int code = t->code;
        const bool headersOnly = t->context && t->context->headersOnly;
        const bool wanted = (code >= 100 && code <= 199) || (code >= 200 && code <= 299 && !headersOnly);
        // a small body nobody reads (an error page, a redirect's, a page only checked) is let through
        // and dropped: ending the transfer would cost its connection, and a new one costs more than
        // a few kilobytes
        constexpr qint64 kDrained = 64 * 1024;
        if (!wanted && t->announcedLength >= 0 && t->announcedLength <= kDrained) {
            t->keepBody = false;
            return length;
        }
        if (!wanted) {
            t->skippedBody = true;
            t->keepBody = false;
            return 0; // stops the transfer; that connection is not reused
        }
        return length;
    }
    if (hasName(line, "location:"))
        t->location = line.sliced(9).trimmed().toByteArray();
    else if (hasName(line, "retry-after:"))
        t->retryAfter = line.sliced(12).trimmed().toByteArray();
    else if (hasName(line, "content-type:"))
        t->contentType = line.sliced(13).trimmed().toByteArray();
    else if (hasName(line, "content-length:")) {
        bool ok = false;
        const qint64 announced = line.sliced(15).trimmed().toLongLong(&ok);
        t->announcedLength = ok && announced >= 0 ? announced : -1;
        // room for the body the server announces, but no more than a small page's ahead of what has
        // arrived: a promise of 64 MiB costs nothing until the bytes come
        constexpr qint64 kReservedAhead = 256 * 1024;
        if (ok && announced > 0 && t->keepBody && !(t->context && t->context->headersOnly))
            t->body.reserve(qsizetype(qMin(announced, kReservedAhead)));
    } else if (line.startsWith("HTTP/")) {
        t->headersDone = false;
        t->location.clear();
        t->retryAfter.clear();
        t->contentType.clear();
        t->announcedLength = -1;
        t->releaseReserved();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        t->statusLine = line.toByteArray();
        t->code = HttpGet::responseCodeOf(line);
        t->keepBody = t->code >= 200 && t->code <= 299;
        t->body.clear();
    }
    return length;
}

// Room for `more` bytes at the end of the body, grown by half at a time. Grown this way the block is
// resized in place (the allocator moves a large block without copying it); an append beyond the room
// would copy the body to a new block, holding it twice for a moment.
void makeRoom(QByteArray &body, qint64 more)
{
    const qint64 needed = body.size() + more;
    if (needed <= body.capacity())
        return;
    const qint64 grown = qMin<qint64>(HttpGet::kBodyCap, body.capacity() + body.capacity() / 2);
    body.reserve(qsizetype(qMax(needed, grown)));
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t length = size * count;
    t->lastActivity = t->clock.elapsed();
    if (!t->keepBody)
        return length;
    const HttpGet::Context *context = t->context;
    if (context && context->budget) {
        if (!context->budget->reserve(context->row, qint64(length), context->cancel, context->running)) {
            t->stoppedForBudget = true;
            return 0; // stopped while waiting for room: the transfer ends as a stopped one
        }
        t->reserved += qint64(length);
        t->lastActivity = t->clock.elapsed(); // the wait for room is not the server's silence
    }
    const qint64 room = HttpGet::kBodyCap - t->body.size();
    if (qint64(length) > room) {
        makeRoom(t->body, room);
        t->body.append(data, qsizetype(room));
        t->capped = true;
        return 0; // stops the transfer
    }
    makeRoom(t->body, qint64(length));
    t->body.append(data, qsizetype(length));
    return length;
}

int onConnected(void *user, char *, char *, int, int)
{
    auto *t = static_cast<Transfer *>(user);
    t->connected = true;
    t->lastActivity = t->clock.elapsed();
    return CURL_PREREQFUNC_OK;
}

long asLong32(qint64 value)
{
    return long(qint32(value & 0xffffffff)); // the low 32 bits, as the options are 32-bit values
}

} // namespace

void configureOnce(CURL *h)
{
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookies live for one call's chain only
    // TLS 1.0 to 1.3; the old versions need the lowest security level of the cipher list
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_DEFAULT));
    curl_easy_setopt(h, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=0");
    CurlSetup::applyCertificateStore(h);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onConnected);
}

void configure(CURL *h, Transfer &t, const ScanOptions &options, curl_slist *headers, char *errorBuffer)
{
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    const QByteArray agent = options.agent.toUtf8();
    // copied by libcurl; none at all without one
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.isEmpty() ? nullptr : agent.constData());
    const long connectMs = asLong32(options.connectionTimeout);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs > 0 ? connectMs : 0L);
    CurlSetup::applyCertificateChecks(h, !options.acceptInvalidCerts);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &t);
}

void detach(CURL *h)
{
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, nullptr);
}

CURLcode perform(CURLM *multi, CURL *h, Transfer &t, const ScanOptions &options, const HttpGet::Context &context,
                 Ended &ended)
{
    const qint64 responseTimeout = options.responseTimeout;
    const qint64 timeLimit = options.requestTimeLimit;
    const qint64 startedAt = t.clock.elapsed();
    ended = Ended::No;
    const std::atomic<bool> *cancel = context.cancel;
    qint64 stopSeenAt = -1;
    t.connected = false;
    t.skippedBody = false;
    t.headersDone = false;
    t.socketBytes = -1;
    curl_multi_add_handle(multi, h);
    CURLcode result = CURLE_OK;
    for (;;) {
        if (CurlSetup::advance(multi, &result))
            break;
        if (cancel && cancel->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            ended = Ended::Stopped;
            break;
        }
        if (context.running && !context.running->load()) {
            // a stop request lets the transfer finish for a moment, then cancels it
            if (stopSeenAt < 0)
                stopSeenAt = t.clock.elapsed();
            if (t.clock.elapsed() - stopSeenAt >= HttpGet::kStopGraceMs) {
                result = CURLE_ABORTED_BY_CALLBACK;
                ended = Ended::Stopped;
                break;
            }
        }
        int wait = (cancel || context.running) ? 50 : 1000;
        if (timeLimit > 0) {
            // however steadily it trickles, a request ends at its time limit
            const qint64 left = timeLimit - (t.clock.elapsed() - startedAt);
            if (left <= 0) {
                ended = Ended::OverTimeLimit;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            wait = int(qMin<qint64>(wait, left));
        }
        if (t.connected && responseTimeout > 0) {
            // any byte the connection received restarts the wait, also inside a header line that is
            // still arriving (the header callback sees whole lines only)
            const qint64 received = CurlSetup::bytesReceived(multi);
            if (received >= 0 && received != t.socketBytes) {
                t.socketBytes = received;
                t.lastActivity = t.clock.elapsed();
            }
            wait = qMin(wait, 250); // looks at the connection at least four times a second
            const qint64 idle = t.clock.elapsed() - t.lastActivity;
            if (idle >= responseTimeout) {
                ended = Ended::ReadTimedOut;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            wait = int(qMin<qint64>(wait, responseTimeout - idle));
        }
        curl_multi_poll(multi, nullptr, 0, qMax(wait, 1), nullptr);
    }
    curl_multi_remove_handle(multi, h);
    return result;
}

QByteArray wireUrl(const QString &url)
{
    const QByteArray utf8 = url.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray redirectTarget(const QByteArray &current, const QByteArray &location)
{
    if (location.isEmpty())
        return QByteArray();
    CURLU *url = curl_url();
    QByteArray out;
    if (curl_url_set(url, CURLUPART_URL, current.constData(), CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK
        && curl_url_set(url, CURLUPART_URL, location.constData(), CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) == CURLUE_OK) {
        char *text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) {
            out = text;
            curl_free(text);
        }
    }
    curl_url_cleanup(url);
    return out;
}

} // namespace HttpTransfer
