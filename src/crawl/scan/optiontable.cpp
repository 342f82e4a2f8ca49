/*
 * Holds one static table that pairs each scan option's settings key with its command-line flag,
 * its window control and its two defaults, and looks entries up by key. all() builds the table on
 * its first call, and every later call returns the same vector, so references taken from it stay
 * valid for the program's life. of() and the header's inline helpers read single entries from it,
 * and withVendorHost fills the {vendorHost} placeholder that a window default carries.
 */
#include "crawl/scan/optiontable.h"

#include "crawl/fetch/scanoptions.h"

namespace OptionTable {

const std::vector<Option> &all()
{
    // The connection and response timeouts share this one string, so both of their defaults stay
    // equal in the window and on the command line.
    const QString timeout = QString::number(ScanDefaults::kTimeoutMs);
    // Each entry gives the key, flag, control, window default and command-line default, in that
    // order. An entry with a sixth text says why its two defaults differ; entries without one keep
    // the empty `why`.
    static const std::vector<Option> table{
        // key                              flag                         control                      window              command line
        {SettingsKeys::DomainOnly,          QStringLiteral("--scope"),   "RadioButton1",              QStringLiteral("0"), QStringLiteral("1"),
         "a terminal run stays in the start domain unless told otherwise (the window starts with All Domain Names)"},
        {SettingsKeys::SubDomainOnly,       QStringLiteral("--scope"),   "RadioButton2",              QStringLiteral("0"), QStringLiteral("0")},
        {SettingsKeys::DetectHyperlinks,    QStringLiteral("--no-detect"), "CheckBoxDetectLinks",     QStringLiteral("1"), QStringLiteral("1")},
        {SettingsKeys::Recursive,           QStringLiteral("--recursive"), "CheckBoxRecursive",       QStringLiteral("0"), QStringLiteral("0")},
        {SettingsKeys::ConnectionTimeout,   QStringLiteral("--connect-timeout"), "Edit3",             timeout, timeout},
        {SettingsKeys::ResponseTimeout,     QStringLiteral("--response-timeout"), "Edit4",            timeout, timeout},
        {SettingsKeys::RequestTimeLimit,    QStringLiteral("--max-time"), "EditTimeLimit",            QString::number(ScanDefaults::kRequestTimeLimitMs), QString::number(ScanDefaults::kRequestTimeLimitMs)},
        {SettingsKeys::Agent,               QStringLiteral("--agent"),   "ComboBox1",                 ScanDefaults::firstAgent(), ScanDefaults::firstAgent()},
        {SettingsKeys::IgnoreExtensions,    QStringLiteral("--ignore-ext"), "Edit2",                  ScanDefaults::ignoreExtensions(), ScanDefaults::ignoreExtensions()},
        {SettingsKeys::IgnoreURLs,          QStringLiteral("--ignore-url"), "Memo1",                  QStringLiteral("https://{vendorHost}/unwanted/*"), QString(),
         "the window's first mask keeps its own vendor's pages out; a terminal run has none"},
        {SettingsKeys::AcceptInvalidCerts,  QStringLiteral("--insecure"), "CheckBoxAcceptInvalidCerts", QStringLiteral("0"), QStringLiteral("0")},
        {SettingsKeys::ParallelRequests,    QStringLiteral("--parallel"), "SpinParallel",             QStringLiteral("1"), QStringLiteral("8"),
         "a terminal run is most often a CI step that wants its answer soon; the window starts gently"},
        {SettingsKeys::MaxURLs,             QStringLiteral("--max-urls"), "SpinMaxURLs",              QStringLiteral("0"), QStringLiteral("0")},
        {SettingsKeys::PoliteRetries,       QStringLiteral("--no-retry"), "CheckBoxPoliteRetries",    QStringLiteral("1"), QStringLiteral("1")},
        {SettingsKeys::CheckExternalLinks,  QStringLiteral("--external"), "CheckBoxExternal",         QStringLiteral("0"), QStringLiteral("1"),
         "checking outside links once is what a terminal checker does; the window keeps its first behaviour until asked"},
        {SettingsKeys::CheckFragments,      QStringLiteral("--check-fragments"), "CheckBoxFragments", QStringLiteral("0"), QStringLiteral("0")},
        {SettingsKeys::Proxy,               QStringLiteral("--proxy"),   "EditProxy",                 QString(), QString()},
    };
    return table;
}

const Option &of(const QString &key)
{
    // This is a linear search in table order, and the first entry with an equal key is returned.
    for (const Option &option : all()) {
        if (option.key == key)
            return option;
    }
    // A missing key trips the assertion in debug builds. Otherwise the caller gets this empty
    // entry, so cliFlag() reads false and cliNumber() reads 0.
    static const Option none{};
    Q_ASSERT_X(false, "OptionTable::of", "a key that is not in the table");
    return none;
}

QString withVendorHost(const QString &text, const QString &vendorHost)
{
    return QString(text).replace(QStringLiteral("{vendorHost}"), vendorHost);
}

} // namespace OptionTable
