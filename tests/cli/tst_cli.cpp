/*
 * Runs the command-line front end in two ways against one loopback TestServer. Most tests call
 * CliRun::run in-process, with string-backed streams and a stop flag. Signals, pipes, FIFOs and
 * standard input use the real binary started through QProcess. The tests check exit statuses, the
 * rows on standard output, the grouped summary on standard error, and the output files. Those
 * files are txt, csv, xls, JSON, JUnit and Markdown, and all tests write them into one shared
 * temporary folder under distinct names. The last test calls the exporters directly and checks
 * that a write which does not complete leaves the earlier file in place.
 */
#include "cli/clirun.h"
#include "cli/reports.h"
#include "export/textexport.h"
#include "export/xlsexport.h"
#include "platform/error.h"
#include "platform/atomicfile.h"
#include "support/testserver.h"

#include <QBuffer>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QDateTime>
#include <QXmlStreamReader>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QUrl>
#include <csignal>
#include <sys/types.h>
#include <QTextStream>

namespace {
// What one in-process run produced: the exit status returned by CliRun::run and all text written
// to standard output and standard error.
struct CliResult
{
    int status = -1;
    QString out;
    QString err;
};

// The input bytes become standard input through a read-only QBuffer. stopFirst clears the running
// flag before the run starts, so the scan is stopped from its first step. colour asks for the
// ANSI-coloured status column.
CliResult runCli(const QStringList &args, const QByteArray &input = QByteArray(), bool stopFirst = false, bool colour = false)
{
    CliResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    CliStreams streams{out, err, &in, false, colour};
    std::atomic<bool> running{!stopFirst};
    r.status = CliRun::run(args, streams, running);
    return r;
}

// Yields "<missing>" when the file cannot be opened, so a file that was never written differs from
// an empty one in the comparisons.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Both members are shared by every slot. The server starts with the object, and initTestCase only
// checks that it runs.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void cleanScan();
    void unusableTemporaryFolderIsSaid();
    void shortOptionsAndDoubleDash();
    void quietColourAndComments();
    void reports();
    void scanWithErrorsWritesFiles();
    void invalidMaskEndsWithStatus2();
    void xlsOutput();
    void startRulesAndInput();
    void stoppedScanStillWritesOutput();
    void realBinaryStopsOnSignal_data();
    void realBinaryStopsOnSignal();
    void realBinaryOutlivesAClosedOutput();
    void staysInTheStartDomainAndChecksWhatLeavesIt();
    void reportsOnStandardOutputAndIntoAFifo();
    void jsonOkAgreesWithTheErrorsFile();
    void aStopWhileWritingKeepsThePreviousFile();
    void urlListsOutOfBounds_data();
    void urlListsOutOfBounds();
    void urlListThatNeverComesEndsOnASignal_data();
    void urlListThatNeverComesEndsOnASignal();

private:
    // The paths used here (/site/..., /status/N, /trickle, /stall-head, /outbound and others) give
    // the pages, links and failures the tests expect.
    TestServer m_server;
    // Each test picks its own file names, and rows of data-driven tests add the signal number, so
    // outputs never overwrite each other.
    QTemporaryDir m_dir;
};

void TestCli::initTestCase()
{
    // Stops the whole run at once if the server is down, since every scan below depends on it.
    QVERIFY2(m_server.isRunning(), "the loopback test server did not start");
    QVERIFY(m_dir.isValid());
}

