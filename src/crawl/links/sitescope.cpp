/*
 * Works out which site a URL belongs to for scope checks. siteOf parses the URL tolerantly, drops
 * mail and telephone links, and takes the host's registrable domain from libpsl through
 * registrableDomain, falling back to the whole host. The suffix list is loaded once and shared by
 * every later call.
 */
#include "crawl/links/sitescope.h"

#include <QUrl>
#include <libpsl.h>

namespace SiteScope {

namespace {

const psl_ctx_t *suffixList()
{
    // the system's copy of the list when it has one (it is kept up to date), else the built-in one
    static const psl_ctx_t *context = [] {
        const psl_ctx_t *latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return context;
}

bool isIpAddress(const QString &host)
{
    if (host.contains(u':'))
        return true; // IPv6 (brackets are gone in a parsed host)
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok || value < 0 || value > 255 || part.isEmpty())
            return false;
    }
    return true;
}

} // namespace

QString registrableDomain(const QString &host)
{
    const psl_ctx_t *list = suffixList();
    if (!list || host.isEmpty() || isIpAddress(host))
        return QString();
    const QByteArray utf8 = host.toLower().toUtf8();
    // libpsl hands back a pointer into utf8, or null when the host is itself a suffix, so it is
    // copied before utf8 goes away.
    const char *domain = psl_registrable_domain(list, utf8.constData());
    return domain ? QString::fromUtf8(domain) : QString();
}

Site siteOf(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return {};
    const QString host = parsed.host().toLower();
    Site site;
    const QString domain = registrableDomain(host);
    site.domain = domain.isEmpty() ? host : domain;
    const int port = parsed.port();
    const bool defaultPort = port < 0 || (port == 80 && scheme == QLatin1String("http"))
                             || (port == 443 && scheme == QLatin1String("https"));
    site.authority = defaultPort ? host : host + u':' + QString::number(port);
    return site;
}

} // namespace SiteScope
