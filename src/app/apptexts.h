/*
 * Holds every fixed text of the main window as inline constants, and adds two helpers that format
 * the progress counts and the elapsed time.
 */
#pragma once

#include <QString>

// The main window's own texts, in one place.
namespace AppTexts {
// Used as the application name and as the caption of the error boxes.
inline const QString Title = QStringLiteral("Orvanta");
inline const QString MarkerName = QStringLiteral("MERIVAX_Orvanta");
inline const QString Start = QStringLiteral("Start");
// Start, Stop and Stopping double as the run state, because the scan code compares the button's
// caption with them.
inline const QString Stop = QStringLiteral("STOP");
inline const QString Stopping = QStringLiteral("Stopping...");
inline const QString ExportResults = QStringLiteral("Export Results");
inline const QString Warning = QStringLiteral("Warning");
// The caption of the box shown when a run ends with an error.
inline const QString Error = QStringLiteral("ERROR");
inline const QString Confirmation = QStringLiteral("Confirmation");
inline const QString RestartApplication = QStringLiteral("Restart Application?");
inline const QString Yes = QStringLiteral("Yes");
inline const QString No = QStringLiteral("No");
inline const QString TotalUrls = QStringLiteral("Total URLs: ");
inline const QString Loading = QStringLiteral("Loading: ");
inline const QString UrlList = QStringLiteral("URL List:");
inline const QString DomainNameOnly = QStringLiteral("Domain Name Only");
inline const QString SubdomainNameOnly = QStringLiteral("Subdomain Name Only");
inline const QString AllDomainNames = QStringLiteral("All Domain Names");
inline const QString DetectHyperlinks = QStringLiteral("Detect Hyperlinks");
inline const QString RecursiveUrlScan = QStringLiteral("Recursive URL Scan");
inline const QString ConnectionTimeout = QStringLiteral("Connection Timeout (ms):");
inline const QString ResponseTimeout = QStringLiteral("Response Timeout (ms):");
inline const QString Agent = QStringLiteral("Agent:");
inline const QString ParallelRequests = QStringLiteral("Parallel Requests:");
inline const QString AcceptInvalidCerts = QStringLiteral("Accept invalid certificates");
inline const QString IgnoreExtensions = QStringLiteral("Ignore Extensions:");
inline const QString IgnoreUrls = QStringLiteral("Ignore URLs:");
inline const QString Results = QStringLiteral("Results");
inline const QString Errors = QStringLiteral("Errors");
inline const QString UrlColumn = QStringLiteral("URL");
inline const QString StatusColumn = QStringLiteral("Status");
inline const QString FoundOnColumn = QStringLiteral("Found on");
inline const QString File = QStringLiteral("&File");
inline const QString Settings = QStringLiteral("&Settings");
inline const QString Help = QStringLiteral("&Help");
inline const QString LoadUrlList = QStringLiteral("Load URL List...");
inline const QString ExportTxt = QStringLiteral("Export to TXT...");
inline const QString ExportCsv = QStringLiteral("Export to CSV...");
inline const QString ExportXls = QStringLiteral("Export to XLS...");
inline const QString ExportAgain = QStringLiteral("Export Again...");
inline const QString Find = QStringLiteral("Find");
inline const QString Exit = QStringLiteral("Exit");
inline const QString DisplayOptions = QStringLiteral("Display Options");
inline const QString ResetToDefaults = QStringLiteral("Reset to Defaults...");
inline const QString OnlineHelp = QStringLiteral("Online Help");
inline const QString UpdateNotifications = QStringLiteral("Update Notifications");
inline const QString SendFeedback = QStringLiteral("Send Feedback...");
inline const QString About = QStringLiteral("About...");
inline const QString CopyUrl = QStringLiteral("Copy URL");
inline const QString GoToUrl = QStringLiteral("Go to URL");
inline const QString CheckUrl = QStringLiteral("Check URL");
inline const QString MaxUrls = QStringLiteral("Max URLs:");
inline const QString PoliteRetries = QStringLiteral("Retry when asked to wait");
inline const QString Proxy = QStringLiteral("Proxy:");
inline const QString TimeLimit = QStringLiteral("Time Limit (ms):");
// Describes the three accepted proxy forms.
inline const QString ProxyHint = QStringLiteral("empty: as the environment says; none; or http://host:port");
inline const QString CheckExternalLinks = QStringLiteral("Check links to other sites");
inline const QString CheckFragments = QStringLiteral("Check #fragments");
inline const QString FoundOn = QStringLiteral("Found on: ");
inline const QString CopyFoundOnUrl = QStringLiteral("Copy Found-on URL");
inline const QString AnyFileFilter = QStringLiteral("Any File (*)"); // every file, with or without an extension
inline const QString TextFileFilter = QStringLiteral("Text File (*.txt)");
inline const QString CsvFileFilter = QStringLiteral("CSV File (*.csv)");
inline const QString XlsFileFilter = QStringLiteral("XLS File (*.xls)");
// the filter bar and the status bar's counts
inline const QString Filter = QStringLiteral("Filter:");
inline const QString FilterHint = QStringLiteral("URL, status or reason (Ctrl+F)");
inline const QString Show = QStringLiteral("Show:");
inline const QString ShowAll = QStringLiteral("All");
inline const QString ShowBroken = QStringLiteral("Broken");
inline const QString ShowRedirected = QStringLiteral("Redirected");
inline const QString ShowOk = QStringLiteral("OK");
// These count texts are prefixes that have a number put after them.
inline const QString Broken = QStringLiteral("Broken: ");
inline const QString Redirected = QStringLiteral("Redirected: ");
inline const QString StoppedAtMaxUrls = QStringLiteral("Stopped at Max URLs: ");
// Three spaces separate the counts in the status bar.
inline const QString CountsSeparator = QStringLiteral("   ");
// Example: 12 and 40 give "Checked: 12 of 40".
inline QString checkedOf(qint64 checked, qint64 total) { return QStringLiteral("Checked: %1 of %2").arg(checked).arg(total); }
inline QString elapsed(qint64 seconds)
{
    // Seconds are padded to two digits and minutes are not capped: 125 gives "Time: 2:05", and
    // 3725 gives "Time: 62:05".
    return QStringLiteral("Time: %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace AppTexts
