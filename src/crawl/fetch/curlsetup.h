#pragma once

#include <QString>
#include <curl/curl.h>

// The one place that sets the transfer library up for every request the program makes (the scan's
// and the vendor's), and turns its failures into text.
namespace CurlSetup {

// Global set-up, once per process.
void ensureInitialised();
// The certificates trusted: the system's CA store, or the files that SSL_CERT_FILE and SSL_CERT_DIR
// name.
void applyCertificateStore(CURL *handle);
// Certificate checks against that store; `verify` false accepts any certificate.
void applyCertificateChecks(CURL *handle, bool verify);
// A failure as the user reads it: the library's own detailed text when it wrote one, else its text
// for the code.
QString failureText(CURLcode code, const char *errorBuffer);
// The proxy of a request to `url`, by the user's choice: empty for the environment's (http_proxy or
// HTTP_PROXY for http, https_proxy or HTTPS_PROXY for https, else all_proxy or ALL_PROXY; the hosts
// of no_proxy or NO_PROXY go direct), "none" for no proxy at all, or the proxy's URL. The choice is
// applied to the handle before each request of a redirect chain, as the scheme may change.
void applyProxy(CURL *handle, const QByteArray &url, const QString &choice);
// The choice the vendor's services follow (the window's "Proxy" setting); empty until set.
void setServiceProxy(const QString &choice);
QString serviceProxy();
// What the sockets a multi handle waits to read from have received so far (one request runs on it at
// a time, so they are that request's); -1 when that cannot be told.
qint64 bytesReceived(CURLM *multi);
// One round of a multi handle that runs one request: true once the request has ended, with `result`
// saying how (a multi handle that fails ends it too).
bool advance(CURLM *multi, CURLcode *result);
// Runs one request on its own multi handle. Once connected, a wait for data longer than `waitMs`
// (any byte received restarts it) ends the request with CURLE_OPERATION_TIMEDOUT and `waitedTooLong`.
CURLcode performWithWaitLimit(CURL *handle, int waitMs, bool *waitedTooLong);

} // namespace CurlSetup
