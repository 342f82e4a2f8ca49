#pragma once

#include <QString>
#include <curl/curl.h>

// The one place that sets the transfer library up for every request the program makes (the scan's
// and the vendor's), and turns its failures into text.
namespace CurlSetup {

// Global set-up, once per process.
void ensureInitialised();
// Certificate checks against the system's CA store, or the files that SSL_CERT_FILE and SSL_CERT_DIR
// name; `verify` false accepts any certificate.
void applyCertificateChecks(CURL *handle, bool verify);
// A failure as the user reads it: the library's own detailed text when it wrote one, else its text
// for the code.
QString failureText(CURLcode code, const char *errorBuffer);

} // namespace CurlSetup