// Each row is a command line that must be refused, plus a fragment that standard error must
// contain.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad time-out") << QStringList{QStringLiteral("--connect-timeout"), QStringLiteral("abc"), QStringLiteral("x")}
                                  << QStringLiteral("'abc' is not a valid integer value");
    // 4294967296 is 2 to the 32nd, one past the largest 32-bit unsigned value, so it is refused as
    // not an integer at all.
    QTest::newRow("time-out beyond 32 bits") << QStringList{QStringLiteral("--response-timeout=4294967296"), QStringLiteral("x")}
                                             << QStringLiteral("'4294967296' is not a valid integer value");
    QTest::newRow("unknown scope") << QStringList{QStringLiteral("--scope"), QStringLiteral("world"), QStringLiteral("x")}
                                   << QStringLiteral("--scope takes domain, host or all");
    QTest::newRow("unknown format") << QStringList{QStringLiteral("--output"), QStringLiteral("r.pdf"), QStringLiteral("x")}
                                    << QStringLiteral("not one of txt, csv, xls");
    QTest::newRow("long separator") << QStringList{QStringLiteral("--separator"), QStringLiteral(";;"), QStringLiteral("x")}
                                    << QStringLiteral("--separator takes one character");
    QTest::newRow("parallel out of range") << QStringList{QStringLiteral("--parallel"), QStringLiteral("33"), QStringLiteral("x")}
                                           << QStringLiteral("--parallel takes a whole number from 1 to 32");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("unknown option --bogus");
    QTest::newRow("missing value") << QStringList{QStringLiteral("--agent")} << QStringLiteral("--agent needs a value");
    QTest::newRow("missing input file") << QStringList{QStringLiteral("--input"), QStringLiteral("/nonexistent/urls.txt")}
                                        << QStringLiteral("Cannot open file");
    QTest::newRow("input is a folder") << QStringList{QStringLiteral("--input"), QStringLiteral("/tmp")} << QStringLiteral("It is a folder.");
    QTest::newRow("blank URL list") << QStringList{QStringLiteral(" "), QStringLiteral("\t")} << QStringLiteral("Please enter URL!");
    QTest::newRow("no URL at all") << QStringList{} << QStringLiteral("Please enter URL!");
    // A word starting with a dash is always taken as an option, even with a valid URL after it.
    QTest::newRow("a word with a dash is no URL") << QStringList{QStringLiteral("-x"), QStringLiteral("http://127.0.0.1:1/")}
                                                 << QStringLiteral("unknown option -x");
    QTest::newRow("short option needs its value") << QStringList{QStringLiteral("-o")} << QStringLiteral("-o needs a value");
    QTest::newRow("proxy without an address") << QStringList{QStringLiteral("--proxy"), QStringLiteral("none"), QStringLiteral("x")}
                                              << QStringLiteral("--proxy takes the proxy's URL (--no-proxy: none)");
    // The URL points at port 1, yet the run ends with the file error and status 2, so the output
    // path is checked before anything is fetched.
    QTest::newRow("output into a missing folder, before any request")
        << QStringList{QStringLiteral("-o"), QStringLiteral("/nonexistent-dir/r.csv"), QStringLiteral("http://127.0.0.1:1/")}
        << QStringLiteral("Cannot create file \"/nonexistent-dir/r.csv\". The folder \"/nonexistent-dir\" does not exist.");
    QTest::newRow("errors file onto a folder") << QStringList{QStringLiteral("--errors"), QStringLiteral("/tmp"), QStringLiteral("http://127.0.0.1:1/")}
                                               << QStringLiteral("Cannot create file \"/tmp\". It is a folder.");
    // A short option takes its value only from the next word, so "-p=3" is an unknown option.
    QTest::newRow("short option takes no = value") << QStringList{QStringLiteral("-p=3"), QStringLiteral("x")}
                                                   << QStringLiteral("unknown option -p=3");
}

// Every usage error exits with 2 and leaves standard output empty. The message is matched by
// containment, so a program-name prefix does not matter.
void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliResult r = runCli(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// One reachable page gives status 0 and one row of "status line, tab, URL". Standard error opens
// with the row, checked and error counts.
void TestCli::cleanScan()
{
    const QString url = m_server.url(QStringLiteral("/site/e.html"));
    const CliResult r = runCli({url});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("HTTP/1.1 200 OK\t") + url + u'\n');
    QVERIFY2(r.err.startsWith(QStringLiteral("1 rows, 1 checked, 0 error entries, ")), qPrintable(r.err));
}

// TMPDIR is pointed at a folder that does not exist, and the CLI must warn and carry on.
void TestCli::unusableTemporaryFolderIsSaid()
{
    // a missing TMPDIR is said once, with the system's reason, and the scan goes on
    const QByteArray saved = qgetenv("TMPDIR");
    const QString missing = m_dir.filePath(QStringLiteral("no-such-folder"));
    qputenv("TMPDIR", QFile::encodeName(missing));
    const QString url = m_server.url(QStringLiteral("/site/e.html"));
    const CliResult r = runCli({url});
    // Restored before any check, because a failed QCOMPARE returns from the slot and would leave
    // TMPDIR broken for later tests. A null saved value means it was unset.
    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("HTTP/1.1 200 OK\t") + url + u'\n');
    // The warning comes first on standard error with the system's reason, and the usual summary
    // follows right after it.
    QVERIFY2(r.err.startsWith(QStringLiteral("orvanta-cli: warning: no file can be made in the temporary folder ") + missing
                              + QStringLiteral(" (No such file or directory); large pages wait in /tmp instead\n1 rows, ")),
             qPrintable(r.err));
}

