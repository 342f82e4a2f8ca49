/*
 * Turns command-line words into a CliRequest. One option table gives each option's names, value
 * name, help line and a handler; usageText and parse both walk it. parse first fills the run
 * settings with the table's command-line defaults, then reads the words in order, handing values
 * to handlers through a Parsing record that gathers what needs the whole line. After the loop it
 * combines those gathered parts, settles each output's format and, with --input, reads a
 * size-bounded URL list whose lines join the command-line URLs in the start text.
 */
#include "cli/cliarguments.h"

#include "crawl/scan/optiontable.h"
#include "crawl/scan/startrules.h"
#include "crawl/links/texttools.h"
#include "platform/boundedinput.h"
#include "platform/listseparator.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

namespace CliArguments {

namespace {

// What parsing collects before the request is completed.
struct Parsing
{
    // Where the handlers write; parse sets it before any handler runs.
    CliRequest *request = nullptr;
    QStringList masks;
    QString inputPath;
    // Kept apart from the run settings until the loop ends, so --no-detect overrides -r in
    // whatever order they come.
    bool noDetect = false;
    bool recursive = false;
};

// One option: its names, the name of its value (empty: it takes none), its help line, and what it does
// with its value; false with `error` set refuses the value.
struct Option
{
    QString longName;   // "--input"
    QString shortName;  // "-o", or empty
    QString valueName;  // "FILE", or empty for a switch
    QString help;
    // Switches receive an empty value; returning false ends parse with the message left in *error.
    std::function<bool(Parsing &, const QString &value, QString *error)> take;
};

// On a refused value the target is left as it was and the message is prefixed with the option's
// name.
bool takeTimeout(const QString &option, const QString &value, qint64 *target, QString *error)
{
    bool ok = false;
    const qint64 parsed = StartRules::parseTimeout(value, &ok);
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(option, StartRules::invalidIntegerText(value));
        return false;
    }
    *target = parsed;
    return true;
}

const std::vector<Option> &options()
{
    // Built once on first use; its order is the order of the help text, and the default numbers in
    // the help come from the same table parse uses for its defaults.
    static const std::vector<Option> table{
        {QStringLiteral("--input"), QString(), QStringLiteral("FILE"),
         QStringLiteral("read more start URLs from FILE, one per line, \"#\" lines are comments (\"-\": standard input)"),
         [](Parsing &p, const QString &v, QString *) { p.inputPath = v; return true; }},
        {QStringLiteral("--scope"), QString(), QStringLiteral("domain|host|all"),
         QStringLiteral("stay within the start URLs' registrable domain, their host, or go anywhere (default: domain)"),
         [](Parsing &p, const QString &v, QString *error) {
             // Only these exact lower-case words are taken; "Domain" is refused.
             ScopeChoice &scope = p.request->run.scope;
             if (v == QStringLiteral("domain"))
                 scope = ScopeChoice::DomainNameOnly;
             else if (v == QStringLiteral("host"))
                 scope = ScopeChoice::SubdomainNameOnly;
             else if (v == QStringLiteral("all"))
                 scope = ScopeChoice::AllDomainNames;
             else {
                 *error = QStringLiteral("--scope takes domain, host or all, not '%1'").arg(v);
                 return false;
             }
             return true;
         }},
        {QStringLiteral("--no-detect"), QString(), QString(),
         QStringLiteral("do not follow the links of the start pages (nor any others)"),
         [](Parsing &p, const QString &, QString *) { p.noDetect = true; return true; }},
        {QStringLiteral("--recursive"), QStringLiteral("-r"), QString(), QStringLiteral("follow the links of every page found"),
         [](Parsing &p, const QString &, QString *) { p.recursive = true; return true; }},
        {QStringLiteral("--external"), QString(), QString(),
         QStringLiteral("check each link that leaves the scope once, without reading or following it (the default)"),
         [](Parsing &p, const QString &, QString *) { p.request->run.checkExternal = true; return true; }},
        {QStringLiteral("--no-external"), QString(), QString(), QStringLiteral("leave links out of the scope unchecked"),
         [](Parsing &p, const QString &, QString *) { p.request->run.checkExternal = false; return true; }},
        {QStringLiteral("--check-fragments"), QString(), QString(),
         QStringLiteral("report a #fragment that names no id or <a name> of its page (pages of other sites are not read, so their fragments are not checked)"),
         [](Parsing &p, const QString &, QString *) { p.request->run.checkFragments = true; return true; }},
        {QStringLiteral("--proxy"), QString(), QStringLiteral("URL"),
         QStringLiteral("send every request through this proxy (default: http_proxy, https_proxy, ALL_PROXY, no_proxy)"),
         [](Parsing &p, const QString &v, QString *error) {
             const QString proxy = v.trimmed();
             // "none" is refused because --no-proxy stores exactly that, so the message points
             // there.
             if (proxy.isEmpty() || proxy.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
                 *error = QStringLiteral("--proxy takes the proxy's URL (--no-proxy: none), not '%1'").arg(v);
                 return false;
             }
             p.request->run.options.proxy = proxy;
             return true;
         }},
        {QStringLiteral("--no-proxy"), QString(), QString(), QStringLiteral("no proxy, whatever the environment says"),
         [](Parsing &p, const QString &, QString *) { p.request->run.options.proxy = QStringLiteral("none"); return true; }},
        {QStringLiteral("--ignore-ext"), QString(), QStringLiteral("WORDS"), QStringLiteral("ignored file extensions, separated by spaces"),
         [](Parsing &p, const QString &v, QString *) { p.request->run.options.ignoreExtensions = TextTools::trimControl(v); return true; }},
        {QStringLiteral("--ignore-url"), QString(), QStringLiteral("MASK"), QStringLiteral("one ignore mask (* ? [set] [!set]); repeatable"),
         [](Parsing &p, const QString &v, QString *) { p.masks.append(v); return true; }},
        {QStringLiteral("--connect-timeout"), QString(), QStringLiteral("MS"),
         QStringLiteral("connection time-out in milliseconds (default %1; 0: no limit)").arg(OptionTable::cliDefault(SettingsKeys::ConnectionTimeout)),
         [](Parsing &p, const QString &v, QString *error) {
             return takeTimeout(QStringLiteral("--connect-timeout"), v, &p.request->run.options.connectionTimeout, error);
         }},
        {QStringLiteral("--response-timeout"), QString(), QStringLiteral("MS"),
         QStringLiteral("time-out for each wait for data (default %1; 0: no limit)").arg(OptionTable::cliDefault(SettingsKeys::ResponseTimeout)),
         [](Parsing &p, const QString &v, QString *error) {
             return takeTimeout(QStringLiteral("--response-timeout"), v, &p.request->run.options.responseTimeout, error);
         }},
        {QStringLiteral("--max-time"), QString(), QStringLiteral("MS"),
         QStringLiteral("time limit of each request in milliseconds, however steadily it trickles (default %1; 0: none)").arg(OptionTable::cliDefault(SettingsKeys::RequestTimeLimit)),
         [](Parsing &p, const QString &v, QString *error) {
             return takeTimeout(QStringLiteral("--max-time"), v, &p.request->run.options.requestTimeLimit, error);
         }},
        {QStringLiteral("--agent"), QString(), QStringLiteral("TEXT"), QStringLiteral("user agent; an empty TEXT sends no User-Agent header"),
         [](Parsing &p, const QString &v, QString *) { p.request->run.options.agent = v; return true; }},
        {QStringLiteral("--insecure"), QString(), QString(), QStringLiteral("accept invalid TLS certificates"),
         [](Parsing &p, const QString &, QString *) { p.request->run.options.acceptInvalidCerts = true; return true; }},
        {QStringLiteral("--parallel"), QStringLiteral("-p"), QStringLiteral("N"),
         QStringLiteral("requests at a time, 1 to 32 (default %1); results are the same").arg(OptionTable::cliDefault(SettingsKeys::ParallelRequests)),
         [](Parsing &p, const QString &v, QString *error) {
             bool ok = false;
             const int n = v.toInt(&ok);
             // toInt refuses "4x" and an empty word; "0" and "33" fall outside the range.
             if (!ok || n < 1 || n > 32) {
                 *error = QStringLiteral("--parallel takes a whole number from 1 to 32, not '%1'").arg(v);
                 return false;
             }
             p.request->run.parallel = n;
             return true;
         }},
        {QStringLiteral("--output"), QStringLiteral("-o"), QStringLiteral("FILE"),
         QStringLiteral("write the results (.txt .csv .xls, or a report: .json .xml .md; \"-\": standard output, with --format); repeatable"),
         [](Parsing &p, const QString &v, QString *) { p.request->outputs.append({v, QString()}); return true; }},
        {QStringLiteral("--format"), QString(), QStringLiteral("FORMAT"),
         QStringLiteral("txt, csv, xls, json, junit or markdown for every --output (default: by extension)"),
         [](Parsing &p, const QString &v, QString *) { p.request->format = v; return true; }},
        {QStringLiteral("--separator"), QString(), QStringLiteral("C"),
         QStringLiteral("the CSV separator (default: the locale's list separator)"),
         [](Parsing &p, const QString &v, QString *error) {
             // The size counts UTF-16 units, so a character outside the Basic Multilingual Plane
             // is two units and refused.
             if (v.size() != 1) {
                 *error = QStringLiteral("--separator takes one character, not '%1'").arg(v);
                 return false;
             }
             p.request->separator = v.at(0);
             return true;
         }},
        {QStringLiteral("--errors"), QString(), QStringLiteral("FILE"), QStringLiteral("write the error text"),
         [](Parsing &p, const QString &v, QString *) { p.request->errorsPath = v; return true; }},
        {QStringLiteral("--max-urls"), QString(), QStringLiteral("N"),
         QStringLiteral("admit no more than N rows (default 0: no limit); reaching it exits 1"),
         [](Parsing &p, const QString &v, QString *error) {
             bool ok = false;
             const qint64 n = v.toLongLong(&ok);
             // 0 is taken and, as the help says, means no limit.
             if (!ok || n < 0) {
                 *error = QStringLiteral("--max-urls takes a whole number, 0 or more, not '%1'").arg(v);
                 return false;
             }
             p.request->run.maxUrls = n;
             return true;
         }},
        {QStringLiteral("--no-retry"), QString(), QString(),
         QStringLiteral("do not ask again after a 429 or 503 that says when to (Retry-After up to 60 s)"),
         [](Parsing &p, const QString &, QString *) { p.request->run.options.retry = false; return true; }},
        {QStringLiteral("--quiet"), QStringLiteral("-q"), QString(), QStringLiteral("no progress line and no summary on standard error"),
         [](Parsing &p, const QString &, QString *) { p.request->quiet = true; return true; }},
        {QStringLiteral("--help"), QStringLiteral("-h"), QString(), QStringLiteral("show this text"),
         [](Parsing &p, const QString &, QString *) { p.request->showHelp = true; return true; }},
        {QStringLiteral("--version"), QStringLiteral("-V"), QString(), QStringLiteral("show the version"),
         [](Parsing &p, const QString &, QString *) { p.request->showVersion = true; return true; }},
    };
    return table;
}

const Option *findOption(const QString &name)
{
    for (const Option &option : options()) {
        // An option without a short name can be found only by its long one.
        if (name == option.longName || (!option.shortName.isEmpty() && name == option.shortName))
            return &option;
    }
    return nullptr;
}

// The limits of a URL list: it is read whole before the scan, so it must end, and fit.
constexpr qint64 kMaxListBytes = qint64(64) * 1024 * 1024;
constexpr qsizetype kMaxListLines = 100000;
constexpr qsizetype kMaxLineChars = 64 * 1024;

bool readInput(const QString &path, QIODevice *standardInput, const std::atomic<bool> *running, QStringList *lines,
               QString *error)
{
    QByteArray bytes;
    QString reason;
    BoundedInput::Result result;
    // "-" reads the device passed in; a null device means there is no standard input to read.
    if (path == u'-') {
        if (!standardInput) {
            *error = QStringLiteral("--input -: no standard input");
            return false;
        }
        // The running flag lets a signal end a read that is still waiting, which comes back as
        // Interrupted.
        result = BoundedInput::readDevice(*standardInput, kMaxListBytes, running, &bytes, &reason);
    } else {
        if (QFileInfo(path).isDir()) {
            *error = QStringLiteral("Cannot open file \"%1\". It is a folder.").arg(path);
            return false;
        }
        result = BoundedInput::readFile(path, kMaxListBytes, running, &bytes, &reason);
    }
    // The name used in messages: "standard input", or the path in quotes.
    const QString name = path == u'-' ? QStringLiteral("standard input") : QStringLiteral("\"%1\"").arg(path);
    switch (result) {
    case BoundedInput::Result::Read:
        break;
    case BoundedInput::Result::Failed:
        *error = path == u'-' ? QStringLiteral("--input -: %1").arg(reason) : QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
        return false;
    case BoundedInput::Result::TooLarge:
        *error = QStringLiteral("The URL list in %1 is larger than %2 MiB.").arg(name).arg(kMaxListBytes / (1024 * 1024));
        return false;
    case BoundedInput::Result::Interrupted:
        *error = QStringLiteral("Reading the URL list in %1 was interrupted.").arg(name);
        return false;
    }
    *lines = TextTools::splitLines(TextCodec::decode(bytes));
    // Lengths are checked before comments are removed, so an overlong comment line also fails; the
    // reported number counts from 1 over the lines as read.
    for (qsizetype i = 0; i < lines->size(); ++i) {
        if (lines->at(i).size() > kMaxLineChars) {
            *error = QStringLiteral("Line %1 of the URL list in %2 is longer than %3 KiB.").arg(i + 1).arg(name).arg(kMaxLineChars / 1024);
            return false;
        }
    }
    // Only lines whose first character is "#" go: "  # x" and blank lines stay.
    lines->removeIf([](const QString &line) { return line.startsWith(u'#'); }); // comment lines
    // Counted after comment lines are removed, so comments do not use up the line limit.
    if (lines->size() > kMaxListLines) {
        *error = QStringLiteral("The URL list in %1 has more than %2 lines.").arg(name).arg(kMaxListLines);
        return false;
    }
    return true;
}

} // namespace

