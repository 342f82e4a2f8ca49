/*
 * Checks the INI reader and writer, and the atomic file writer, against real files in temporary
 * folders. Each reading row writes raw bytes and asks for one key of one section with a default,
 * so each row pins down one parsing rule. The writing test alternates two instances on one file
 * and compares the exact bytes that result. The atomic-writer tests check that a replaced file
 * keeps its mode bits, and that a failed write leaves the old content whole and reports the
 * system's error text.
 */
#include "platform/atomicfile.h"
#include "platform/profilefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void writingKeepsOtherKeys();
    void unwritableFileIsReported();
    void replacingKeepsThePermissionBits_data();
    void replacingKeepsThePermissionBits();
    void aFailedWriteSaysTheSystemsReason();
};

void TestProfileFile::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Every row begins with another section that also holds key A, so a reader that ignored
    // section names would return "wrong" instead of the expected value or the default.
    const QByteArray base = "[Other]\r\nA=wrong\r\n[settings]\r\n";
    QTest::newRow("names ignore case") << base + "startURL=http://x\r\n" << QStringLiteral("StartURL") << QStringLiteral("http://x");
    QTest::newRow("text after the first equals") << base + "A=b=c\r\n" << QStringLiteral("A") << QStringLiteral("b=c");
    QTest::newRow("blanks around removed") << base + "  A  =   v w  \r\n" << QStringLiteral("A") << QStringLiteral("v w");
    // Doubled quotes around x lose only their outer pair, so the value keeps one pair of quotes.
    QTest::newRow("one pair of quotes dropped") << base + "A=\"\"x\"\"\r\n" << QStringLiteral("A") << QStringLiteral("\"x\"");
    QTest::newRow("single quotes dropped") << base + "A='x'\n" << QStringLiteral("A") << QStringLiteral("x");
    QTest::newRow("unbalanced quote kept") << base + "A=\"x\r\n" << QStringLiteral("A") << QStringLiteral("\"x");
    QTest::newRow("missing key gives the default") << base << QStringLiteral("A") << QStringLiteral("default");
    // 3000 characters go in and 2047 come out: the reader keeps at most 2047 characters of a
    // value. This line also has no line end.
    QTest::newRow("value cut at 2047") << base + "A=" + QByteArray(3000, 'v') << QStringLiteral("A") << QString(2047, u'v');
    // Ten bytes with a NUL and a 0xFF byte and no section at all must give the default, not an
    // error.
    QTest::newRow("not an INI at all") << QByteArray("\x00\x01garbage\xff", 10) << QStringLiteral("A") << QStringLiteral("default");
    QTest::newRow("UTF-8 value") << base + "A=caf\xc3\xa9\r\n" << QStringLiteral("A") << QStringLiteral("caf\u00e9");
}

void TestProfileFile::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // The lookup asks for "Settings" while the file holds "[settings]", so every row also checks
    // that section names ignore case.
    QCOMPARE(ProfileFile(path).readString(QStringLiteral("Settings"), key, QStringLiteral("default")), value);
}

void TestProfileFile::writingKeepsOtherKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ProfileFile a(path);
    ProfileFile b(path); // a second instance on the same file
    QString error;
    // The writes alternate between the two instances, so each write has to work from the file as
    // it stands; otherwise b's write would drop the key that a wrote.
    QVERIFY(a.writeString(QStringLiteral("Settings"), QStringLiteral("One"), QStringLiteral("1"), &error));
    QVERIFY(b.writeString(QStringLiteral("Settings"), QStringLiteral("Two"), QStringLiteral("2"), &error));
    // Writing "ONE" into "settings" replaces the existing "One" line in place. As the expected
    // bytes show, the section keeps its first spelling and the key takes the new one.
    QVERIFY(a.writeString(QStringLiteral("settings"), QStringLiteral("ONE"), QStringLiteral("uno"), &error));
    QVERIFY(b.writeString(QStringLiteral("Other"), QStringLiteral("X"), QStringLiteral("y"), &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes show CR LF line ends, sections in the order they were first written, and
    // a new section appended at the end.
    QCOMPARE(f.readAll(), QByteArray("[Settings]\r\nONE=uno\r\nTwo=2\r\n[Other]\r\nX=y\r\n"));
    QCOMPARE(b.readString(QStringLiteral("SETTINGS"), QStringLiteral("one"), QString()), QStringLiteral("uno"));
}

void TestProfileFile::unwritableFileIsReported()
{
    QString error;
    ProfileFile p(QStringLiteral("/nonexistent-dir/settings.ini"));
    QVERIFY(!p.writeString(QStringLiteral("Settings"), QStringLiteral("A"), QStringLiteral("1"), &error));
    // The error text must contain the path, so the message tells which file failed.
    QVERIFY2(error.contains(QStringLiteral("/nonexistent-dir/settings.ini")), qPrintable(error));
}

void TestProfileFile::replacingKeepsThePermissionBits_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private") << 0600;
    QTest::newRow("read-only") << 0444;
    // 02750 includes the set-group-ID bit, which the 07777 mask below compares along with the
    // permission bits.
    QTest::newRow("set-group-ID") << 02750;
}

void TestProfileFile::replacingKeepsThePermissionBits()
{
    // every file the program writes goes through the atomic writer: the new file takes the old mode
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.ini"));
    QString error;
    QVERIFY2(AtomicFile::write(path, "old", &error), qPrintable(error));
    const QByteArray native = QFile::encodeName(path);
    // chmod runs between the two writes, so the second write finds an existing mode to carry over.
    QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
    QVERIFY2(AtomicFile::write(path, "new", &error), qPrintable(error));
    struct stat now = {};
    QCOMPARE(::stat(native.constData(), &now), 0);
    // Only the low twelve mode bits are compared; st_mode also holds the file-type bits, which the
    // table values leave out.
    QCOMPARE(int(now.st_mode & 07777), mode);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
}

void TestProfileFile::aFailedWriteSaysTheSystemsReason()
{
    // a file size limit stands in for a full disk: the write stops part-way, and the message gives the
    // system's reason, not "Unknown error"; the old file stays whole
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QString error;
    QVERIFY2(AtomicFile::write(path, "old", &error), qPrintable(error));
    rlimit old = {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the test process by default; with
    // the signal ignored, the write fails with EFBIG instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A 64 KiB limit against a 1 MiB write makes the write stop part-way.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = AtomicFile::write(path, QByteArray(1024 * 1024, 'x'), &error);
    // The old limit and handler are restored before any check runs, so a failing QVERIFY cannot
    // leave the process limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QVERIFY(!error.contains(QStringLiteral("Unknown error")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
