/*
 * Posts "name=value" field lists as a URL-encoded form with libcurl and returns the decoded answer
 * body. PostForm() encodes the fields, sets up a single request, and fills an Answer through the
 * header and body callbacks. It then frees the handle and turns any failure into OrvantaError: an
 * oversized body, a transport error or timeout, or a status outside 2xx. VendorRequest() always
 * builds an https address on vendorHost(), and ExtractTagValue() reads the tagged lines of the
 * answer.
 */
#include "services/transport.h"

#include "crawl/fetch/curlsetup.h"

#include <QStringDecoder>
#include <QUrl>
#include <curl/curl.h>

namespace VendorTransport {

QString vendorHost()
{
    const QByteArray overridden = qgetenv("ORVANTA_VENDOR_HOST");
    // An empty environment variable counts as unset.
    return overridden.isEmpty() ? QString::fromUtf8(ORVANTA_VENDOR_HOST) : QString::fromUtf8(overridden);
}

QByteArray encodeForm(const QStringList &fields)
{
    QByteArrayList pairs;
    for (const QString &line : fields) {
        // Only the first "=" splits the line: "a=b=c" gives name "a" and value "b=c", and "x"
        // gives "x=".
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    return pairs.join('&');
}

namespace {

struct Answer
{
    QByteArray body;
    QByteArray contentType;
    bool tooLong = false;
};

// Returning fewer bytes than were given makes curl abort the transfer with a write error. The
// tooLong flag tells PostForm that the abort came from the size limit.
size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *a = static_cast<Answer *>(user);
    const size_t length = size * count;
    if (a->body.size() + qsizetype(length) > MaxAnswerBytes) {
        a->tooLong = true;
        return 0;
    }
    a->body.append(data, qsizetype(length));
    return length;
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *a = static_cast<Answer *>(user);
    // curl calls this once per header line; mid(13) skips the 13 characters of "content-type:".
    const QByteArray line(data, qsizetype(size * count));
    if (line.toLower().startsWith("content-type:"))
        a->contentType = line.mid(13).trimmed();
    return size * count;
}

// For example, 'text/plain; charset="iso-8859-1"; x' gives iso-8859-1. A name the decoder does not
// know falls back to UTF-8.
QString decodeAnswer(const Answer &a)
{
    QByteArray charset = "UTF-8";
    const qsizetype at = a.contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        charset = a.contentType.mid(at + 8).trimmed();
        const qsizetype semicolon = charset.indexOf(';');
        if (semicolon >= 0)
            charset.truncate(semicolon);
        charset.replace('"', QByteArray());
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromUtf8(a.body);
    return decoder.decode(a.body);
}

} // namespace

QString PostForm(const QString &address, const QStringList &fields, int timeoutMs)
{
    CurlSetup::ensureInitialised();

    const bool secure = address.toLower().startsWith(QStringLiteral("https://"));
    CURL *h = curl_easy_init();
    if (!h)
        throw OrvantaError(QStringLiteral("The HTTP client could not be created."));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Answer answer;
    const QByteArray url = address.toUtf8();
    const QByteArray form = encodeForm(fields);
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Connection: close");
    headers = curl_slist_append(headers, secure ? "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
                                                : "Content-Type: application/x-www-form-urlencoded");
    // An empty "Expect:" stops curl from sending its default Expect header on a POST.
    headers = curl_slist_append(headers, "Expect:");
    // Keeps curl from using signals for its timeouts, which matters when the call runs outside the
    // main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    CurlSetup::applyProxy(h, url, CurlSetup::serviceProxy()); // the window's "Proxy" setting
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(form.size()));
    // the time-out limits connecting, and then each wait for data
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    CurlSetup::applyCertificateStore(h);
    CurlSetup::applyCertificateChecks(h, true);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &answer);
    bool waitedTooLong = false;
    // The overall wait limit is enforced here; waitedTooLong reports whether that limit ended the
    // transfer.
    const CURLcode rc = CurlSetup::performWithWaitLimit(h, timeoutMs, &waitedTooLong);
    long status = 0;
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // The handle and header list are freed before any throw, so every path releases them.
    curl_easy_cleanup(h);
    curl_slist_free_all(headers);

    // The size check comes first because the aborted write also leaves rc set to an error.
    if (answer.tooLong)
        throw OrvantaError(QStringLiteral("The answer is longer than %1 bytes.").arg(MaxAnswerBytes));
    if (rc != CURLE_OK)
        throw OrvantaError(waitedTooLong ? QStringLiteral("Read timed out after %1 ms").arg(timeoutMs)
                                         : CurlSetup::failureText(rc, errorBuffer));
    if (status < 200 || status > 299)
        throw OrvantaError(QStringLiteral("HTTP status %1").arg(status));
    return decodeAnswer(answer);
}

QString VendorRequest(const QString &script, const QStringList &fields, int timeoutMs)
{
    return PostForm(QStringLiteral("https://") + vendorHost() + script, fields, timeoutMs);
}

QString ExtractTagValue(const QString &line, const QString &tag)
{
    if (line.isEmpty() || tag.isEmpty())
        return QString();
    const QString lower = tag.toLower();
    const QString open = u'<' + lower + u'>';
    const QString close = QStringLiteral("</") + lower + u'>';
    // The length check keeps the opening and closing tags from overlapping. The match is
    // case-sensitive against the lower-cased tag, so "<version>1.2</version>" with tag "Version"
    // gives "1.2", but "<VERSION>" matches nothing.
    if (!line.startsWith(open) || !line.endsWith(close) || line.size() < open.size() + close.size())
        return QString();
    return line.mid(open.size(), line.size() - open.size() - close.size());
}

} // namespace VendorTransport