QString usageText()
{
    QString text = QStringLiteral("Usage: orvanta-cli [OPTIONS] [--] [URL ...]\n"
                                  "Checks every link of the start URLs and prints each row's status, a TAB and its URL.\n\n");
    for (const Option &option : options()) {
        // Four spaces are as wide as "-o, ", so long names line up whether or not a short one
        // exists.
        QString names = option.shortName.isEmpty() ? QStringLiteral("    ") : option.shortName + QStringLiteral(", ");
        names += option.longName;
        if (!option.valueName.isEmpty())
            names += u' ' + option.valueName;
        // leftJustified pads to 28 but never cuts, so a longer names part pushes its help line to
        // the right.
        text += QStringLiteral("  ") + names.leftJustified(28) + u' ' + option.help + u'\n';
    }
    text += QStringLiteral("\nA word after \"--\" is a URL even when it starts with \"-\".\n"
                           "Exit status: 0 no errors, 1 at least one error recorded or the --max-urls limit reached,\n"
                           "2 usage error, an output file that could not be written, or scan ended by an error,\n"
                           "130 or 143 interrupted by SIGINT or SIGTERM (the output files are still written).\n");
    return text;
}

bool parse(const QStringList &arguments, QIODevice *standardInput, CliRequest *request, QString *error,
           const std::atomic<bool> *running)
{
    // the defaults are the option table's, where each says why it differs from the window's
    using namespace OptionTable;
    // Defaults are set before the loop so any option given overrides them.
    RunSettings &run = request->run;
    // DomainOnly is tested first and wins when both flags are set.
    run.scope = cliFlag(SettingsKeys::DomainOnly)      ? ScopeChoice::DomainNameOnly
                : cliFlag(SettingsKeys::SubDomainOnly) ? ScopeChoice::SubdomainNameOnly
                                                       : ScopeChoice::AllDomainNames;
    run.checkExternal = cliFlag(SettingsKeys::CheckExternalLinks);
    run.checkFragments = cliFlag(SettingsKeys::CheckFragments);
    run.detectLinks = cliFlag(SettingsKeys::DetectHyperlinks);
    run.recursive = cliFlag(SettingsKeys::Recursive);
    run.options.ignoreExtensions = cliDefault(SettingsKeys::IgnoreExtensions);
    run.options.connectionTimeout = cliNumber(SettingsKeys::ConnectionTimeout);
    run.options.responseTimeout = cliNumber(SettingsKeys::ResponseTimeout);
    run.options.requestTimeLimit = cliNumber(SettingsKeys::RequestTimeLimit);
    run.options.agent = cliDefault(SettingsKeys::Agent);
    run.options.acceptInvalidCerts = cliFlag(SettingsKeys::AcceptInvalidCerts);
    run.options.retry = cliFlag(SettingsKeys::PoliteRetries);
    run.options.proxy = cliDefault(SettingsKeys::Proxy);
    run.parallel = cliNumber(SettingsKeys::ParallelRequests);
    run.maxUrls = cliNumber(SettingsKeys::MaxURLs);
    // The CSV separator defaults to the system's list separator until --separator replaces it.
    request->separator = ListSeparator::system();

    Parsing parsing;
    parsing.request = request;
    QStringList urls;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // A word after "--", one not starting with "-", or a lone "-" is a URL.
        if (optionsEnded || !arg.startsWith(u'-') || arg == u'-') {
            urls.append(arg);
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg;
        QString value;
        bool hasValue = false;
        // "=" splits only long options: "--parallel=4" gives name "--parallel" and value "4",
        // while "-p=4" stays one name and is reported unknown.
        const qsizetype eq = arg.startsWith(QStringLiteral("--")) ? arg.indexOf(u'=') : -1;
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        const Option *option = findOption(name);
        if (!option) {
            *error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        // Without "=", the next word is the value even if it starts with "-": "--agent -x" sets
        // the agent to "-x".
        if (!option->valueName.isEmpty()) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    *error = QStringLiteral("%1 needs a value").arg(name);
                    return false;
                }
                value = arguments.at(++i);
            }
        } else if (hasValue) {
            *error = QStringLiteral("%1 takes no value").arg(name);
            return false;
        }
        // The first refused value ends parsing with the handler's message.
        if (!option->take(parsing, value, error))
            return false;
    }
    // Help and version return before the checks below, so "--help --format csv" succeeds with no
    // --output.
    if (request->showHelp || request->showVersion)
        return true;

    // Set from the switches alone, replacing the table's defaults above: detection is on unless
    // --no-detect, recursion only with -r and no --no-detect.
    run.detectLinks = !parsing.noDetect;
    run.recursive = parsing.recursive && !parsing.noDetect;
    // Joined with "\r\n", the same separator the start text uses below.
    run.ignoreUrlsText = parsing.masks.join(QStringLiteral("\r\n"));

    static const QStringList formats{QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xls"),
                                     QStringLiteral("json"), QStringLiteral("junit"), QStringLiteral("markdown")};
    for (CliRequest::Output &output : request->outputs) {
        // "-" becomes /dev/stdout, so the report goes to standard output.
        if (output.path == u'-')
            output.path = QStringLiteral("/dev/stdout"); // the report on standard output, in place of the status lines
        // --format, when given, applies to every output and overrides its extension.
        output.format = request->format;
        if (output.format.isEmpty()) {
            const QString suffix = QFileInfo(output.path).suffix().toLower();
            // The extension picks the format: "report.XML" gives "junit", "notes.md" gives
            // "markdown", "out.csv" gives "csv", and a path with no extension gives an empty
            // format, which the check below refuses.
            output.format = suffix == QStringLiteral("xml") ? QStringLiteral("junit")
                            : suffix == QStringLiteral("md") ? QStringLiteral("markdown")
                                                             : suffix;
        }
        if (!formats.contains(output.format)) {
            *error = QStringLiteral("--output: the format '%1' is not one of %2").arg(output.format, formats.join(QStringLiteral(", ")));
            return false;
        }
    }
    // --format with no --output is refused, as it would apply to nothing.
    if (request->outputs.isEmpty() && !request->format.isEmpty()) {
        *error = QStringLiteral("--format needs --output");
        return false;
    }

    // The list is read only after every other check has passed, so a usage error is reported
    // without reading it.
    if (!parsing.inputPath.isEmpty()) {
        QStringList lines;
        if (!readInput(parsing.inputPath, standardInput, running, &lines, error))
            return false;
        // List lines follow the URLs given on the command line.
        urls += lines;
    }
    // Joined with "\r\n", one start URL per line.
    run.startText = urls.join(QStringLiteral("\r\n"));
    return true;
}

} // namespace CliArguments