void TestCli::shortOptionsAndDoubleDash()
{
    // -r, -p and -o are --recursive, --parallel and --output; after "--" every word is a URL
    const QString txt = m_dir.filePath(QStringLiteral("short.txt"));
    const QString url = m_server.url(QStringLiteral("/site/e.html"));
    const CliResult r = runCli({QStringLiteral("-r"), QStringLiteral("-p"), QStringLiteral("1"), QStringLiteral("-o"), txt,
                                QStringLiteral("--"), url});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("HTTP/1.1 200 OK\t") + url + u'\n');
    // The text file starts with a UTF-8 byte-order mark and holds only the URL, ended by CRLF. The
    // status appears only on standard output.
    QCOMPARE(readAll(txt), QByteArray("\xEF\xBB\xBF") + url.toUtf8() + "\r\n");
    // -h prints usage on standard output and exits 0.
    const CliResult help = runCli({QStringLiteral("-h")});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains(QStringLiteral("-o, --output FILE")));
}

void TestCli::quietColourAndComments()
{
    const QString ok = m_server.url(QStringLiteral("/site/e.html"));
    const QString missing = m_server.url(QStringLiteral("/status/404"));
    // a scan cut short by --max-urls exits 1 and says so
    const CliResult limited = runCli({QStringLiteral("-r"), QStringLiteral("--max-urls"), QStringLiteral("2"),
                                      m_server.url(QStringLiteral("/site/index.html"))});
    // With --max-urls 2, exactly two rows are printed and the status is 1, even though neither row
    // failed.
    QCOMPARE(limited.status, 1);
    QCOMPARE(limited.out.count(u'\n'), 2);
    QVERIFY2(limited.err.contains(QStringLiteral("The limit of 2 URLs was reached")), qPrintable(limited.err));
    // "#" lines of --input are comments; -q leaves standard error empty
    const CliResult quiet = runCli({QStringLiteral("-q"), QStringLiteral("--input"), QStringLiteral("-")},
                                   (QStringLiteral("# the site\n") + ok + QStringLiteral("\n#") + missing + u'\n').toUtf8());
    QCOMPARE(quiet.status, 0);
    QCOMPARE(quiet.out, QStringLiteral("HTTP/1.1 200 OK\t") + ok + u'\n');
    QCOMPARE(quiet.err, QString());
    // in colour: 2xx green, failures red
    const CliResult coloured = runCli({ok, missing}, QByteArray(), false, true);
    // ESC[32m and ESC[31m colour only the status text, and ESC[0m resets before the tab, so the
    // URL stays plain.
    QCOMPARE(coloured.out, QStringLiteral("\x1b[32mHTTP/1.1 200 OK\x1b[0m\t") + ok + QStringLiteral("\n\x1b[31mHTTP/1.1 404 Not Found\x1b[0m\t")
                               + missing + u'\n');
}

