#pragma once

#include <QString>
#include <vector>

// Every option of a scan, declared once: its key in the window's settings file, its flag on the
// command line, the window control that shows it, and its default in each place. The window's
// settings binding and the command line's parser both read their defaults here, so an option has one
// default; where the two differ, on purpose, the entry says why.
namespace OptionTable {

struct Option
{
    QString key;           // settings.ini key
    QString cliFlag;       // the command line's flag; empty when it has none
    const char *control;   // the window control's objectName
    QString windowDefault; // as settings.ini holds it: "1"/"0" for a flag, digits for a number
    QString cliDefault;    // the same form; equal to windowDefault unless `why` says otherwise
    const char *why = "";  // why the command line's default differs
};

const std::vector<Option> &all();
// The option of a key (which must be in the table).
const Option &of(const QString &key);
inline QString windowDefault(const QString &key) { return of(key).windowDefault; }
inline QString cliDefault(const QString &key) { return of(key).cliDefault; }
inline bool cliFlag(const QString &key) { return of(key).cliDefault == QLatin1String("1"); }
inline int cliNumber(const QString &key) { return of(key).cliDefault.toInt(); }

// The vendor host stands for itself in the ignore mask the window starts with.
QString withVendorHost(const QString &text, const QString &vendorHost);

} // namespace OptionTable

// The keys of settings.ini, section "Settings".
namespace SettingsKeys {
inline const QString StartURL = QStringLiteral("StartURL");
inline const QString ShowOptions = QStringLiteral("ShowOptions");
inline const QString DomainOnly = QStringLiteral("DomainOnly");
inline const QString SubDomainOnly = QStringLiteral("SubDomainOnly");
inline const QString DetectHyperlinks = QStringLiteral("DetectHyperlinks");
inline const QString Recursive = QStringLiteral("Recursive");
inline const QString ConnectionTimeout = QStringLiteral("ConnectionTimeout");
inline const QString ResponseTimeout = QStringLiteral("ResponseTimeout");
inline const QString RequestTimeLimit = QStringLiteral("RequestTimeLimit");
inline const QString Agent = QStringLiteral("Agent");
inline const QString IgnoreExtensions = QStringLiteral("IgnoreExtensions");
inline const QString IgnoreURLs = QStringLiteral("IgnoreURLs");
inline const QString AcceptInvalidCerts = QStringLiteral("AcceptInvalidCerts");
inline const QString ParallelRequests = QStringLiteral("ParallelRequests");
inline const QString MaxURLs = QStringLiteral("MaxURLs");
inline const QString PoliteRetries = QStringLiteral("PoliteRetries");
inline const QString CheckExternalLinks = QStringLiteral("CheckExternalLinks");
inline const QString CheckFragments = QStringLiteral("CheckFragments");
inline const QString Proxy = QStringLiteral("Proxy"); // empty: the environment's; "none"; or the proxy's URL
// the window's own
inline const QString ResultsShown = QStringLiteral("ResultsShown"); // the filter bar's All / Broken / Redirected / OK
inline const QString WindowPlace = QStringLiteral("WindowPlace");   // "left,top,width,height"
inline const QString WindowMaximized = QStringLiteral("WindowMaximized");
inline const QString ColumnWidths = QStringLiteral("ColumnWidths"); // the list's columns but the last
} // namespace SettingsKeys
