/*
 * Checks that SettingsStore gives back each stored value unchanged: line breaks, backslashes,
 * quotes, blanks at the ends and an empty string. Every row gets a fresh temporary folder. After
 * the value it writes a separate "DomainOnly" entry, then reads both back, along with a key that
 * was never written.
 */
#include "app/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void encodingRoundTrips_data();
    void encodingRoundTrips();
};

void TestSettingsStore::encodingRoundTrips_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("ico jpg");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc\rd");
    QTest::newRow("backslashes") << QStringLiteral("\\n is not a break \\\\");
    QTest::newRow("blanks at the ends") << QStringLiteral("  x  ");
    QTest::newRow("in quotes") << QStringLiteral("\"x\"");
    QTest::newRow("in single quotes") << QStringLiteral("'x'");
    // The value carries a section header and a key line of its own. DomainOnly is written as "0"
    // afterwards and must read back as "0", so this text has to stay inside Key's value.
    QTest::newRow("a forged key") << QStringLiteral("x\r\n[Settings]\r\nDomainOnly=1");
    QTest::newRow("empty") << QString();
}

void TestSettingsStore::encodingRoundTrips()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    QString error;
    QVERIFY(store.write(QStringLiteral("Key"), value, &error));
    QVERIFY(store.write(QStringLiteral("DomainOnly"), QStringLiteral("0"), &error));
    QCOMPARE(store.read(QStringLiteral("Key"), QStringLiteral("absent")), value);
    QCOMPARE(store.read(QStringLiteral("DomainOnly")), QStringLiteral("0"));
    // A key never written yields the default passed to read.
    QCOMPARE(store.read(QStringLiteral("Missing"), QStringLiteral("absent")), QStringLiteral("absent"));
    // a stored value without any escape reads as written
    QCOMPARE(SettingsStore::decodeValue(QStringLiteral("*/a/*")), QStringLiteral("*/a/*"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
