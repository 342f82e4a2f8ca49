#pragma once

#include "platform/error.h"

#include <QString>
#include <QStringList>

// The vendor transport: a form post of "name=value" lines to one of the vendor's scripts.
namespace VendorTransport {

inline const QString CheckScript = QStringLiteral("/php/check2.php");
inline const QString FeedbackScript = QStringLiteral("/php/feedback.php");
constexpr int CheckTimeoutMs = 10000;
constexpr int FeedbackTimeoutMs = 3000;
constexpr qsizetype MaxAnswerBytes = 1024 * 1024; // a longer answer is a failure

// The vendor host: ORVANTA_VENDOR_HOST (host[:port]) when set, else the build's setting.
QString vendorHost();

// The field list as a URL-encoded form: each line split at its first "=", name and value encoded
// separately, the pairs joined by "&".
QByteArray encodeForm(const QStringList &fields);

// Posts the fields to `address` (with scheme). Over https the server's certificate is verified;
// a status other than 2xx is a failure on every scheme. Returns the body decoded by its declared
// character set (UTF-8 when none). Throws OrvantaError.
QString PostForm(const QString &address, const QStringList &fields, int timeoutMs);

// The calling rule of every vendor request: one attempt over https, never a plain-HTTP retry (it
// would carry the machine identifier and the user's texts in clear).
QString VendorRequest(const QString &script, const QStringList &fields, int timeoutMs);

// The value between "<tag>" and "</tag>" (tag lower-cased) when the line starts and ends with them.
QString ExtractTagValue(const QString &line, const QString &tag);

} // namespace VendorTransport
