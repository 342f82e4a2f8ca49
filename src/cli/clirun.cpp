/*
 * Runs the command-line program from its arguments to an exit status. It parses the request,
 * answers help and version at once, rejects a blank start text and checks that every output file
 * and the errors file can be written before any scan starts. A TCollector then walks the site,
 * handing rows to a CliHost while error entries gather in PendingErrors. Afterwards each output is
 * written from the host's rows and a Reports::Run built from the request and the clock, then the
 * errors file and the summary on the error stream. The stop flag is shared: the walk reads it, and
 * it is raised again before the files are written, so only a later stop request cuts them short.
 */
#include "cli/clirun.h"

#include "cli/cliarguments.h"
#include "cli/clihost.h"
#include "cli/reports.h"
#include "crawl/scan/collector.h"
#include "crawl/scan/pendingerrors.h"
#include "platform/error.h"
#include "crawl/scan/startrules.h"
#include "crawl/links/texttools.h"
#include "export/spreadsheet.h"
#include "export/textexport.h"
#include "export/xlsexport.h"
#include "platform/atomicfile.h"
#include "platform/folderprobe.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Exit statuses: 0 for a clean run; 1 when error entries were logged or the URL limit cut the walk
// short; 2 for a usage error, a scan that raised, or an output that could not be written.
constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

// Each carriage return becomes CR LF before the text is encoded as UTF-8 and written atomically,
// e.g. "a\rb" is written as "a\r\nb".
bool writeErrorsFile(const QString &path, const QString &text, QString *error)
{
    QString body = text;
    body.replace(u'\r', QStringLiteral("\r\n"));
    return AtomicFile::write(path, body.toUtf8(), error);
}

// One --output file in its format; false (with the reason on `err`) when it could not be written.
// A stop request while it is written stops it; the previous file stays.
bool writeOutput(const CliRequest::Output &output, QChar separator, const ResultRows &rows,
                 const Reports::Run &report, QTextStream &err, const std::atomic<bool> &writing)
{
    QString error;
    // A stop request that came before this output leaves it unwritten; the false return makes the
    // caller exit with status 2.
    if (!writing.load())
        return false;
    bool written = false;
    // Three paths: xls goes through XlsExport on the CSV lines, and its failure arrives as an
    // exception whose message becomes the reason; json, junit and markdown are streamed by Reports
    // into the device AtomicFile hands over; any other format is written as CSV lines with the
    // separator or as plain text lines.
    if (output.format == QStringLiteral("xls")) {
        try {
            const QString note = XlsExport::SaveAsXLS(TextExport::csvLines(rows, separator), separator, output.path, {}, &writing);
            // A note from the XLS export is printed, but the output still counts as written.
            if (!note.isEmpty())
                err << note << '\n';
            written = true;
        } catch (const OrvantaError &e) {
            error = e.message();
        }
    } else if (Reports::isReportFormat(output.format))
        written = AtomicFile::writeStream(
            output.path, [&](QIODevice &file) { return Reports::write(output.format, report, rows, file, &writing); }, &error);
    else
        written = TextExport::writeFile(output.path, output.format == QStringLiteral("csv") ? TextExport::csvLines(rows, separator)
                                                                                            : TextExport::txtLines(rows),
                                        &error, &writing);
    // The stop flag is tested before `written`, so an interrupted output reports only the
    // interruption, never the reason in `error`.
    if (!writing.load())
        err << QStringLiteral("Writing \"%1\" was interrupted; the previous file is kept.").arg(output.path) << '\n';
    else if (!written)
        err << error << '\n';
    return written;
}

} // namespace