void TestCli::reports()
{
    // one scan, several outputs: a JSON document, a JUnit file and a Markdown summary
    const QString json = m_dir.filePath(QStringLiteral("report.json"));
    const QString junit = m_dir.filePath(QStringLiteral("report.xml"));
    const QString md = m_dir.filePath(QStringLiteral("report.md"));
    const QString start = m_server.url(QStringLiteral("/site/b.html"));
    const QString d = m_server.url(QStringLiteral("/site/d.html"));
    const QString refused = QStringLiteral("http://127.0.0.1:1/");
    // Three outputs are given, one in the "--output=FILE" form. The start URLs are b.html and a
    // refused address on port 1.
    const CliResult r = runCli({QStringLiteral("-r"), QStringLiteral("-o"), json, QStringLiteral("-o"), junit,
                                QStringLiteral("--output=") + md, start, refused});
    // Status 1 because the refused address and d.html, found on b.html, both fail.
    QCOMPARE(r.status, 1);

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(readAll(json), &parseError);
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    const QJsonObject run = doc.object();
    QCOMPARE(run.value(QStringLiteral("startUrls")).toArray().size(), 2);
    QCOMPARE(run.value(QStringLiteral("options")).toObject().value(QStringLiteral("recursive")).toBool(), true);
    // Three rows: b.html, the refused start URL, and d.html. Both start URLs come before the link
    // found on the page, which is why row 1 is the refused one and row 2 is d.html.
    QCOMPARE(run.value(QStringLiteral("rows")).toInt(), 3);
    QCOMPARE(run.value(QStringLiteral("broken")).toInt(), 2);
    QCOMPARE(run.value(QStringLiteral("interrupted")).toBool(), false);
    QVERIFY(QDateTime::fromString(run.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs).isValid());
    const QJsonArray rows = run.value(QStringLiteral("results")).toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonObject first = rows.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("url")).toString(), start);
    QCOMPARE(first.value(QStringLiteral("status")).toString(), QStringLiteral("HTTP/1.1 200 OK"));
    QCOMPARE(first.value(QStringLiteral("code")).toInt(), 200);
    QCOMPARE(first.value(QStringLiteral("ok")).toBool(), true);
    // A start URL was not found on any page, so foundOn is null rather than an empty string.
    QVERIFY(first.value(QStringLiteral("foundOn")).isNull());
    const QJsonObject gone = rows.at(2).toObject();
    QCOMPARE(gone.value(QStringLiteral("url")).toString(), d);
    QCOMPARE(gone.value(QStringLiteral("code")).toInt(), 404);
    QCOMPARE(gone.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(gone.value(QStringLiteral("error")).toString(), QStringLiteral("HTTP/1.1 404 Not Found"));
    QCOMPARE(gone.value(QStringLiteral("foundOn")).toString(), start);
    const QJsonObject unreachable = rows.at(1).toObject();
    // A refused connection has no HTTP status, so code is null while error still holds the failure
    // text.
    QVERIFY(unreachable.value(QStringLiteral("code")).isNull());
    QVERIFY(!unreachable.value(QStringLiteral("error")).toString().isEmpty());

    // Counts start elements only. Two failures match the two broken rows, and three cases match
    // the three rows.
    QXmlStreamReader xml(readAll(junit));
    int suites = 0, cases = 0, failures = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        suites += xml.name() == QStringLiteral("testsuite") ? 1 : 0;
        cases += xml.name() == QStringLiteral("testcase") ? 1 : 0;
        failures += xml.name() == QStringLiteral("failure") ? 1 : 0;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(suites, 2); // the start URLs, and the page b.html
    QCOMPARE(cases, 3);
    QCOMPARE(failures, 2);

    const QString summary = QString::fromUtf8(readAll(md));
    // The Markdown summary has a table row with the page, the broken URL and its status line.
    QVERIFY2(summary.contains(QStringLiteral("| %1 | %2 | HTTP/1.1 404 Not Found |").arg(start, d)), qPrintable(summary));
}

