#pragma once

#include <QString>

// The text rules admission applies to URLs. They work on any text and never fail.
namespace UrlRules {

// The text without a leading "http://" or "https://" (scheme compared ignoring case).
QString removeProtocol(const QString &text);
// Scheme and authority of an http:// or https:// text (case-sensitive scheme), without a trailing "/".
QString hostUrl(const QString &text);
// The host part as a URL parser sees it (backslashes before the query count as "/", user info and
// port dropped, IPv6 brackets removed); empty when the text has no "://".
QString hostOf(const QString &url);
// The registrable domain of the URL's host by the domain pattern, keeping the host's letter case.
QString domainOf(const QString &url);
// Resolves the leading ".." steps of a relative link against a base URL, never above the site root.
QString resolveParentPath(const QString &relative, const QString &base);

} // namespace UrlRules
