#include "cli/reports.h"

#include "crawl/fetch/httpget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    std::map<qint64, QList<qint64>> byPage;
    for (qint64 i = 0; i < rows.count(); ++i) {
        if (!brokenOnly || !rows.at(i).error().isEmpty())
            byPage[rows.at(i).foundOnRow].append(i);
    }
    return byPage;
}

QString pageName(const ResultRows &rows, qint64 page)
{
    return page < 0 ? QStringLiteral("Start URLs") : rows.at(page).caption;
}

// Why a row is broken: its failure's own text (a status line that came before the failure is no reason).
QString reasonOf(const ResultRow &row)
{
    return row.error().isEmpty() ? row.firstStatus() : row.error();
}

qint64 brokenCount(const ResultRows &rows)
{
    qint64 n = 0;
    for (qint64 i = 0; i < rows.count(); ++i)
        n += rows.at(i).error().isEmpty() ? 0 : 1;
    return n;
}

} // namespace

QByteArray json(const Run &run, const ResultRows &rows)
{
    QJsonObject options{
        {QStringLiteral("scope"), scopeName(run.settings.scope)},
        {QStringLiteral("detectLinks"), run.settings.detectLinks},
        {QStringLiteral("recursive"), run.settings.recursive},
        {QStringLiteral("parallel"), run.settings.parallel},
        {QStringLiteral("connectTimeoutMs"), double(run.settings.options.connectionTimeout)},
        {QStringLiteral("responseTimeoutMs"), double(run.settings.options.responseTimeout)},
        {QStringLiteral("ignoreExtensions"), run.settings.options.ignoreExtensions},
        {QStringLiteral("acceptInvalidCerts"), run.settings.options.acceptInvalidCerts},
        {QStringLiteral("checkExternal"), run.settings.checkExternal},
        {QStringLiteral("checkFragments"), run.settings.checkFragments},
    };
    QJsonArray rowArray;
    for (qint64 i = 0; i < rows.count(); ++i) {
        const ResultRow &row = rows.at(i);
        const int code = HttpGet::responseCodeOf(row.firstStatus());
        QJsonObject entry{
            {QStringLiteral("url"), row.caption},
            {QStringLiteral("status"), row.firstStatus()},
            {QStringLiteral("code"), code < 0 ? QJsonValue() : QJsonValue(code)},
            {QStringLiteral("ok"), row.error().isEmpty()},
            {QStringLiteral("error"), row.error().isEmpty() ? QJsonValue() : QJsonValue(row.error())},
            {QStringLiteral("foundOn"), rows.foundOn(i).isEmpty() ? QJsonValue() : QJsonValue(rows.foundOn(i))},
        };
        if (row.kind == RowKind::External)
            entry.insert(QStringLiteral("external"), true); // a link to another site, checked once
        rowArray.append(entry);
    }
    const QJsonObject report{
        {QStringLiteral("startUrls"), QJsonArray::fromStringList(run.startUrls)},
        {QStringLiteral("options"), options},
        {QStringLiteral("started"), run.started.toString(Qt::ISODateWithMs)},
        {QStringLiteral("ended"), run.ended.toString(Qt::ISODateWithMs)},
        {QStringLiteral("rows"), double(rows.count())},
        {QStringLiteral("checked"), double(run.rowsChecked)},
        {QStringLiteral("errorEntries"), double(run.errorEntries)},
        {QStringLiteral("broken"), double(brokenCount(rows))},
        {QStringLiteral("interrupted"), run.interrupted},
        {QStringLiteral("results"), rowArray},
    };
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray junit(const Run &run, const ResultRows &rows)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("orvanta"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(rows.count()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(brokenCount(rows)));
    xml.writeAttribute(QStringLiteral("time"), QString::number(double(run.started.msecsTo(run.ended)) / 1000.0, 'f', 3));
    for (const auto &[page, members] : rowsByPage(rows, false)) {
        qint64 failures = 0;
        for (const qint64 row : members)
            failures += rows.at(row).error().isEmpty() ? 0 : 1;
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), pageName(rows, page));
        xml.writeAttribute(QStringLiteral("tests"), QString::number(members.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
        for (const qint64 row : members) {
            const ResultRow &r = rows.at(row);
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("name"), r.caption);
            xml.writeAttribute(QStringLiteral("classname"), pageName(rows, page));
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
    return out;
}

QByteArray markdown(const Run &run, const ResultRows &rows)
{
    auto cell = [](QString text) { return text.replace(u'|', QStringLiteral("\\|")).replace(u'\n', u' '); };
    QString md = QStringLiteral("# Link check\n\n");
    md += QStringLiteral("- Start URLs: %1\n").arg(run.startUrls.join(QStringLiteral(", ")));
    md += QStringLiteral("- Rows: %1, checked: %2, broken: %3%4\n\n")
              .arg(rows.count())
              .arg(run.rowsChecked)
              .arg(brokenCount(rows))
              .arg(run.interrupted ? QStringLiteral(" (interrupted)") : QString());
    const auto broken = rowsByPage(rows, true);
    if (broken.empty()) {
        md += QStringLiteral("No broken links.\n");
        return md.toUtf8();
    }
    md += QStringLiteral("| Found on | Link | Status or reason |\n|---|---|---|\n");
    for (const auto &[page, members] : broken) {
        for (const qint64 row : members)
            md += QStringLiteral("| %1 | %2 | %3 |\n").arg(cell(pageName(rows, page)), cell(rows.at(row).caption), cell(reasonOf(rows.at(row))));
    }
    return md.toUtf8();
}

QString brokenByPage(const ResultRows &rows)
{
    QString text;
    for (const auto &[page, broken] : rowsByPage(rows, true)) {
        text += (page < 0 ? pageName(rows, page) : QStringLiteral("On ") + pageName(rows, page)) + QStringLiteral(":\n");
        for (const qint64 row : broken)
            text += QStringLiteral("  ") + rows.at(row).caption + QStringLiteral("  ") + reasonOf(rows.at(row)) + u'\n';
    }
    return text;
}

bool isReportFormat(const QString &format)
{
    return format == QStringLiteral("json") || format == QStringLiteral("junit") || format == QStringLiteral("markdown");
}

QByteArray write(const QString &format, const Run &run, const ResultRows &rows)
{
    if (format == QStringLiteral("json"))
        return json(run, rows);
    if (format == QStringLiteral("junit"))
        return junit(run, rows);
    return markdown(run, rows);
}

} // namespace Reports
