/*
 * Sets transfer-library handles up for each request: certificate store and checks, and a proxy
 * from the user's choice or the environment. It also runs one request on its own multi handle,
 * calling advance each round and polling 50 ms between rounds, and ends the request once the bytes
 * its reading sockets have received stop changing for the wait limit.
 */
#include "crawl/fetch/curlsetup.h"

#include "platform/socketactivity.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <initializer_list>
#include <sys/select.h>

#include <mutex>

namespace CurlSetup {

void ensureInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applyCertificateChecks(CURL *handle, bool verify)
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
}

void applyCertificateStore(CURL *handle)
{
    // copied by the library, so the texts need not outlive the call
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    const QByteArray caDir = qgetenv("SSL_CERT_DIR");
    if (!caDir.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAPATH, caDir.constData());
}

namespace {
// The first of the variables that holds more than blanks, trimmed; read where it lies, as this runs
// for every request (nothing sets the environment while requests run).
QByteArrayView firstSet(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const char *value = std::getenv(name);
        const QByteArrayView trimmed = value ? QByteArrayView(value).trimmed() : QByteArrayView();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return QByteArrayView();
}

std::mutex serviceProxyLock;
QString serviceProxyChoice;
} // namespace

void applyProxy(CURL *handle, const QByteArray &url, const QString &choice)
{
    // the option texts are copied by the library
    const QString chosen = choice.trimmed();
    // Matched in any letter case after trimming, so " None " also turns the proxy off.
    if (chosen.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        curl_easy_setopt(handle, CURLOPT_PROXY, ""); // not even one from the environment
        return;
    }
    QByteArray proxy = chosen.toUtf8();
    if (proxy.isEmpty()) {
        // The scheme test ignores case, so "HTTPS:" also reads the https variables; a URL shorter
        // than six bytes counts as plain http.
        const bool secure = url.size() >= 6 && qstrnicmp(url.constData(), "https:", 6) == 0;
        proxy = (secure ? firstSet({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                        : firstSet({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})).toByteArray();
    }
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy.constData());
    const QByteArrayView direct = firstSet({"no_proxy", "NO_PROXY"});
    // Null when no variable is set clears an exception list that an earlier request left on a
    // reused handle.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, direct.isEmpty() ? nullptr : direct.toByteArray().constData());
}

void setServiceProxy(const QString &choice)
{
    // One thread may change the choice while others read it; serviceProxy returns a copy taken
    // under the same lock.
    std::lock_guard<std::mutex> guard(serviceProxyLock);
    serviceProxyChoice = choice;
}

QString serviceProxy()
{
    std::lock_guard<std::mutex> guard(serviceProxyLock);
    return serviceProxyChoice;
}

QString failureText(CURLcode code, const char *errorBuffer)
{
    if (errorBuffer && errorBuffer[0])
        return QString::fromUtf8(errorBuffer);
    return QString::fromUtf8(curl_easy_strerror(code));
}

qint64 bytesReceived(CURLM *multi)
{
    fd_set reading;
    fd_set writing;
    fd_set failing;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&failing);
    int highest = -1;
    // Without a usable descriptor set, or with no sockets at all (highest stays -1), the amount
    // cannot be told.
    if (curl_multi_fdset(multi, &reading, &writing, &failing, &highest) != CURLM_OK || highest < 0)
        return -1;
    qint64 total = -1;
    for (int fd = 0; fd <= highest; ++fd) {
        if (!FD_ISSET(fd, &reading))
            continue;
        const qint64 received = SocketActivity::bytesReceived(fd);
        // The first socket whose count can be read lifts total from -1 to 0 before adding: sockets
        // with 100 and 50 bytes give 150, none readable gives -1.
        if (received >= 0)
            total = qMax<qint64>(total, 0) + received;
    }
    return total;
}


bool advance(CURLM *multi, CURLcode *result)
{
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK)
        return true;
    bool done = false;
    int queued = 0;
    // Every queued message is read; running reaching zero ends the request too, even without a
    // done message.
    while (CURLMsg *message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            *result = message->data.result;
            done = true;
        }
    }
    return done || running == 0;
}

CURLcode performWithWaitLimit(CURL *handle, int waitMs, bool *waitedTooLong)
{
    *waitedTooLong = false;
    CURLM *multi = curl_multi_init();
    curl_multi_add_handle(multi, handle);
    QElapsedTimer clock;
    clock.start();
    qint64 lastActivity = -1; // from the moment the request is on its way
    qint64 socketBytes = -1;
    CURLcode result = CURLE_OK;
    for (;;) {
        if (advance(multi, &result))
            break;
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(handle, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        // A pretransfer time above zero means the request is on its way; before that no wait limit
        // applies, and waitMs of 0 or below turns it off.
        if (pretransfer > 0 && waitMs > 0) {
            const qint64 received = bytesReceived(multi);
            if (lastActivity < 0 || received != socketBytes) {
                socketBytes = received;
                lastActivity = clock.elapsed();
            }
            // Example: with waitMs 2000 and the last change at 3000 ms, the first round at or
            // after 5000 ms ends the request as timed out.
            if (clock.elapsed() - lastActivity >= waitMs) {
                *waitedTooLong = true;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
        }
        // Waits at most 50 ms, so the idle clock is looked at about that often even when nothing
        // arrives.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    curl_multi_remove_handle(multi, handle);
    curl_multi_cleanup(multi);
    return result;
}

} // namespace CurlSetup
