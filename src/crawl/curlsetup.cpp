/*
 * Prepares the transfer library: one process-wide initialisation, per-handle certificate checks
 * with an optional CA file or directory from the environment, and failure codes turned into text.
 */
#include "crawl/curlsetup.h"

#include <mutex>

namespace CurlSetup {

void ensureInitialised()
{
    static std::once_flag once;
    // call_once runs the global initialisation a single time, even when several threads ask at
    // once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applyCertificateChecks(CURL *handle, bool verify)
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
    // Host level 2 makes the library check that the certificate names the host; 0 skips that
    // check.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
    // copied by the library, so the texts need not outlive the call
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    const QByteArray caDir = qgetenv("SSL_CERT_DIR");
    if (!caDir.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAPATH, caDir.constData());
}

QString failureText(CURLcode code, const char *errorBuffer)
{
    if (errorBuffer && errorBuffer[0])
        return QString::fromUtf8(errorBuffer);
    return QString::fromUtf8(curl_easy_strerror(code));
}

} // namespace CurlSetup
