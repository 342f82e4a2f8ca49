#pragma once

#include <QString>

// What "the same site" means for the scope choices. "Domain Name Only" compares registrable domains
// by the Public Suffix List; a host that is an IP address, or that has no registrable domain
// ("localhost", a single label), is compared whole. "Subdomain Name Only" compares host and port.
// Both ignore letter case; e-mail and telephone links belong to no site.
namespace SiteScope {

struct Site
{
    QString domain;    // the registrable domain, or the whole host, in lower case
    QString authority; // host, and ":" port unless it is the scheme's default, in lower case
};

Site siteOf(const QString &url);
// The registrable domain of a host in lower case, or empty when it has none.
QString registrableDomain(const QString &host);

} // namespace SiteScope