void TestCli::scanWithErrorsWritesFiles()
{
    const QString csv = m_dir.filePath(QStringLiteral("r.csv"));
    const QString errorsFile = m_dir.filePath(QStringLiteral("errors.txt"));
    const QString start = m_server.url(QStringLiteral("/site/b.html"));
    const QString d = m_server.url(QStringLiteral("/site/d.html"));
    // --scope all and ";" as separator. The mailto address itself contains ";", and the start URLs
    // are b.html, the mailto link and /status/500.
    const CliResult r = runCli({QStringLiteral("--recursive"), QStringLiteral("--scope"), QStringLiteral("all"),
                                QStringLiteral("--separator"), QStringLiteral(";"),
                                QStringLiteral("--output"), csv, QStringLiteral("--errors"), errorsFile,
                                start, QStringLiteral("mailto:a;b@example.com"), m_server.url(QStringLiteral("/status/500"))});
    QCOMPARE(r.status, 1);
    // The mailto row is quoted because it holds the separator and gets the EMAIL status. d.html
    // comes last, since it was found on b.html.
    const QString expected = QStringLiteral("%1;HTTP/1.1 200 OK\r\n\"mailto:a;b@example.com\";EMAIL\r\n"
                                            "%2;HTTP/1.1 500 Internal Server Error\r\n%3;HTTP/1.1 404 Not Found\r\n")
                                 .arg(start, m_server.url(QStringLiteral("/status/500")), d);
    QCOMPARE(readAll(csv), QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    // The errors file has one "[URL] status" line per broken row, joined by CRLF with no break
    // after the last. The EMAIL row is not listed.
    QCOMPARE(QString::fromUtf8(readAll(errorsFile)),
             QStringLiteral("[%1] HTTP/1.1 500 Internal Server Error\r\n[%2] HTTP/1.1 404 Not Found")
                 .arg(m_server.url(QStringLiteral("/status/500")), d));
    // standard error: the broken rows grouped by the page they were found on, then the summary
    const QString grouped = QStringLiteral("Start URLs:\n  %1  HTTP/1.1 500 Internal Server Error\nOn %2:\n  %3  HTTP/1.1 404 Not Found\n")
                                .arg(m_server.url(QStringLiteral("/status/500")), start, d);
    // Four rows but only two error entries: the EMAIL row counts as checked, not as broken.
    QVERIFY2(r.err.startsWith(grouped + QStringLiteral("4 rows, 4 checked, 2 error entries, ")), qPrintable(r.err));
}

void TestCli::invalidMaskEndsWithStatus2()
{
    const QString txt = m_dir.filePath(QStringLiteral("mask.txt"));
    const CliResult r = runCli({QStringLiteral("--ignore-url"), QStringLiteral("[a-"), QStringLiteral("--output"), txt,
                                m_server.url(QStringLiteral("/site/e.html"))});
    QCOMPARE(r.status, 2);
    // The mask "[a-" is refused with status 2 and the position 4.
    QVERIFY2(r.err.contains(QStringLiteral("'[a-' is an invalid mask at (4)")), qPrintable(r.err));
    // The output file still exists holding only the byte-order mark, so it was opened before the
    // mask was rejected.
    QCOMPARE(readAll(txt), QByteArray("\xEF\xBB\xBF"));
}

void TestCli::xlsOutput()
{
    const QString xls = m_dir.filePath(QStringLiteral("r.xls"));
    const QString url = m_server.url(QStringLiteral("/site/e.html"));
    const CliResult r = runCli({QStringLiteral("--output"), xls, url});
    QCOMPARE(r.status, 0);
    QProcess reader;
    // A fixture script reads the workbook and prints its sheets as JSON. Expected is one sheet,
    // "Sheet1", with one row: the URL and its status.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVANTA_FIXTURES "/readxls.py"), xls});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             QStringLiteral("[{\"name\": \"Sheet1\", \"rows\": [[\"%1\", \"HTTP/1.1 200 OK\"]]}]").arg(url));
}

void TestCli::startRulesAndInput()
{
    // the first line lacks "http", so the whole text gains the prefix; the input's lines follow the
    // arguments and are decoded like a loaded URL list (here UTF-16 with a byte-order mark)
    const QString bare = m_server.url(QStringLiteral("/site/e.html")).mid(7);
    const QString second = m_server.url(QStringLiteral("/site/c.html"));
    // FF FE is the byte-order mark for little-endian UTF-16. The blank lines and the blanks around
    // the second URL must be dropped while the list is read.
    QByteArray input("\xFF\xFE");
    const QString lines = QStringLiteral("\r\n  ") + second + QStringLiteral("  \r\n\r\n");
    input += QByteArray(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2);
    const CliResult r = runCli({QStringLiteral("--no-detect"), bare, QStringLiteral("--input"), QStringLiteral("-")}, input);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("HTTP/1.1 200 OK\thttp://") + bare + QStringLiteral("\nHTTP/1.1 200 OK\t") + second + u'\n');
}

void TestCli::stoppedScanStillWritesOutput()
{
    const QString txt = m_dir.filePath(QStringLiteral("stopped.txt"));
    const QString url = m_server.url(QStringLiteral("/site/e.html"));
    // The running flag is cleared before the scan, so nothing is fetched or printed and the status
    // is 0. The output file still lists the URL.
    const CliResult r = runCli({QStringLiteral("--output"), txt, url}, QByteArray(), true);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QString());
    QCOMPARE(readAll(txt), QByteArray("\xEF\xBB\xBF") + url.toUtf8() + "\r\n");
}

void TestCli::realBinaryStopsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("path");
    // The statuses are 128 plus the signal number: 143 for SIGTERM (15) and 130 for SIGINT (2).
    QTest::newRow("SIGTERM during a body that trickles") << int(SIGTERM) << 143 << QStringLiteral("/trickle?s=30");
    QTest::newRow("SIGINT during stalled headers") << int(SIGINT) << 130 << QStringLiteral("/stall-head?s=30");
}

