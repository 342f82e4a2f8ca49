#include "platform/error.h"
#include "crawl/links/urlmask.h"

#include <QTest>

class TestUrlMask : public QObject
{
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void invalid_data();
    void invalid();
    void longTextStaysLinear();
};

void TestUrlMask::matching_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    const QString priv = QStringLiteral("https://example.com/private/*");
    QTest::newRow("prefix mask, child") << priv << QStringLiteral("https://example.com/private/a") << true;
    QTest::newRow("prefix mask, letters ignore case") << priv << QStringLiteral("https://EXAMPLE.com/Private/a") << true;
    QTest::newRow("prefix mask, no trailing slash") << priv << QStringLiteral("https://example.com/private") << false;
    QTest::newRow("star matches none") << QStringLiteral("a*b") << QStringLiteral("ab") << true;
    QTest::newRow("stars in a row act as one") << QStringLiteral("a***b") << QStringLiteral("axxb") << true;
    QTest::newRow("star backtracks") << QStringLiteral("*ab*ab") << QStringLiteral("xabyabab") << true;
    QTest::newRow("star no match") << QStringLiteral("*ab*ab") << QStringLiteral("xabyab-") << false;
    QTest::newRow("question is one char") << QStringLiteral("a?c") << QStringLiteral("abc") << true;
    QTest::newRow("question needs a char") << QStringLiteral("a?c") << QStringLiteral("ac") << false;
    QTest::newRow("question after star is absorbed") << QStringLiteral("a*?") << QStringLiteral("a") << true;
    QTest::newRow("questions after star absorbed") << QStringLiteral("*??x") << QStringLiteral("x") << true;
    QTest::newRow("question before star counts") << QStringLiteral("?*") << QStringLiteral("") << false;
    QTest::newRow("set member") << QStringLiteral("[abc]x") << QStringLiteral("bx") << true;
    QTest::newRow("set ignores case") << QStringLiteral("[abc]x") << QStringLiteral("Bx") << true;
    QTest::newRow("set range") << QStringLiteral("v[0-9]") << QStringLiteral("v7") << true;
    QTest::newRow("set range miss") << QStringLiteral("v[0-9]") << QStringLiteral("vx") << false;
    QTest::newRow("negated set") << QStringLiteral("[!a]") << QStringLiteral("b") << true;
    QTest::newRow("negated set miss") << QStringLiteral("[!a]") << QStringLiteral("A") << false;
    QTest::newRow("negated set matches beyond 255") << QStringLiteral("[!a]") << QStringLiteral("\u20ac") << true;
    QTest::newRow("set never holds beyond 255") << QStringLiteral("[a\u20ac]") << QStringLiteral("\u20ac") << false;
    QTest::newRow("reversed range adds only its start") << QStringLiteral("[z-a]") << QStringLiteral("z") << true;
    QTest::newRow("reversed range adds nothing else") << QStringLiteral("[z-a]") << QStringLiteral("m") << false;
    QTest::newRow("literal non-letter exact") << QStringLiteral("\u00e9") << QStringLiteral("\u00c9") << false;
    QTest::newRow("surrogate pair literal") << QStringLiteral("a\U0001F600*") << QStringLiteral("a\U0001F600b") << true;
    QTest::newRow("surrogate pair mismatch") << QStringLiteral("a\U0001F600") << QStringLiteral("a\U0001F601") << false;
    QTest::newRow("empty mask, empty text") << QString() << QString() << true;
    QTest::newRow("empty mask, text") << QString() << QStringLiteral("x") << false;
    QTest::newRow("star alone, empty text") << QStringLiteral("*") << QString() << true;
    QTest::newRow("whole text must match") << QStringLiteral("abc") << QStringLiteral("abcd") << false;
    QTest::newRow("thirty starred elements") << QStringLiteral("*a").repeated(29) + u'*' << QStringLiteral("a").repeated(40) << true;
}

void TestUrlMask::matching()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(UrlMask(mask).matches(text), matches);
}

void TestUrlMask::invalid_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("position");
    QTest::newRow("set not closed") << QStringLiteral("ab[cd") << 6;
    QTest::newRow("empty set") << QStringLiteral("x[]") << 3;
    QTest::newRow("empty negated set") << QStringLiteral("[!]") << 3;
    QTest::newRow("dash first in set") << QStringLiteral("a[-z]") << 3;
    QTest::newRow("dash first in negated set") << QStringLiteral("[!-z]") << 3;
    QTest::newRow("range cut by the end") << QStringLiteral("[a-") << 4;
    QTest::newRow("set of characters beyond 255 only") << QStringLiteral("[\u20ac]") << 3;
    QTest::newRow("31 starred elements") << QStringLiteral("*a").repeated(31) << 62;
    QTest::newRow("31st starred element is the end") << QStringLiteral("*a").repeated(30) + u'*' << 62;
    QTest::newRow("31st starred element is a set") << QStringLiteral("*a").repeated(30) + QStringLiteral("*[xy]") << 65;
}

void TestUrlMask::invalid()
{
    QFETCH(QString, mask);
    QFETCH(int, position);
    UrlMask m(mask);
    QVERIFY(!m.isValid());
    const QString expected = QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(position);
    try {
        m.matches(QStringLiteral("anything"));
        QFAIL("an invalid mask must raise");
    } catch (const OrvantaError &e) {
        QCOMPARE(e.message(), expected);
    }
}

void TestUrlMask::longTextStaysLinear()
{
    // a backtracking matcher would take ages here
    const QString text = QStringLiteral("a").repeated(200000);
    QVERIFY(!UrlMask(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")).matches(text));
    QVERIFY(UrlMask(QStringLiteral("*a*a*a*a*a*a*a*a*a*a")).matches(text));
}

QTEST_GUILESS_MAIN(TestUrlMask)
#include "tst_urlmask.moc"
