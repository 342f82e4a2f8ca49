#pragma once

#include <QString>
#include <QStringList>

// The settings every request of a scan uses, copied from the window (or the command line) at Start
// and unchanged until the next Start; their defaults.
struct ScanOptions
{
    QString ignoreExtensions;
    qint64 connectionTimeout = 0; // milliseconds; 0 or less: no limit of our own
    qint64 responseTimeout = 0;   // milliseconds, for each wait for data; 0 or less: no limit
    qint64 requestTimeLimit = 0;  // milliseconds for a whole request, however steadily it trickles; 0: none
    QString agent;                // sent unchanged; empty sends no User-Agent header
    bool acceptInvalidCerts = false;
    bool retry = true;            // an answer 429 or 503 with a short Retry-After is asked again
    QString proxy;                // empty: the environment's; "none": no proxy; else the proxy's URL
};

namespace ScanDefaults {
inline QString ignoreExtensions()
{
    return QStringLiteral("ico jpg jpeg png gif bmp svg webp css js exe zip rar 7z apk dmg pdf doc docx xls xlsx ppt pptx");
}
inline QString firstAgent()
{
    return QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/100.0.4896.127 Safari/537.36");
}
inline QStringList agentPresets()
{
    return {firstAgent(),
            QStringLiteral("Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/41.0.2228.0 Safari/537.36"),
            QStringLiteral("Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)"),
            QStringLiteral("Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)"),
            QStringLiteral("Mozilla/5.0 (compatible; Yahoo! Slurp; http://help.yahoo.com/help/us/ysearch/slurp)")};
}
constexpr qint64 kTimeoutMs = 5000;
constexpr qint64 kRequestTimeLimitMs = 60000;
} // namespace ScanDefaults
