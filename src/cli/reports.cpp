/*
 * Builds the JSON, JUnit and Markdown reports and the terminal summary from the result rows. JSON
 * and Markdown go through BlockWriter, which gathers pieces into blocks of at least 64 KiB and
 * checks the stop flag at each flush; JUnit goes through QXmlStreamWriter and checks the flag once
 * per page. Rows are grouped by the row of the page they were found on in an ordered std::map, so
 * the start URLs (key -1) come first and the pages follow in row order. A row is broken by
 * RowVerdicts::isBroken, and its reason is its error text, or its first status when it has none.
 */
#include "cli/reports.h"

#include "crawl/fetch/httpget.h"
#include "crawl/scan/rowverdict.h"

#include <QIODevice>
#include <QXmlStreamWriter>
#include <map>

namespace Reports {

namespace {

QString scopeName(ScopeChoice scope)
{
    switch (scope) {
    case ScopeChoice::DomainNameOnly:
        return QStringLiteral("domain");
    case ScopeChoice::SubdomainNameOnly:
        return QStringLiteral("host");
    case ScopeChoice::AllDomainNames:
    case ScopeChoice::None:
        break;
    }
    return QStringLiteral("all");
}

// The rows, or only the broken ones (those with an error entry), by the row of the page they were found
// on (-1: start URLs).
std::map<qint64, QList<qint64>> rowsByPage(const ResultRows &rows, bool brokenOnly)
{
    // The map keeps its keys sorted, so key -1 comes first; within a page the rows stay in
    // ascending order because `i` only grows.
    std::map<qint64, QList<qint64>> byPage;
    for (qint64 i = 0; i < rows.count(); ++i) {
        if (!brokenOnly || RowVerdicts::isBroken(rows.at(i)))
            byPage[rows.at(i).foundOnRow()].append(i);
    }
    return byPage;
}

QString pageName(const ResultRows &rows, qint64 page)
{
    // A negative page is the start URLs; any other is the caption of that row.
    return page < 0 ? QStringLiteral("Start URLs") : rows.at(page).caption();
}

// Why a row is broken: its failure's own text (a status line that came before the failure is no reason).
QString reasonOf(const ResultRow &row)
{
    return row.error().isEmpty() ? row.firstStatus() : row.error();
}

qint64 brokenCount(const ResultRows &rows)
{
    // The same test as the per-page failure counts in the JUnit report, so the overall figure is
    // the sum of those.
    qint64 n = 0;
    for (qint64 i = 0; i < rows.count(); ++i)
        n += RowVerdicts::isBroken(rows.at(i)) ? 1 : 0;
    return n;
}

} // namespace

namespace {
// JSON text of a string, as RFC 8259 writes it: quotes, backslashes and control characters escaped,
// the rest in UTF-8.
QByteArray quoted(const QString &text)
{
    QByteArray out;
    // The reservation is a lower bound: each escape adds bytes beyond it.
    out.reserve(text.size() + 2);
    out += '"';
    // The loop runs over UTF-8 bytes; `char` may be signed, so a byte of a multi-byte character
    // can be negative, and the cast to unsigned char lets every byte of 0x80 and above pass
    // through unchanged.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 15];
                out += hex[c & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

QByteArray flag(bool on) { return on ? "true" : "false"; }
QByteArray number(qint64 n) { return QByteArray::number(n); }
// An empty text is written as JSON null, not as an empty string.
QByteArray optionalText(const QString &text) { return text.isEmpty() ? QByteArray("null") : quoted(text); }

// Writes the pieces written to it to the device in blocks, and remembers a failed write.
class BlockWriter
{
public:
    explicit BlockWriter(QIODevice &out, const std::atomic<bool> *running) : m_out(out), m_running(running) {}
    BlockWriter &operator<<(const QByteArray &piece)
    {
        // A piece is appended first and the block goes out once it reaches 65 536 bytes, so a
        // single large piece is written whole in one block.
        m_block += piece;
        if (m_block.size() >= 64 * 1024)
            flush();
        return *this;
    }
    BlockWriter &operator<<(const char *piece) { return *this << QByteArray(piece); }
    bool flush()
    {
        // Once m_failed is set it stays set: later blocks are dropped without a write and every
        // flush from then on returns false.
        if (m_running && !m_running->load())
            m_failed = true; // a stop request: the previous file stays
        // A short write counts as a failure just like an error return.
        if (!m_failed && !m_block.isEmpty() && m_out.write(m_block) != m_block.size())
            m_failed = true;
        m_block.clear();
        return !m_failed;
    }

private:
    QIODevice &m_out;
    const std::atomic<bool> *m_running;
    QByteArray m_block;
    bool m_failed = false;
};
} // namespace

bool json(const Run &run, const ResultRows &rows, QIODevice &device, const std::atomic<bool> *running)
{
    // written row by row, so a report of a million rows is never held whole
    BlockWriter out(device, running);
    const RunSettings &s = run.settings;
    QByteArray starts;
    for (const QString &url : run.startUrls)
        starts += (starts.isEmpty() ? "" : ", ") + quoted(url);
    out << "{\n    \"startUrls\": [" << starts << "],\n"
        << "    \"options\": {\"scope\": " << quoted(scopeName(s.scope)) << ", \"detectLinks\": " << flag(s.detectLinks)
        << ", \"recursive\": " << flag(s.recursive) << ", \"parallel\": " << number(s.parallel)
        << ", \"connectTimeoutMs\": " << number(s.options.connectionTimeout)
        << ", \"responseTimeoutMs\": " << number(s.options.responseTimeout)
        << ", \"requestTimeLimitMs\": " << number(s.options.requestTimeLimit)
        << ", \"ignoreExtensions\": " << quoted(s.options.ignoreExtensions)
        << ", \"acceptInvalidCerts\": " << flag(s.options.acceptInvalidCerts)
        << ", \"checkExternal\": " << flag(s.checkExternal) << ", \"checkFragments\": " << flag(s.checkFragments) << "},\n"
        << "    \"started\": " << quoted(run.started.toString(Qt::ISODateWithMs)) << ",\n"
        << "    \"ended\": " << quoted(run.ended.toString(Qt::ISODateWithMs)) << ",\n"
        << "    \"rows\": " << number(rows.count()) << ",\n"
        << "    \"checked\": " << number(run.rowsChecked) << ",\n"
        << "    \"errorEntries\": " << number(run.errorEntries) << ",\n"
        << "    \"broken\": " << number(brokenCount(rows)) << ",\n"
        << "    \"interrupted\": " << flag(run.interrupted) << ",\n"
        << "    \"results\": [";
    for (qint64 i = 0; i < rows.count(); ++i) {
        const ResultRow &row = rows.at(i);
        // A negative response code (none found in the status line) is written as null.
        const int code = HttpGet::responseCodeOf(row.firstStatus());
        // The first result follows a newline, each later one a comma and a newline, so the array
        // never ends in a comma.
        out << (i == 0 ? "\n" : ",\n") << "        {\"url\": " << quoted(row.caption()) << ", \"status\": " << quoted(row.firstStatus())
            << ", \"code\": " << (code < 0 ? QByteArray("null") : number(code)) << ", \"ok\": " << flag(row.error().isEmpty())
            << ", \"error\": " << optionalText(row.error()) << ", \"foundOn\": " << optionalText(rows.foundOn(i));
        // Only external rows carry the key at all.
        if (row.kind() == RowKind::External)
            out << ", \"external\": true"; // a link to another site, checked once
        out << "}";
    }
    out << "\n    ]\n}\n";
    // The final flush writes the last, smaller block and reports whether any write failed or a
    // stop came.
    return out.flush();
}

bool junit(const Run &run, const ResultRows &rows, QIODevice &out, const std::atomic<bool> *running)
{
    // The XML is written straight to the device; hasError at the end covers a failed write.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("orvanta"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(rows.count()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(brokenCount(rows)));
    // The duration is the milliseconds from start to end as seconds with three decimals, e.g. 1500
    // ms gives "1.500".
    xml.writeAttribute(QStringLiteral("time"), QString::number(double(run.started.msecsTo(run.ended)) / 1000.0, 'f', 3));
    // All rows are grouped here, not only the broken ones, so every page with any row becomes a
    // test suite.
    for (const auto &[page, members] : rowsByPage(rows, false)) {
        qint64 failures = 0;
        for (const qint64 row : members)
            failures += RowVerdicts::isBroken(rows.at(row)) ? 1 : 0;
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), pageName(rows, page));
        xml.writeAttribute(QStringLiteral("tests"), QString::number(members.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
        // The flag is tested once per page, after the suite's attributes, so a stop is seen
        // between pages rather than between rows.
        if (running && !running->load())
            return false; // a stop request: the previous file stays
        for (const qint64 row : members) {
            const ResultRow &r = rows.at(row);
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("name"), r.caption());
            xml.writeAttribute(QStringLiteral("classname"), pageName(rows, page));
            // A failure element is written only for a row with error text; for such a row reasonOf
            // returns that same text, so the message and the body match.
            if (!r.error().isEmpty()) {
                xml.writeStartElement(QStringLiteral("failure"));
                xml.writeAttribute(QStringLiteral("message"), reasonOf(r));
                xml.writeCharacters(r.error());
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

bool markdown(const Run &run, const ResultRows &rows, QIODevice &device, const std::atomic<bool> *running)
{
    // Pipes are escaped and newlines turned into spaces so each value stays in one table cell,
    // e.g. "a|b" becomes "a\|b".
    auto cell = [](QString text) { return text.replace(u'|', QStringLiteral("\\|")).replace(u'\n', u' '); };
    BlockWriter out(device, running);
    QString md = QStringLiteral("# Link check\n\n");
    md += QStringLiteral("- Start URLs: %1\n").arg(run.startUrls.join(QStringLiteral(", ")));
    md += QStringLiteral("- Rows: %1, checked: %2, broken: %3%4\n\n")
              .arg(rows.count())
              .arg(run.rowsChecked)
              .arg(brokenCount(rows))
              .arg(run.interrupted ? QStringLiteral(" (interrupted)") : QString());
    const auto broken = rowsByPage(rows, true);
    // With no broken rows the report is only the heading, the summary lines and one sentence.
    if (broken.empty()) {
        md += QStringLiteral("No broken links.\n");
        out << md.toUtf8();
        return out.flush();
    }
    // The table header is written first, then one line per broken row, page by page in the map's
    // order.
    md += QStringLiteral("| Found on | Link | Status or reason |\n|---|---|---|\n");
    out << md.toUtf8();
    for (const auto &[page, members] : broken) {
        for (const qint64 row : members)
            out << QStringLiteral("| %1 | %2 | %3 |\n").arg(cell(pageName(rows, page)), cell(rows.at(row).caption()), cell(reasonOf(rows.at(row)))).toUtf8();
    }
    return out.flush();
}

QString brokenByPage(const ResultRows &rows)
{
    QString text;
    for (const auto &[page, broken] : rowsByPage(rows, true)) {
        // Start URLs get their own heading; any other page is "On " and its caption, each heading
        // followed by its broken rows indented two spaces. With no broken rows the result is an
        // empty string.
        text += (page < 0 ? pageName(rows, page) : QStringLiteral("On ") + pageName(rows, page)) + QStringLiteral(":\n");
        for (const qint64 row : broken)
            text += QStringLiteral("  ") + rows.at(row).caption() + QStringLiteral("  ") + reasonOf(rows.at(row)) + u'\n';
    }
    return text;
}

bool isReportFormat(const QString &format)
{
    // Matching is exact and case-sensitive.
    return format == QStringLiteral("json") || format == QStringLiteral("junit") || format == QStringLiteral("markdown");
}

bool write(const QString &format, const Run &run, const ResultRows &rows, QIODevice &out, const std::atomic<bool> *running)
{
    // Any format other than json or junit falls through to Markdown, so a caller tests
    // isReportFormat first, as clirun.cpp does.
    if (format == QStringLiteral("json"))
        return json(run, rows, out, running);
    if (format == QStringLiteral("junit"))
        return junit(run, rows, out, running);
    return markdown(run, rows, out, running);
}

} // namespace Reports
