#include "export/spreadsheet.h"
#include "export/xlsexport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The sheets of a file as an independent reader sees them.
QJsonArray readBack(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3") /* Debian's, with python3-xlrd */, {QStringLiteral(ORVANTA_FIXTURES "/readxls.py"), path});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        qWarning() << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

QJsonArray row(const QStringList &cells)
{
    QJsonArray a;
    for (const QString &c : cells)
        a.append(c);
    return a;
}

// A spreadsheet application that records the calls it receives.
struct Recorder : SpreadsheetApplication, SpreadsheetWorkbook, SpreadsheetWorksheet, std::enable_shared_from_this<Recorder>
{
    QStringList calls;
    bool failSave = false;
    std::shared_ptr<SpreadsheetWorkbook> WorkBooksAdd() override { calls << QStringLiteral("Add"); return std::shared_ptr<SpreadsheetWorkbook>(shared_from_this(), this); }
    std::shared_ptr<SpreadsheetWorksheet> WorksheetsItem(int i) override { calls << QStringLiteral("Item %1").arg(i); return std::shared_ptr<SpreadsheetWorksheet>(shared_from_this(), this); }
    void Activate() override { calls << QStringLiteral("Activate"); }
    void Select() override { calls << QStringLiteral("Select"); }
    void writeFormula(qint64 r, qint64 c, const QString &t) override { calls << QStringLiteral("cells(%1,%2)=%3").arg(r).arg(c).arg(t); }
    void SaveAs(const QString &f, int fmt, const QString &p, const QString &w, bool ro, bool b) override
    {
        calls << QStringLiteral("SaveAs %1 %2 [%3] [%4] %5 %6").arg(f).arg(fmt).arg(p, w).arg(ro).arg(b);
        if (failSave)
            throw OrvantaError(QStringLiteral("locked"));
    }
    void Close() override { calls << QStringLiteral("Close"); }
};
} // namespace

class TestXlsExport : public QObject
{
    Q_OBJECT
private slots:
    void splitDelimited_data();
    void splitDelimited();
    void callsInOrder();
    void failureStillCloses();
    void unknownApplication();
    void cellsReadBack();
    void longListsContinueOnFurtherSheets();

private:
    QTemporaryDir m_dir;
};

