#pragma once

#include <QByteArray>
#include <QString>

// http and https URLs parsed and written the way browsers do (the WHATWG URL parsing rules for the
// "special" schemes): an empty path is "/", backslashes are slashes, any run of slashes after the
// scheme is skipped, existing %XX escapes and stray "%" are kept as written and only the characters
// of each part's encode set are escaped; hosts are lower-cased, IDNA-mapped, IPv4 in any of its forms
// written as dotted decimal, IPv6 compressed; default ports are dropped. A port above 65535, a
// forbidden host character or a bad IP address make the link unparseable.
namespace WebUrl {

struct Url
{
    QString scheme; // "http" or "https"
    QString username;
    QString password;
    QString host;   // serialized: a domain, dotted IPv4, or "[...]" IPv6
    int port = -1;  // -1: the scheme's default
    QString path;   // starts with "/"
    QString query;  // without "?"; null when there is none
    QString fragment; // without "#"; null when there is none

    QString href() const;
    QByteArray hrefUtf8() const; // the same, as UTF-8
    bool isValid() const { return !scheme.isEmpty(); }
};

struct Result
{
    Url url;       // valid when the text parsed
    QString error; // why it did not: empty on success
    bool ok() const { return error.isEmpty(); }
};

// Parses `input` (an absolute http/https URL, or a reference relative to `base` when a base is
// given). Links of other schemes are refused with an error; the caller sorts schemes out first.
Result parse(const QString &input, const Url *base = nullptr);

// The input cleaned as the parser cleans it: C0 controls and spaces at both ends removed, and every
// TAB, LF and CR inside removed.
QString stripped(const QString &input);

} // namespace WebUrl
