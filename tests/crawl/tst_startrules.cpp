#include "crawl/scan/startrules.h"

#include <QTest>

class TestStartRules : public QObject
{
    Q_OBJECT
private slots:
    void prefix_data();
    void prefix();
    void blank_data();
    void blank();
    void timeout_data();
    void timeout();
};

void TestStartRules::prefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("bare host") << QStringLiteral("example.org/x") << QStringLiteral("http://example.org/x");
    QTest::newRow("capital scheme") << QStringLiteral("HTTP://example.org") << QStringLiteral("http://HTTP://example.org");
    QTest::newRow("leading line break") << QStringLiteral("\r\nhttp://a.test") << QStringLiteral("http://\r\nhttp://a.test");
    // The whole text is prefixed once, not line by line, so only the start of the first line
    // decides.
    QTest::newRow("only the first line") << QStringLiteral("a.test\r\nb.test") << QStringLiteral("http://a.test\r\nb.test");
    QTest::newRow("https kept") << QStringLiteral("https://a.test") << QStringLiteral("https://a.test");
    // Only the four letters "http" are compared, so "httpx" already counts as having a scheme.
    QTest::newRow("httpx counts as http") << QStringLiteral("httpx") << QStringLiteral("httpx");
    QTest::newRow("e-mail first line kept") << QStringLiteral("mailto:a@b.test\nc.test") << QStringLiteral("mailto:a@b.test\nc.test");
    QTest::newRow("telephone in capitals kept") << QStringLiteral("TEL:+123") << QStringLiteral("TEL:+123");
}

void TestStartRules::prefix()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(StartRules::withHttpPrefix(text), result);
}

void TestStartRules::blank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("spaces, tabs, lines") << QStringLiteral("  \t\r\n \r\n") << true;
    // Blank means every character is at or below 32, so control codes count as blank too.
    QTest::newRow("control characters") << QStringLiteral("\x01\x1f") << true;
    QTest::newRow("one visible character") << QStringLiteral("  \r\n!") << false;
    QTest::newRow("no-break space is above 32") << QStringLiteral("\u00a0") << false;
}

void TestStartRules::blank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(StartRules::isBlank(text), blank);
}

void TestStartRules::timeout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("default") << QStringLiteral("5000") << true << qint64(5000);
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
    QTest::newRow("negative") << QStringLiteral("-1") << true << qint64(-1);
    QTest::newRow("largest") << QStringLiteral("2147483647") << true << qint64(2147483647);
    // This value is one past the largest 32-bit signed int, so the parse fails. Every failing row
    // expects 0 as the returned value.
    QTest::newRow("too large") << QStringLiteral("2147483648") << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("letters") << QStringLiteral("5s") << false << qint64(0);
    QTest::newRow("sign alone") << QStringLiteral("-") << false << qint64(0);
}

void TestStartRules::timeout()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    // The flag starts false, so a row that expects true shows that parseTimeout set the flag
    // itself.
    bool parsed = false;
    QCOMPARE(StartRules::parseTimeout(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

QTEST_GUILESS_MAIN(TestStartRules)
#include "tst_startrules.moc"
