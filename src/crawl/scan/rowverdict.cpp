/*
 * Classifies a result row into a RowVerdict and shortens a raw failure message for a list cell.
 * of() checks the error entry before the status line, and shortReason() tries a fixed table of
 * message fragments in order, falling back to the message's first line.
 */
#include "crawl/scan/rowverdict.h"

#include <utility>

namespace RowVerdicts {

RowVerdict of(const ResultRow &row)
{
    // The error entry is tested first, so a row that has one is Broken whatever its status line
    // says.
    if (isBroken(row))
        return RowVerdict::Broken;
    if (!row.hasStatus())
        return RowVerdict::Unchecked;
    switch (row.outcome()) {
    case RowOutcome::Ok:
        return RowVerdict::Ok;
    case RowOutcome::Redirect:
        return RowVerdict::Redirected;
    case RowOutcome::Failure:
        return RowVerdict::Broken;
    case RowOutcome::None:
        break;
    }
    return RowVerdict::Other;
}

QString shortReason(const QString &failure)
{
    // the transfer library's and the system's wording, most specific first
    static const std::pair<const char *, const char *> kinds[] = {
        {"Connection refused", "Connection refused"},
        {"Couldn't connect to server", "Cannot connect"},
        {"Could not resolve host", "Host not found"},
        {"Could not resolve proxy", "Proxy not found"},
        {"No route to host", "No route to host"},
        {"Network is unreachable", "Network unreachable"},
        {"Connection reset", "Connection reset"},
        {"Empty reply from server", "Empty reply"},
        {"Redirect limit reached", "Redirect loop"},
        {"Request took longer than", "Timed out"},
        {"timed out", "Timed out"},
        {"Timeout was reached", "Timed out"},
        {"SSL certificate problem", "Certificate not trusted"},
        {"SSL: no alternative certificate subject name", "Certificate name mismatch"},
        {"certificate", "Certificate error"},
        {"SSL", "TLS error"},
        {"Invalid URL", "Invalid URL"},
        {"Response header too large", "Header too large"},
        {"Unsupported protocol", "Unsupported protocol"},
        {"URL too long", "URL too long"},
    };
    // The first marker found anywhere in the text, ignoring case, decides. So "SSL certificate
    // problem: ..." gets "Certificate not trusted" before the broader "certificate" and "SSL"
    // entries are reached.
    for (const auto &[marker, reason] : kinds) {
        if (failure.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return QString::fromLatin1(reason);
    }
    // When no marker matched, the result is the whole text if it has no newline, else only what
    // precedes the first newline.
    const qsizetype lineEnd = failure.indexOf(u'\n');
    return lineEnd < 0 ? failure : failure.left(lineEnd);
}

} // namespace RowVerdicts