void TestCli::realBinaryStopsOnSignal()
{
    // the first row stalls or trickles for 30 s with no time-out of our own: the signal reaches the
    // transfer, which is cancelled a second later; that row shows nothing, the files are written, the
    // exit status says the scan was interrupted
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QString, path);
    const QString txt = m_dir.filePath(QStringLiteral("signal%1.txt").arg(signal));
    const QString errorsFile = m_dir.filePath(QStringLiteral("signal%1-errors.txt").arg(signal));
    const QString stall = m_server.url(path);
    const QString next = m_server.url(QStringLiteral("/site/e.html"));
    QProcess cli;
    // --parallel 1 keeps the second URL queued behind the stalled one. ORVANTA_CLI names the built
    // binary.
    cli.start(QStringLiteral(ORVANTA_CLI), {QStringLiteral("--response-timeout"), QStringLiteral("0"),
                                            QStringLiteral("--parallel"), QStringLiteral("1"),
                                            QStringLiteral("--output"), txt, QStringLiteral("--errors"), errorsFile,
                                            stall, next});
    QVERIFY(cli.waitForStarted(5000));
    QTest::qWait(1000); // the first row is being fetched
    ::kill(pid_t(cli.processId()), signal);
    // A 10-second bound, far less than the 30 seconds the server would stall, so only the signal
    // can end the run in time.
    QVERIFY2(cli.waitForFinished(10000), "the stop request did not reach the stalled transfer");
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), status);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), QString());
    // Both URLs are in the text file even though the scan stopped on the first, and the
    // interrupted row records nothing.
    QCOMPARE(readAll(txt), QByteArray("\xEF\xBB\xBF") + stall.toUtf8() + "\r\n" + next.toUtf8() + "\r\n");
    QVERIFY(QFile::exists(errorsFile)); // written, and empty: the stopped row recorded nothing
    QCOMPARE(readAll(errorsFile), QByteArray());
}

void TestCli::realBinaryOutlivesAClosedOutput()
{
    // standard output read by a reader that is gone before the first line (`| head -c 0`): writing
    // fails instead of ending the program (141, no file), the scan goes on and its file is written
    const QString txt = m_dir.filePath(QStringLiteral("closed-output.txt"));
    const QString first = m_server.url(QStringLiteral("/slow-body"));
    const QString next = m_server.url(QStringLiteral("/site/e.html"));
    QProcess shell;
    // bash runs ORVANTA_CLI, passed as $0, with the remaining words as its arguments. head -c 0
    // reads nothing and exits, so later writes to the pipe fail. pipefail makes the shell's status
    // that of the CLI, which is how 141 from SIGPIPE would show.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                                         QStringLiteral("\"$0\" \"$@\" | head -c 0"), QStringLiteral(ORVANTA_CLI),
                                         QStringLiteral("-q"), QStringLiteral("--parallel"), QStringLiteral("1"),
                                         QStringLiteral("--output"), txt, first, next});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(shell.exitCode(), 0); // the exit status of orvanta-cli: no errors
    QCOMPARE(readAll(txt), QByteArray("\xEF\xBB\xBF") + first.toUtf8() + "\r\n" + next.toUtf8() + "\r\n");
}

void TestCli::staysInTheStartDomainAndChecksWhatLeavesIt()
{
    // without --scope a recursive run stays in the start domain and checks each outside link once
    const QString port = QString::number(QUrl(m_server.url(QStringLiteral("/"))).port());
    const QString start = m_server.url(QStringLiteral("/outbound?t=cli&port=") + port);
    const QString json = m_dir.filePath(QStringLiteral("outbound.json"));
    const CliResult r = runCli({QStringLiteral("-r"), QStringLiteral("-o"), json, start});
    QCOMPARE(r.status, 1);
    const QJsonObject run = QJsonDocument::fromJson(readAll(json)).object();
    QStringList external;
    QStringList inside;
    // Rows are split by their "external" flag, keeping the order in which they appear.
    for (const QJsonValue &row : run.value(QStringLiteral("results")).toArray()) {
        const QJsonObject o = row.toObject();
        (o.value(QStringLiteral("external")).toBool() ? external : inside).append(o.value(QStringLiteral("url")).toString());
    }
    // Five outside links, each checked once, including a refused address on port 1. Inside are the
    // start page and the two same-domain pages it links to, in that order.
    QCOMPARE(external.size(), 5);
    QVERIFY(external.contains(QStringLiteral("http://localhost:1/refused")));
    QCOMPARE(inside, (QStringList{start, m_server.url(QStringLiteral("/site/c.html")), m_server.url(QStringLiteral("/site/e.html"))}));
    // Three broken rows, all external, because the inner run below ends with status 0.
    QCOMPARE(run.value(QStringLiteral("broken")).toInt(), 3);
    QVERIFY(run.value(QStringLiteral("options")).toObject().value(QStringLiteral("checkExternal")).toBool());
    // Broken rows are grouped under the page where they were found, and here every one was found
    // on the start page.
    QVERIFY2(r.err.startsWith(QStringLiteral("On ") + start + QStringLiteral(":\n")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("\n  http://localhost:1/refused  Failed to connect")), qPrintable(r.err));

    // --no-external leaves them out; --scope all is there for those who mean it
    const CliResult inner = runCli({QStringLiteral("-r"), QStringLiteral("--no-external"), start});
    QCOMPARE(inner.status, 0);
    QCOMPARE(inner.out.count(u'\n'), 3);
    const QString help = runCli({QStringLiteral("--help")}).out;
    QVERIFY(help.contains(QStringLiteral("(default: domain)")));
    QVERIFY(help.contains(QStringLiteral("their fragments are not checked")));
}

