/*
 * Tests the about box and its falling-drops animation without a real desktop. AboutAnimation gets
 * the counting source, so its seeding and its step rule give fixed results that can be checked
 * exactly. TAboutBox is built on AppServices whose URL, file and error-box callbacks only record
 * what they are given, so clicks, the sliding hidden panel and the license command show up as
 * recorded lists. The last test checks that the platform's window-title rule leaves the boxes'
 * captions unchanged under the program's application set-up.
 */
#include "support/controllookup.h"
#include "app/aboutanimation.h"
#include "app/aboutbox.h"
#include "app/appsetup.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QUrl>
#include <qpa/qplatformwindow.h>

namespace {
// A repeatable "random" source: low + a counter, wrapped into the range.
std::function<int(int, int)> counting()
{
    // The counter sits behind a shared_ptr so that every copy of the returned function advances
    // the same count; with the range 1..3 the calls give 1, 2, 3, 1, and so on.
    auto n = std::make_shared<int>(0);
    return [n](int low, int high) { return low + ((*n)++ % (high - low + 1)); };
}
} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    void seeding();
    void stepsAndColours();
    void slideAndLicense();
    void titlesStandAsWritten();
};

void TestAboutBox::seeding()
{
    // The cell grid comes from the width and height passed in: 460 / 8 gives 57 columns and 400 /
    // 12 gives 33 rows, so 114 drops are expected, two per column.
    AboutAnimation a(counting());
    QImage canvas(446, 374, QImage::Format_RGB32);
    a.layout(canvas, 460, 400);
    QCOMPARE(a.matrixWidth(), 460 / 8);
    QCOMPARE(a.matrixHeight(), 400 / 12);
    // drops() is static, so each call to layout refills one shared list rather than a list per
    // instance.
    const auto &drops = AboutAnimation::drops();
    QCOMPARE(int(drops.size()), 2 * a.matrixWidth());
    for (size_t n = 0; n < drops.size(); ++n) {
        QCOMPARE(drops[n].column, int(n) % a.matrixWidth());
        QVERIFY(drops[n].speed >= 1 && drops[n].speed <= 3);
        QVERIFY(drops[n].brightness >= 0 && drops[n].brightness <= 99);
        QVERIFY(drops[n].row >= 0 && drops[n].row < a.matrixHeight());
    }
    QImage huge(10, 10, QImage::Format_RGB32);
    // A width of 8 * 4000 asks for 4000 columns and would give 8000 drops; the list stops at
    // maxDrops. Only the width argument counts here, not the size of the 10 x 10 image.
    a.layout(huge, 8 * 4000, 120);
    QCOMPARE(int(AboutAnimation::drops().size()), AboutAnimation::maxDrops);
}

void TestAboutBox::stepsAndColours()
{
    QCOMPARE(AboutAnimation::headColor(99), QColor(148, 252, 98));
    QCOMPARE(AboutAnimation::trailColor(99), QColor(49, 84, 32));
    // Brightness 0 gives black, so a drop that has faded out cannot be told from the background.
    QCOMPARE(AboutAnimation::headColor(0), QColor(0, 0, 0));

    AboutAnimation a(counting());
    QImage canvas(446, 374, QImage::Format_RGB32);
    a.layout(canvas, 446, 374);
    auto &drops = AboutAnimation::drops();
    // Two drops are set by hand. The first two fields are column and row, as the checks below
    // show.
    drops.resize(2);
    drops[0] = {3, 5, 1, 99};
    drops[1] = {4, a.matrixHeight() + 1, 2, 50};
    // stepCounter() is static and returns a reference. Starting it at 1 fixes which drops move:
    // speed 1 moves on every step, speed 2 only when the counter reaches 2.
    AboutAnimation::stepCounter() = 1;
    a.step(canvas); // counter 1: speed 1 moves, speed 2 waits
    QCOMPARE(drops[0].row, 6);
    QCOMPARE(drops[1].row, a.matrixHeight() + 1);
    a.step(canvas); // counter 2: both move; the second passes the bottom and starts again
    QCOMPARE(drops[0].row, 7);
    QCOMPARE(drops[1].row, 0);
    QCOMPARE(AboutAnimation::stepCounter(), 3);
    // the head of the first drop was drawn in its cell
    bool lit = false;
    // Cells are 8 pixels wide and 12 high, so row 6 of column 3 covers y 72 to 83 and x 24 to 31.
    for (int y = 6 * 12; y < 7 * 12; ++y)
        for (int x = 3 * 8; x < 4 * 8; ++x)
            lit = lit || canvas.pixelColor(x, y) != QColor(Qt::black);
    QVERIFY(lit);
}

