#include "crawl/scan/resultrows.h"
#include "export/textexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextExport : public QObject
{
    Q_OBJECT
private slots:
    void csvLine_data();
    void csvLine();
    void files();
    void unwritableFolderNamesTheFile();
};

void TestTextExport::csvLine_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");
    const QStringList ok{QStringLiteral("HTTP/1.1 200 OK")};
    QTest::newRow("plain") << QStringLiteral("http://a/") << ok << QStringLiteral(",") << QStringLiteral("http://a/,HTTP/1.1 200 OK");
    QTest::newRow("comma quoted") << QStringLiteral("http://a/?x=1,2") << ok << QStringLiteral(",") << QStringLiteral("\"http://a/?x=1,2\",HTTP/1.1 200 OK");
    QTest::newRow("comma with semicolon separator") << QStringLiteral("http://a/?x=1,2") << ok << QStringLiteral(";") << QStringLiteral("http://a/?x=1,2;HTTP/1.1 200 OK");
    QTest::newRow("semicolon quoted") << QStringLiteral("http://a/;b") << ok << QStringLiteral(";") << QStringLiteral("\"http://a/;b\";HTTP/1.1 200 OK");
    QTest::newRow("inner quote left single") << QStringLiteral("http://a/\",b") << ok << QStringLiteral(",") << QStringLiteral("\"http://a/\",b\",HTTP/1.1 200 OK");
    QTest::newRow("no status yet") << QStringLiteral("http://a/") << QStringList{} << QStringLiteral(",") << QStringLiteral("http://a/,");
    QTest::newRow("status never quoted") << QStringLiteral("mailto:x") << QStringList{QStringLiteral("A,B"), QStringLiteral("C")} << QStringLiteral(",") << QStringLiteral("mailto:x,A,B");
}

void TestTextExport::csvLine()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, status);
    QFETCH(QString, separator);
    QFETCH(QString, line);
    QCOMPARE(TextExport::csvLine(caption, status, separator.at(0)), line);
}

void TestTextExport::files()
{
    QTemporaryDir dir;
    ResultRows rows;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    QString error;
    QVERIFY(TextExport::writeFile(path, TextExport::txtLines(rows), &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF")); // the empty list: the byte-order mark alone
    f.close();

    rows.append({QStringLiteral("http://x/\U0001F600"), QStringLiteral("tel:1")});
    rows.addStatus(1, QStringLiteral("PHONE"), RowOutcome::None);
    QVERIFY(TextExport::writeFile(path, TextExport::csvLines(rows, u','), &error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBFhttp://x/\xF0\x9F\x98\x80,\r\ntel:1,PHONE\r\n"));
}

void TestTextExport::unwritableFolderNamesTheFile()
{
    QString error;
    QVERIFY(!TextExport::writeFile(QStringLiteral("/nonexistent-dir/r.txt"), {QStringLiteral("a")}, &error));
    QVERIFY2(error.contains(QStringLiteral("/nonexistent-dir/r.txt")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestTextExport)
#include "tst_textexport.moc"