void TestXlsExport::splitDelimited_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    const QString c = QStringLiteral(",");
    QTest::newRow("empty line") << c << QString() << QStringList{};
    QTest::newRow("URL and status") << c << QStringLiteral("http://a/,HTTP/1.1 200 OK") << QStringList{QStringLiteral("http://a/"), QStringLiteral("HTTP/1.1 200 OK")};
    QTest::newRow("no status") << c << QStringLiteral("http://a/,") << QStringList{QStringLiteral("http://a/"), QString()};
    QTest::newRow("quoted URL") << c << QStringLiteral("\"http://a/?x=1,2\",OK") << QStringList{QStringLiteral("http://a/?x=1,2"), QStringLiteral("OK")};
    QTest::newRow("status with separators") << c << QStringLiteral("u,A,B,C") << QStringList{QStringLiteral("u"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QTest::newRow("doubled quote") << c << QStringLiteral("\"a\"\"b\",x") << QStringList{QStringLiteral("a\"b"), QStringLiteral("x")};
    QTest::newRow("single inner quote splits") << c << QStringLiteral("\"http://a/\",b\",OK") << QStringList{QStringLiteral("http://a/"), QStringLiteral("b\""), QStringLiteral("OK")};
    QTest::newRow("unclosed quote runs to the end") << c << QStringLiteral("\"abc,def") << QStringList{QStringLiteral("abc,def")};
    QTest::newRow("text right after a closing quote") << c << QStringLiteral("\"a\"b,c") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("spaces kept") << c << QStringLiteral(" a , b ") << QStringList{QStringLiteral(" a "), QStringLiteral(" b ")};
    QTest::newRow("separator alone") << c << QStringLiteral(",") << QStringList{QString(), QString()};
    QTest::newRow("semicolon") << QStringLiteral(";") << QStringLiteral("a,b;c") << QStringList{QStringLiteral("a,b"), QStringLiteral("c")};
}

void TestXlsExport::splitDelimited()
{
    QFETCH(QString, separator);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(XlsExport::SplitDelimited(separator.at(0), line), fields);
}

void TestXlsExport::callsInOrder()
{
    auto recorder = std::make_shared<Recorder>();
    XlsExport::SaveAsXLS({QStringLiteral("\"u,1\",OK"), QStringLiteral("v,")}, u',', QStringLiteral("out.xls"),
                         [&](const QString &id) {
                             recorder->calls << id;
                             return std::shared_ptr<SpreadsheetApplication>(recorder, recorder.get());
                         });
    QCOMPARE(recorder->calls, (QStringList{QStringLiteral("Excel.Application"), QStringLiteral("Add"), QStringLiteral("Item 1"),
                                           QStringLiteral("Activate"), QStringLiteral("Select"), QStringLiteral("cells(1,1)=u,1"),
                                           QStringLiteral("cells(1,2)=OK"), QStringLiteral("cells(2,1)=v"), QStringLiteral("cells(2,2)="),
                                           QStringLiteral("SaveAs out.xls 1 [] [] 0 0"), QStringLiteral("Close")}));
}

void TestXlsExport::failureStillCloses()
{
    auto recorder = std::make_shared<Recorder>();
    recorder->failSave = true;
    QVERIFY_THROWS_EXCEPTION(OrvantaError,
                             XlsExport::SaveAsXLS({QStringLiteral("a,b")}, u',', QStringLiteral("x.xls"), [&](const QString &) {
                                 return std::shared_ptr<SpreadsheetApplication>(recorder, recorder.get());
                             }));
    QCOMPARE(recorder->calls.last(), QStringLiteral("Close"));

    // the real writer: a folder that cannot be written leaves an existing file whole
    const QString path = m_dir.filePath(QStringLiteral("keep.xls"));
    QFile keep(path);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    QVERIFY_THROWS_EXCEPTION(OrvantaError, XlsExport::SaveAsXLS({QStringLiteral("a,b")}, u',', QStringLiteral("/nonexistent-dir/x.xls")));
    QVERIFY(keep.open(QIODevice::ReadOnly));
    QCOMPARE(keep.readAll(), QByteArray("old"));
}

void TestXlsExport::unknownApplication()
{
    QVERIFY_THROWS_EXCEPTION(OrvantaError, createSpreadsheetApplication(QStringLiteral("Other.Application")));
}

void TestXlsExport::cellsReadBack()
{
    const QString path = m_dir.filePath(QStringLiteral("cells.xls"));
    const QString longText = QStringLiteral("x").repeated(40000);
    const QString wide = QStringLiteral("\u00e9\u4e2d").repeated(6000); // UTF-16, crosses CONTINUE records
    const QStringList lines{
        QStringLiteral("http://a.test/,HTTP/1.1 200 OK"),
        QStringLiteral("\"http://b.test/?q=1,2\",HTTP/1.1 404 Not Found"),
        QStringLiteral("mailto:x@y.test,EMAIL"),
        QStringLiteral("http://c.test/,"),
        QStringLiteral("=1+1,@SUM(A1)"),
        QStringLiteral("http://d.test/\U0001F600\t\x01,A,B"),
        longText + QStringLiteral(",") + wide,
        QString(),
        QStringLiteral("http://a.test/,HTTP/1.1 200 OK"),
    };
    const QString note = XlsExport::SaveAsXLS(lines, u',', path);
    QCOMPARE(note, QStringLiteral("1 cell texts were longer than 32767 characters and were cut."));
    const QJsonArray sheets = readBack(path);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Sheet1"));
    const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows.at(0).toArray(), row({QStringLiteral("http://a.test/"), QStringLiteral("HTTP/1.1 200 OK")}));
    QCOMPARE(rows.at(1).toArray(), row({QStringLiteral("http://b.test/?q=1,2"), QStringLiteral("HTTP/1.1 404 Not Found")}));
    QCOMPARE(rows.at(3).toArray(), row({QStringLiteral("http://c.test/")}));
    QCOMPARE(rows.at(4).toArray(), row({QStringLiteral("=1+1"), QStringLiteral("@SUM(A1)")})); // text, never a formula
    QCOMPARE(rows.at(5).toArray(), row({QStringLiteral("http://d.test/\U0001F600\t\x01"), QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(rows.at(6).toArray(), row({longText.left(32767), wide}));
    QCOMPARE(rows.at(7).toArray(), row({}));
    QCOMPARE(rows.at(8).toArray(), rows.at(0).toArray());
}

void TestXlsExport::longListsContinueOnFurtherSheets()
{
    const QString path = m_dir.filePath(QStringLiteral("long.xls"));
    QStringList lines;
    const int count = 65536 + 1500;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("http://site.test/page-%1.html,HTTP/1.1 200 OK").arg(i));
    QCOMPARE(XlsExport::SaveAsXLS(lines, u',', path), QString());
    const QJsonArray sheets = readBack(path);
    QCOMPARE(sheets.size(), 2);
    const QJsonArray first = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    const QJsonArray second = sheets.at(1).toObject().value(QStringLiteral("rows")).toArray();
    QCOMPARE(first.size(), 65536);
    QCOMPARE(second.size(), 1500);
    QCOMPARE(first.at(65535).toArray().at(0).toString(), QStringLiteral("http://site.test/page-65535.html"));
    QCOMPARE(second.at(0).toArray().at(0).toString(), QStringLiteral("http://site.test/page-65536.html"));
    QCOMPARE(second.at(1499).toArray(), row({QStringLiteral("http://site.test/page-%1.html").arg(count - 1), QStringLiteral("HTTP/1.1 200 OK")}));
}

QTEST_GUILESS_MAIN(TestXlsExport)
#include "tst_xlsexport.moc"
