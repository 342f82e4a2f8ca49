#pragma once

#include <QString>

// The host of an http or https URL as browsers read it: percent-decoded, IDNA-mapped and lower-cased;
// a domain that ends in a number is an IPv4 address in any of its forms (decimal, octal, hex, fewer
// than four parts, a trailing dot) and is written as dotted decimal; "[...]" is an IPv6 address,
// written compressed.
namespace WebHost {

// The serialized host, or an empty text with `error` set when the host cannot be parsed.
QString parse(const QString &text, QString *error);

} // namespace WebHost