namespace CliRun {

int run(const QStringList &arguments, CliStreams &streams, std::atomic<bool> &running)
{
    QTextStream &err = streams.err;
    CliRequest request;
    QString error;
    // Parsing may wait on standard input for --input; passing the stop flag lets a stop request
    // end that wait.
    if (!CliArguments::parse(arguments, streams.in, &request, &error, &running)) {
        err << "orvanta-cli: " << error << "\nTry 'orvanta-cli --help'.\n" << Qt::flush;
        return kExitUsage;
    }
    if (request.showHelp) {
        streams.out << CliArguments::usageText() << Qt::flush;
        return kExitClean;
    }
    if (request.showVersion) {
        streams.out << "orvanta-cli " << ORVANTA_VERSION << '\n' << Qt::flush;
        return kExitClean;
    }
    if (StartRules::isBlank(request.run.startText)) {
        err << StartRules::pleaseEnterUrlText() << '\n' << Qt::flush;
        return kExitUsage;
    }
    request.run.startText = StartRules::withHttpPrefix(request.run.startText);

    // a file that cannot be written is said before the scan, not after it
    QStringList targets{request.errorsPath};
    // An output path of /dev/stdout puts a report on standard output, so the status lines are
    // switched off further down rather than mixed into it.
    bool reportOnStandardOutput = false;
    for (const CliRequest::Output &output : std::as_const(request.outputs)) {
        targets.append(output.path);
        reportOnStandardOutput = reportOnStandardOutput || output.path == QLatin1String("/dev/stdout");
    }
    // An empty target (no --errors given) is skipped; the first path that cannot be written ends
    // the run with status 2 before any request goes out.
    for (const QString &target : std::as_const(targets)) {
        if (!target.isEmpty() && !AtomicFile::canWrite(target, &error)) {
            err << "orvanta-cli: " << error << '\n' << Qt::flush;
            return kExitUsage;
        }
    }

    // a page over 4 MiB waits in a temporary file while it is decoded
    const QString temporary = FolderProbe::temporaryFolder();
    // Only a warning: the scan still runs.
    if (const QString why = FolderProbe::whyNoFiles(temporary); !why.isEmpty())
        err << "orvanta-cli: warning: no file can be made in the temporary folder " << temporary << " (" << why
            << "); large pages wait in /tmp instead\n" << Qt::flush;

    PendingErrors errors;
    // The progress line is drawn on the error stream, and only when that stream is a terminal and
    // --quiet was not given.
    CliHost host(streams.out, streams.errIsTerminal && !request.quiet ? &err : nullptr, streams.colour);
    if (reportOnStandardOutput)
        host.printNoRows(); // standard output carries the report alone
    QElapsedTimer clock;
    clock.start();
    const QDateTime started = QDateTime::currentDateTime();
    bool failed = false;
    bool limitReached = false;
    QString failure;
    {
        // The collector lives only in this block, so it is gone before the files are written; the
        // limit flag is read from it before the block closes.
        TCollector collector(request.run, host, errors, running);
        try {
            collector.CollectNow();
        } catch (const OrvantaError &e) {
            failed = true;
            failure = e.message();
        }
        // After a scan that raised, the rows admission still holds are handed to the host and the
        // row being walked is printed, so the output shows how far the walk got.
        if (failed) {
            collector.admission().flushRows();
            host.finishOpenRow();
            host.flushOut();
        }
        limitReached = collector.admission().limitReached();
    }

    // a scan cut short by --max-urls is no complete check: it fails a CI step like a broken link
    int status = failed ? kExitUsage : (errors.entries() > 0 || limitReached ? kExitErrors : kExitClean);
    Reports::Run report;
    report.startUrls = TextTools::splitLines(request.run.startText);
    report.settings = request.run;
    report.started = started;
    report.ended = QDateTime::currentDateTime();
    report.rowsChecked = host.rowsChecked();
    report.errorEntries = errors.entries();
    // The stop flag is read here, before it is raised again for writing; read after that, it would
    // always be true.
    report.interrupted = !running.load();
    // the files are written even after a stop request; a stop request while they are written stops that
    running.store(true);
    // A failed output sets status 2 but the loop goes on, so one unwritable file does not keep the
    // others from being written.
    for (const CliRequest::Output &output : request.outputs) {
        if (!writeOutput(output, request.separator, host.rows(), report, err, running))
            status = kExitUsage;
    }
    if (!request.errorsPath.isEmpty() && !writeErrorsFile(request.errorsPath, errors.text(), &error)) {
        err << error << '\n';
        status = kExitUsage;
    }
    // Elapsed seconds are shown with two decimals, e.g. 1234 ms gives "1.23 s"; the limit line
    // uses the --max-urls value from the request.
    if (!request.quiet) {
        err << Reports::brokenByPage(host.rows());
        err << QStringLiteral("%1 rows, %2 checked, %3 error entries, %4 s\n")
                   .arg(host.rows().count())
                   .arg(host.rowsChecked())
                   .arg(errors.entries())
                   .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 2);
        if (limitReached)
            err << QStringLiteral("The limit of %1 URLs was reached: links beyond it were not checked.\n").arg(request.run.maxUrls);
    }
    // The failure message is printed even with --quiet, as the last line.
    if (failed)
        err << failure << '\n';
    err << Qt::flush;
    return status;
}

} // namespace CliRun