void TestCli::reportsOnStandardOutputAndIntoAFifo()
{
    // "-o -" puts the report alone on standard output
    const QString page = m_server.url(QStringLiteral("/site/e.html"));
    QProcess cli;
    // "-o -" with --format json puts the report alone on standard output, and -q keeps other text
    // off the terminal, so all of standard output parses as one JSON object.
    cli.start(QStringLiteral(ORVANTA_CLI), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--format"),
                                            QStringLiteral("json"), page});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);
    const QJsonObject report = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    QCOMPARE(report.value(QStringLiteral("results")).toArray().first().toObject().value(QStringLiteral("url")).toString(), page);

    // a FIFO is written in place and stays a FIFO
    const QString fifo = m_dir.filePath(QStringLiteral("rows.fifo"));
    // cat opens the FIFO for reading first, since opening a FIFO for writing blocks until a reader
    // is present.
    QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {fifo}) == 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    const CliResult r = runCli({QStringLiteral("-q"), QStringLiteral("-o"), fifo, QStringLiteral("--format"), QStringLiteral("txt"), page});
    QCOMPARE(r.status, 0);
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("\xEF\xBB\xBF") + page.toUtf8() + "\r\n");
    // The path still exists and is not a regular file, so the FIFO was written in place rather
    // than replaced.
    QVERIFY(QFileInfo(fifo).isFile() == false && QFileInfo(fifo).exists());
}

void TestCli::urlListsOutOfBounds_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("message");
    QTest::newRow("a line over 64 KiB") << (QByteArray("http://a.test/\nhttp://b.test/") + QByteArray(70000, 'x') + '\n')
                                        << QStringLiteral("Line 2 of the URL list in \"LIST\" is longer than 64 KiB.");
    QByteArray many;
    // n runs from 0 to 100000 inclusive, giving 100001 lines: one over the limit.
    for (int n = 0; n <= 100000; ++n)
        many += "http://h.test/" + QByteArray::number(n) + '\n';
    QTest::newRow("over 100 000 lines") << many << QStringLiteral("The URL list in \"LIST\" has more than 100000 lines.");
}

void TestCli::urlListsOutOfBounds()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("bounded.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(list);
    file.close();
    const CliResult r = runCli({QStringLiteral("--input"), path});
    QCOMPARE(r.status, 2);
    // "LIST" in the expected message is replaced with the real path before matching.
    QVERIFY2(r.err.contains(QString(message).replace(QStringLiteral("LIST"), path)), qPrintable(r.err));
    // a list that never ends is refused at 64 MiB
    const CliResult endless = runCli({QStringLiteral("--input"), QStringLiteral("/dev/zero")});
    QCOMPARE(endless.status, 2);
    QVERIFY2(endless.err.contains(QStringLiteral("The URL list in \"/dev/zero\" is larger than 64 MiB.")), qPrintable(endless.err));
}

void TestCli::urlListThatNeverComesEndsOnASignal_data()
{
    QTest::addColumn<bool>("fromStandardInput");
    QTest::addColumn<int>("signal");
    QTest::newRow("a FIFO without a writer, SIGINT") << false << int(SIGINT);
    QTest::newRow("a silent standard input, SIGTERM") << true << int(SIGTERM);
}

void TestCli::urlListThatNeverComesEndsOnASignal()
{
    QFETCH(bool, fromStandardInput);
    QFETCH(int, signal);
    // Without a writer, opening the FIFO for reading blocks. In the other row, the process's
    // standard input stays open and nothing is written to it.
    const QString fifo = m_dir.filePath(QStringLiteral("never%1.fifo").arg(signal));
    if (!fromStandardInput)
        QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {fifo}) == 0);
    QProcess cli;
    cli.start(QStringLiteral(ORVANTA_CLI), {QStringLiteral("--input"), fromStandardInput ? QStringLiteral("-") : fifo});
    QVERIFY(cli.waitForStarted(5000));
    // Gives the CLI time to block on the list before the signal arrives.
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(cli.processId()), signal);
    QVERIFY2(cli.waitForFinished(5000), "the signal did not end the wait for the list");
    // The blocked read must end within two seconds of the signal, not only within the five-second
    // wait.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // 128 plus the signal number, as for a stop during a scan.
    QCOMPARE(cli.exitCode(), 128 + signal);
    QVERIFY(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("was interrupted")));
}