void TestAboutBox::slideAndLicense()
{
    QTemporaryDir dir;
    QStringList boxes;
    QStringList files;
    AppServices services;
    services.programFolder = dir.path();
    services.vendorHost = QStringLiteral("merivax.example");
    QList<QUrl> opened;
    // Each service only records what it receives, so the asserts below can see every URL, file and
    // box the about box tried to open.
    services.openUrl = [&](const QUrl &u) { opened << u; };
    services.openLocalFile = [&](const QString &p) { files << p; };
    // A box is recorded as caption|text, and the caption is the third argument; the license
    // failure below is therefore "License|File not found!".
    services.errorBox = [&](QWidget *, const QString &t, const QString &c) { boxes << c + u'|' + t; };
    TAboutBox box(QStringLiteral("Orvanta"), QStringLiteral("4.0"), services, counting());
    QCOMPARE(box.windowTitle(), QStringLiteral("About Orvanta"));
    QCOMPARE(ctl<QLabel>(box, "Label2")->text(), QStringLiteral("Orvanta 4.0"));
    QCOMPARE(box.size(), QSize(446, 374));
    QVERIFY(ctl<QTimer>(box, "tmTimer")->isActive());
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    // The frame's centre must match the screen's free area, not the whole screen, so taskbars are
    // allowed for.
    QCOMPARE(box.frameGeometry().center(), box.screen()->availableGeometry().center()); // centred on the screen

    // a click on the site label is the primary button's
    QTest::mouseClick(ctl<QLabel>(box, "Label5"), Qt::RightButton);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(ctl<QLabel>(box, "Label5"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);

    // Panel1's starting x is kept so the test can check below that the panel really returns to it.
    const int home = ctl<QFrame>(box, "Panel1")->x();
    QTest::mouseDClick(ctl<QLabel>(box, "Image1"), Qt::LeftButton);
    QVERIFY(ctl<QFrame>(box, "PanelEgg")->isVisibleTo(&box) && ctl<QTimer>(box, "TimerEgg")->isActive());
    QTest::mouseDClick(ctl<QLabel>(box, "ImageEgg"), Qt::LeftButton); // while sliding: nothing
    QVERIFY(ctl<QFrame>(box, "PanelEgg")->isVisibleTo(&box));
    // The slide has ended once TimerEgg stops. Panel1 must then lie past the box's right edge, and
    // a double-click on the hidden image now slides it back.
    QTRY_VERIFY_WITH_TIMEOUT(!ctl<QTimer>(box, "TimerEgg")->isActive(), 10000);
    QVERIFY(ctl<QFrame>(box, "Panel1")->x() > box.width());
    QTest::mouseDClick(ctl<QLabel>(box, "ImageEgg"), Qt::LeftButton);
    QVERIFY(!ctl<QFrame>(box, "PanelEgg")->isVisibleTo(&box));
    QCOMPARE(ctl<QFrame>(box, "Panel1")->x(), home);

    // The program folder starts empty, so the first trigger finds no license.txt and shows the
    // error box. Once an empty license.txt exists, the second trigger hands its path to
    // openLocalFile.
    ctl<QAction>(box, "LicensePrivacyPolicy1")->trigger();
    QCOMPARE(boxes, QStringList{QStringLiteral("License|File not found!")});
    QFile license(dir.filePath(QStringLiteral("license.txt")));
    QVERIFY(license.open(QIODevice::WriteOnly));
    license.close();
    ctl<QAction>(box, "LicensePrivacyPolicy1")->trigger();
    QCOMPARE(files, QStringList{dir.filePath(QStringLiteral("license.txt"))});
}

namespace {
// The platform windows' own title rule, reached from a derived class (it is protected there).
struct TitleRule : QPlatformWindow
{
    using QPlatformWindow::formatWindowTitle;
};
} // namespace

void TestAboutBox::titlesStandAsWritten()
{
    // the title a platform window sends to the window system is made by formatWindowTitle: with the
    // program's set-up, the boxes' captions reach it exactly as written
    AppSetup::configureApplication();
    // The comparison fails if formatWindowTitle adds anything to a caption, such as the separator
    // passed here followed by other text.
    for (const QString &caption : {QStringLiteral("Warning"), QStringLiteral("Confirmation"), QStringLiteral("ERROR"),
                                   QStringLiteral("IMPORTANT"), QStringLiteral("License"), QStringLiteral("Success"),
                                   QStringLiteral("Failure"), QStringLiteral("Orvanta feedback")})
        QCOMPARE(TitleRule::formatWindowTitle(caption, QStringLiteral(" \u2014 ")), caption);
}

// QTEST_MAIN builds the application object the widgets need and runs the four private slots in
// declaration order.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
