#include "cli/cliarguments.h"

#include "crawl/startrules.h"
#include "crawl/texttools.h"
#include "platform/listseparator.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>

namespace CliArguments {

QString usageText()
{
    return QStringLiteral(
        "Usage: orvanta-cli [OPTIONS] [URL ...]\n"
        "Checks every link of the start URLs and prints each row's status, a TAB and its URL.\n"
        "\n"
        "  --input FILE               read more start URLs from FILE, one per line (\"-\": standard input)\n"
        "  --scope domain|host|all    Domain Name Only | Subdomain Name Only | All Domain Names (default: all)\n"
        "  --no-detect                do not follow the links of the start pages (nor any others)\n"
        "  --recursive                follow the links of every page found\n"
        "  --ignore-ext WORDS         ignored file extensions, separated by spaces\n"
        "  --ignore-url MASK          one ignore mask (* ? [set] [!set]); repeatable\n"
        "  --connect-timeout MS       connection time-out in milliseconds (default 5000; 0: no limit)\n"
        "  --response-timeout MS      time-out for each wait for data (default 5000; 0: no limit)\n"
        "  --agent TEXT               user agent; an empty TEXT sends no User-Agent header\n"
        "  --insecure                 accept invalid TLS certificates\n"
        "  --parallel N               requests at a time, 1 to 32 (default 8); results are the same\n"
        "  --output FILE              write the results list (.txt, .csv or .xls)\n"
        "  --format txt|csv|xls       the format of --output (default: from its extension)\n"
        "  --separator C              the CSV separator (default: the locale's list separator)\n"
        "  --errors FILE              write the error text\n"
        "  --help, --version\n"
        "\n"
        "Exit status: 0 no errors, 1 at least one error recorded, 2 usage error or scan ended by an error,\n"
        "130 or 143 interrupted by SIGINT or SIGTERM (the output files are still written).\n");
}

namespace {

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

bool readInput(const QString &path, QIODevice *standardInput, QStringList *lines, QString *error)
{
    QByteArray bytes;
    if (path == u'-') {
        if (!standardInput) {
            *error = QStringLiteral("--input -: no standard input");
            return false;
        }
        bytes = standardInput->readAll();
    } else {
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(path, QFileInfo(path).isDir() ? QStringLiteral("It is a folder.") : file.errorString());
            return false;
        }
        bytes = file.readAll();
    }
    *lines = TextTools::splitLines(TextCodec::decode(bytes));
    return true;
}

} // namespace

bool parse(const QStringList &arguments, QIODevice *standardInput, CliRequest *request, QString *error)
{
    RunSettings &run = request->run;
    run.scope = ScopeChoice::AllDomainNames;
    run.detectLinks = true;
    run.recursive = false;
    run.options.IgnoreExtensions = ScanDefaults::ignoreExtensions();
    run.options.ConnectionTimeout = ScanDefaults::kTimeoutMs;
    run.options.ResponseTimeout = ScanDefaults::kTimeoutMs;
    run.options.Agent = ScanDefaults::firstAgent();
    run.parallel = 8;
    request->separator = ListSeparator::system();

    QStringList urls;
    QStringList masks;
    QString inputPath;
    bool noDetect = false;
    bool recursive = false;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        if (optionsEnded || !arg.startsWith(QStringLiteral("--")) || arg == QStringLiteral("--")) {
            if (arg == QStringLiteral("--") && !optionsEnded)
                optionsEnded = true;
            else
                urls.append(arg);
            continue;
        }
        QString name = arg;
        QString value;
        bool hasValue = false;
        const qsizetype eq = arg.indexOf(u'=');
        if (eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        static const QStringList valued{
            QStringLiteral("--input"), QStringLiteral("--scope"), QStringLiteral("--ignore-ext"),
            QStringLiteral("--ignore-url"), QStringLiteral("--connect-timeout"), QStringLiteral("--response-timeout"),
            QStringLiteral("--agent"), QStringLiteral("--output"), QStringLiteral("--format"),
            QStringLiteral("--separator"), QStringLiteral("--errors"), QStringLiteral("--parallel")};
        if (valued.contains(name)) {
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

        if (name == QStringLiteral("--help")) {
            request->showHelp = true;
        } else if (name == QStringLiteral("--version")) {
            request->showVersion = true;
        } else if (name == QStringLiteral("--no-detect")) {
            noDetect = true;
        } else if (name == QStringLiteral("--recursive")) {
            recursive = true;
        } else if (name == QStringLiteral("--insecure")) {
            run.options.AcceptInvalidCerts = true;
        } else if (name == QStringLiteral("--input")) {
            inputPath = value;
        } else if (name == QStringLiteral("--scope")) {
            if (value == QStringLiteral("domain"))
                run.scope = ScopeChoice::DomainNameOnly;
            else if (value == QStringLiteral("host"))
                run.scope = ScopeChoice::SubdomainNameOnly;
            else if (value == QStringLiteral("all"))
                run.scope = ScopeChoice::AllDomainNames;
            else {
                *error = QStringLiteral("--scope takes domain, host or all, not '%1'").arg(value);
                return false;
            }
        } else if (name == QStringLiteral("--ignore-ext")) {
            run.options.IgnoreExtensions = TextTools::trimControl(value);
        } else if (name == QStringLiteral("--ignore-url")) {
            masks.append(value);
        } else if (name == QStringLiteral("--connect-timeout")) {
            if (!takeTimeout(name, value, &run.options.ConnectionTimeout, error))
                return false;
        } else if (name == QStringLiteral("--response-timeout")) {
            if (!takeTimeout(name, value, &run.options.ResponseTimeout, error))
                return false;
        } else if (name == QStringLiteral("--agent")) {
            run.options.Agent = value;
        } else if (name == QStringLiteral("--output")) {
            request->outputPath = value;
        } else if (name == QStringLiteral("--format")) {
            request->format = value;
        } else if (name == QStringLiteral("--separator")) {
            if (value.size() != 1) {
                *error = QStringLiteral("--separator takes one character, not '%1'").arg(value);
                return false;
            }
            request->separator = value.at(0);
        } else if (name == QStringLiteral("--parallel")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > 32) {
                *error = QStringLiteral("--parallel takes a whole number from 1 to 32, not '%1'").arg(value);
                return false;
            }
            run.parallel = n;
        } else if (name == QStringLiteral("--errors")) {
            request->errorsPath = value;
        } else {
            *error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
    }
    if (request->showHelp || request->showVersion)
        return true;

    run.detectLinks = !noDetect;
    run.recursive = recursive && !noDetect;
    run.ignoreUrlsText = masks.join(QStringLiteral("\r\n"));

    if (!request->outputPath.isEmpty()) {
        if (request->format.isEmpty())
            request->format = QFileInfo(request->outputPath).suffix().toLower();
        if (request->format != QStringLiteral("txt") && request->format != QStringLiteral("csv")
            && request->format != QStringLiteral("xls")) {
            *error = QStringLiteral("--output: the format '%1' is not one of txt, csv, xls").arg(request->format);
            return false;
        }
    } else if (!request->format.isEmpty()) {
        *error = QStringLiteral("--format needs --output");
        return false;
    }

    if (!inputPath.isEmpty()) {
        QStringList lines;
        if (!readInput(inputPath, standardInput, &lines, error))
            return false;
        urls += lines;
    }
    run.startText = urls.join(QStringLiteral("\r\n"));
    return true;
}

} // namespace CliArguments