void TestCli::jsonOkAgreesWithTheErrorsFile()
{
    // every kind of failure: a row is "ok" exactly when the errors file names it not
    const QStringList paths{QStringLiteral("/ok"), QStringLiteral("/status/404"), QStringLiteral("/truncated-chunked"),
                            QStringLiteral("/huge-header"), QStringLiteral("/garbage"), QStringLiteral("/empty"),
                            QStringLiteral("/loop"), QStringLiteral("/to-refused"), QStringLiteral("/trickle?s=5"),
                            QStringLiteral("/redirect/2"), QStringLiteral("/ok?") + QString(70000, u'q')};
    QStringList urls;
    for (const QString &path : paths)
        urls.append(m_server.url(path));
    // Port 99999 is outside 0 to 65535, so this URL fails before any connection.
    urls.append(QStringLiteral("http://127.0.0.1:99999/bad-port"));
    const QString json = m_dir.filePath(QStringLiteral("kinds.json"));
    const QString errorsFile = m_dir.filePath(QStringLiteral("kinds-errors.txt"));
    QStringList args{QStringLiteral("-q"), QStringLiteral("--max-time"), QStringLiteral("1500"),
                     QStringLiteral("-o"), json, QStringLiteral("--errors"), errorsFile};
    const CliResult r = runCli(args + urls);
    QCOMPARE(r.status, 1);
    const QString errors = QString::fromUtf8(readAll(errorsFile));
    const QJsonArray rows = QJsonDocument::fromJson(readAll(json)).object().value(QStringLiteral("results")).toArray();
    // At least one row per URL given.
    QVERIFY(rows.size() >= urls.size());
    int broken = 0;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QString url = row.value(QStringLiteral("url")).toString();
        // A row is "listed" when the errors file holds "[URL] " for it. Its "ok" value must be the
        // opposite.
        const bool listed = errors.contains(u'[' + url + QStringLiteral("] "));
        QVERIFY2(row.value(QStringLiteral("ok")).toBool() != listed, qPrintable(url.left(80)));
        // the reason is the failure's own text, never a status line that came before it
        if (listed) {
            ++broken;
            QVERIFY2(errors.contains(u'[' + url + QStringLiteral("] ") + row.value(QStringLiteral("error")).toString()), qPrintable(url.left(80)));
        }
    }
    // At least eight of the URLs given must fail.
    QVERIFY2(broken >= 8, qPrintable(errors));
}

void TestCli::aStopWhileWritingKeepsThePreviousFile()
{
    // 20000 rows give each exporter a sizeable amount to write, and every format is given the same
    // stop flag.
    ResultRows rows;
    QStringList many;
    for (int n = 0; n < 20000; ++n)
        many.append(QStringLiteral("http://h.test/%1").arg(n));
    rows.append(many);
    const std::atomic<bool> stopped{false};
    for (const char *name : {"kept.txt", "kept.json", "kept.xls"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile old(path);
        // The file is seeded with "previous" so it shows whether the exporter replaced it.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
        old.close();
        QString error;
        bool written = false;
        // The text writer and AtomicFile::writeStream report success as a bool, and the JSON
        // report is written into the device writeStream hands to the callback. The XLS exporter
        // reports failure by throwing OrvantaError, which leaves written false.
        if (QByteArray(name).endsWith(".txt")) {
            written = TextExport::writeFile(path, TextExport::txtLines(rows), &error, &stopped);
        } else if (QByteArray(name).endsWith(".json")) {
            written = AtomicFile::writeStream(path, [&](QIODevice &file) { return Reports::json(Reports::Run(), rows, file, &stopped); }, &error);
        } else {
            try {
                XlsExport::SaveAsXLS(TextExport::csvLines(rows, u';'), u';', path, {}, &stopped);
                written = true;
            } catch (const OrvantaError &) {
            }
        }
        QVERIFY(!written);
        // The earlier contents are untouched, so no partial file took its place.
        QCOMPARE(readAll(path), QByteArray("previous"));
    }
}

// Provides main without a GUI application, as the tests need only an event loop.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
