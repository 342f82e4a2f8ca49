/*
 * Tests the main window TAppForm end to end. Most tests build an AppFixture Fixture whose services
 * record message boxes (as caption|text), opened URLs, beeps and restarts. The same fixture can
 * write the INI file before the form starts and read it back afterwards. The tests drive controls
 * by object name and check both what the window shows and what reaches the INI file. One
 * TestServer, started once for the class, serves the pages that real scans and URL re-checks
 * fetch, including a stalling path that catches a scan in the middle of a fetch. The last test
 * sends the update check to a second TestServer through environment variables and follows it
 * across two windows that share one fixture.
 */
#include "app/appform.h"
#include "support/controllookup.h"
#include "app/apptexts.h"
#include "app/resultsmodel.h"
#include "app/appicons.h"
#include "app/settingsstore.h"
#include "app/shownrowsmodel.h"
#include "app/versioninfo.h"
#include "app/errorsview.h"
#include "crawl/fetch/scanoptions.h"
#include "platform/listseparator.h"
#include "services/gui/newversion.h"
#include "services/updatecheck.h"
#include "support/appfixture.h"
#include "support/testserver.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QSpinBox>
#include <QRegularExpression>
#include <QScreen>
#include <QDropEvent>
#include <QTreeView>


using namespace AppFixture;

class TestAppForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionData();
    void firstStart();
    void storedQuirks_data();
    void storedQuirks();
    void writeTriggersSurviveARestart();
    void settingsFallBackWhenProgramFolderHasProbe();
    void refusedWriteIsShownAndControlKeepsValue();
    void resetToDefaults();
    void startRefusals();
    void scanRunsAndReturnsToIdle();
    void stopRequest();
    void invalidMaskShowsErrorAndReturnsToIdle();
    void exitDuringAScanWaitsForTheWorker();
    void commandsOnRows();
    void loadAndDropFiles();
    void filesDroppedOnAnyBoxLoadTheList();
    void agentBoxAndTextBoxes();
    void checkUrlLeavesTheDefaultCursor();
    void errorsTabFollowsErrors();
    void helpAndDisplayOptions();
    void exportsAndTheDropDown();
    void updateCheckPopupAndMenu();

private:
    // One server for the whole class. initTestCase checks it first, because a failed initTestCase
    // stops QtTest from running the other tests, which would all need it.
    TestServer m_server;
};

void TestAppForm::initTestCase()
{
    QVERIFY(m_server.isRunning());
}

void TestAppForm::versionData()
{
    // The GUI program's path comes from the build-time ORVANTA_GUI definition. Its version data
    // must show company, product and a 4.0 version, and the form's identity in firstStart reports
    // the same 4.0.
    const TEXEVersionData data = GetEXEVersionData(QStringLiteral(ORVANTA_GUI));
    QCOMPARE(data.CompanyName, QStringLiteral("MERIVAX"));
    QCOMPARE(data.ProductName, QStringLiteral("Orvanta"));
    QCOMPARE(data.major, quint16(4));
    QCOMPARE(data.minor, quint16(0));
    // The test program's own file is expected to carry no such data, so reading it throws, just as
    // a missing path does.
    QVERIFY_THROWS_EXCEPTION(VersionInfoError, GetEXEVersionData(QCoreApplication::applicationFilePath()));
    QVERIFY_THROWS_EXCEPTION(VersionInfoError, GetEXEVersionData(QStringLiteral("/nonexistent")));
}

void TestAppForm::firstStart()
{
    Fixture f;
    TAppForm form(f.services());
    QCOMPARE(form.windowTitle(), QStringLiteral("MERIVAX - Orvanta"));
    QCOMPARE(form.identity().version, QStringLiteral("4.0"));
    // With no stored position, the window is first placed at the centre of the screen's free area.
    QCOMPARE(form.frameGeometry().center(), form.screen()->availableGeometry().center()); // first shown centred
    QVERIFY(ctl<QRadioButton>(form, "RadioButton3")->isChecked());
    QVERIFY(ctl<QCheckBox>(form, "CheckBoxDetectLinks")->isChecked());
    QVERIFY(!ctl<QCheckBox>(form, "CheckBoxRecursive")->isChecked());
    QVERIFY(!ctl<QWidget>(form, "Panel4")->isVisibleTo(&form));
    QCOMPARE(ctl<QLineEdit>(form, "Edit3")->text(), QStringLiteral("5000"));
    QCOMPARE(ctl<QComboBox>(form, "ComboBox1")->currentText(), ctl<QComboBox>(form, "ComboBox1")->itemText(0));
    QCOMPARE(ctl<QComboBox>(form, "ComboBox1")->count(), 5);
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("https://merivax.example"));
    // A first start writes exactly these three keys at once, with CRLF line ends and under the
    // Settings section, even though no control was touched.
    QCOMPARE(f.ini(), QByteArray("[Settings]\r\nDomainOnly=0\r\nSubDomainOnly=0\r\nRecursive=0\r\n"));
    QCOMPARE(ctl<QLineEdit>(form, "Edit3")->accessibleName(), QStringLiteral("Connection Timeout (ms)"));
    QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->accessibleName(), QStringLiteral("Ignore URLs"));
    // The tester watches every signal the results model sends while rows are added, given a
    // status, cleared of it and removed, and reports any break of the model contract.
    QAbstractItemModelTester tester(&form.results());
    form.results().appendRows({QStringLiteral("http://a/"), QStringLiteral("http://b/")});
    form.results().addStatus(1, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
    form.results().clearStatus(1);
    form.results().clear();
}

void TestAppForm::storedQuirks_data()
{
    // Each row pairs raw INI bytes with a tag; storedQuirks picks its checks by the tag, so a new
    // tag also needs a branch there.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expect");
    // With both scope keys set, the domain scope wins over the subdomain scope.
    QTest::newRow("both scope keys set") << QByteArray("[Settings]\r\nDomainOnly=1\r\nSubDomainOnly=1\r\n") << QStringLiteral("domain");
    QTest::newRow("subdomain") << QByteArray("[Settings]\r\nDomainOnly=0\r\nSubDomainOnly=1\r\n") << QStringLiteral("subdomain");
    QTest::newRow("detect off, recursive on by hand") << QByteArray("[Settings]\r\nDetectHyperlinks=0\r\nRecursive=1\r\n") << QStringLiteral("nodetect");
    QTest::newRow("empty timeout") << QByteArray("[Settings]\r\nConnectionTimeout=\r\nResponseTimeout=123\r\n") << QStringLiteral("timeouts");
    // The section and key are written in lower case here and are still read, so names are matched
    // without regard to case.
    QTest::newRow("options shown") << QByteArray("[settings]\r\nshowoptions=1\r\n") << QStringLiteral("shown");
    // In the file the masks hold escaped line breaks and a doubled backslash; in the memo they
    // become real line breaks (one empty line among them) and a single backslash.
    QTest::newRow("mask lines") << QByteArray("[Settings]\r\nIgnoreURLs=*a*\\r\\n\\r\\n*b\\\\c*\r\nStartURL=http://x.test\r\n") << QStringLiteral("masks");
    QTest::newRow("hand-written mask") << QByteArray("[Settings]\r\nIgnoreURLs=C:\\new\\*\r\n") << QStringLiteral("handwritten");
    // A file that is not an INI at all must give plain defaults and no message box, as the check
    // after the branches requires.
    QTest::newRow("not an INI") << QByteArray("\x00\xff garbage\n=\n[") << QStringLiteral("defaults");
}

void TestAppForm::storedQuirks()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expect);
    Fixture f;
    f.writeIni(ini);
    TAppForm form(f.services());
    if (expect == QStringLiteral("domain")) {
        QVERIFY(ctl<QRadioButton>(form, "RadioButton1")->isChecked());
    } else if (expect == QStringLiteral("subdomain")) {
        QVERIFY(ctl<QRadioButton>(form, "RadioButton2")->isChecked());
    } else if (expect == QStringLiteral("nodetect")) {
        QVERIFY(!ctl<QCheckBox>(form, "CheckBoxDetectLinks")->isChecked());
        QVERIFY(!ctl<QCheckBox>(form, "CheckBoxRecursive")->isChecked());
        QVERIFY(!ctl<QCheckBox>(form, "CheckBoxRecursive")->isEnabled());
        // Recursive=1 written by hand counts for nothing while link detection is off: the box is
        // cleared and disabled, and the file is corrected to Recursive=0.
        QVERIFY(f.ini().contains("Recursive=0\r\n"));
    } else if (expect == QStringLiteral("timeouts")) {
        // An empty ConnectionTimeout falls back to the 5000 default, while the valid
        // ResponseTimeout of 123 is kept.
        QCOMPARE(ctl<QLineEdit>(form, "Edit3")->text(), QStringLiteral("5000"));
        QCOMPARE(ctl<QLineEdit>(form, "Edit4")->text(), QStringLiteral("123"));
    } else if (expect == QStringLiteral("shown")) {
        QVERIFY(ctl<QWidget>(form, "Panel4")->isVisibleTo(&form) && ctl<QWidget>(form, "Panel6")->isVisibleTo(&form));
        QVERIFY(ctl<QAction>(form, "DisplayOptions1")->isChecked());
    } else if (expect == QStringLiteral("handwritten")) {
        // The stored text holds a backslash followed by n, yet it stays one line, unlike the
        // escaped breaks of the masks case.
        QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->toPlainText(), QStringLiteral("C:\\new\\*")); // one mask line, as written
        QVERIFY(f.ini().contains("IgnoreURLs=C:\\new\\*\r\n"));          // and not rewritten
    } else if (expect == QStringLiteral("masks")) {
        QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->toPlainText(), QStringLiteral("*a*\n\n*b\\c*"));
        QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://x.test"));
    } else {
        QVERIFY(ctl<QRadioButton>(form, "RadioButton3")->isChecked());
        QCOMPARE(ctl<QLineEdit>(form, "Edit2")->text(), ScanDefaults::ignoreExtensions());
    }
    // No stored file, not even a broken one, may bring up a message box at start.
    QVERIFY(f.desktop.boxes.isEmpty());
}

void TestAppForm::writeTriggersSurviveARestart()
{
    Fixture f;
    {
        // The form lives only inside this block; every change below must already be in the INI
        // when it is destroyed, because the second form reads only the file.
        TAppForm form(f.services());
        ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QStringLiteral("http://one.test/\nhttp://two.test/"));
        ctl<QRadioButton>(form, "RadioButton2")->setChecked(true);
        ctl<QCheckBox>(form, "CheckBoxRecursive")->setChecked(true);
        ctl<QLineEdit>(form, "Edit3")->setText(QStringLiteral("1234"));
        // An empty response timeout is stored in a way that reads back as the 5000 default.
        ctl<QLineEdit>(form, "Edit4")->setText(QString());
        ctl<QComboBox>(form, "ComboBox1")->setCurrentIndex(2);
        ctl<QLineEdit>(form, "Edit2")->setText(QStringLiteral("  css js  "));
        ctl<QPlainTextEdit>(form, "Memo1")->setPlainText(QStringLiteral("*/private/*\n\"quoted\"\n*\\x"));
        ctl<QCheckBox>(form, "CheckBoxAcceptInvalidCerts")->setChecked(true);
        ctl<QSpinBox>(form, "SpinMaxURLs")->setValue(250);
        ctl<QCheckBox>(form, "CheckBoxPoliteRetries")->setChecked(false);
        // Emptying the start list writes nothing, so the value stored before survives; of the two
        // lines set above, only the first is reloaded.
        ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QString()); // emptied completely: nothing written
    }
    TAppForm again(f.services());
    QCOMPARE(ctl<QPlainTextEdit>(again, "Edit1")->toPlainText(), QStringLiteral("http://one.test/"));
    QVERIFY(ctl<QRadioButton>(again, "RadioButton2")->isChecked());
    QVERIFY(ctl<QCheckBox>(again, "CheckBoxRecursive")->isChecked());
    QCOMPARE(ctl<QLineEdit>(again, "Edit3")->text(), QStringLiteral("1234"));
    QCOMPARE(ctl<QLineEdit>(again, "Edit4")->text(), QStringLiteral("5000"));
    QCOMPARE(ctl<QComboBox>(again, "ComboBox1")->currentText(), ctl<QComboBox>(again, "ComboBox1")->itemText(2));
    // The extension box is stored with its leading and trailing spaces intact.
    QCOMPARE(ctl<QLineEdit>(again, "Edit2")->text(), QStringLiteral("  css js  "));
    QCOMPARE(ctl<QPlainTextEdit>(again, "Memo1")->toPlainText(), QStringLiteral("*/private/*\n\"quoted\"\n*\\x"));
    QVERIFY(ctl<QCheckBox>(again, "CheckBoxAcceptInvalidCerts")->isChecked());
    QCOMPARE(ctl<QSpinBox>(again, "SpinMaxURLs")->value(), 250);
    QVERIFY(f.ini().contains("MaxURLs=250\r\n"));
    QVERIFY(!ctl<QCheckBox>(again, "CheckBoxPoliteRetries")->isChecked());
    // no value can forge another key
    QVERIFY(!f.ini().contains("\n\"quoted\""));
}

void TestAppForm::settingsFallBackWhenProgramFolderHasProbe()
{
    Fixture f;
    // A file named chk.tmp in the program folder makes the form keep its INI under the fixture's
    // config folder instead of the program folder.
    QFile probe(f.programFolder() + QStringLiteral("/chk.tmp"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    TAppForm form(f.services());
    QCOMPARE(form.settings().iniPath(), f.dir.filePath(QStringLiteral("config/MERIVAX/Orvanta/settings.ini")));
    QVERIFY(QFile::exists(form.settings().iniPath()));
    QVERIFY(QFile::exists(probe.fileName())); // the probe of another is left alone
}

void TestAppForm::refusedWriteIsShownAndControlKeepsValue()
{
    Fixture f;
    // A folder at the INI's path makes every write fail, so each step that writes settings meets a
    // refusal.
    QVERIFY(QDir().mkpath(f.iniPath())); // a folder where the file should be: every write fails
    TAppForm form(f.services());
    // the load step ended at its first refused key; the box names the file
    QCOMPARE(f.desktop.boxes.size(), 1);
    QVERIFY2(f.desktop.boxes.first().startsWith(QStringLiteral("Orvanta|")), qPrintable(f.desktop.boxes.first()));
    QVERIFY(f.desktop.boxes.first().contains(f.iniPath()));
    ctl<QLineEdit>(form, "Edit3")->setText(QStringLiteral("77"));
    QCOMPARE(ctl<QLineEdit>(form, "Edit3")->text(), QStringLiteral("77"));
    // Each refused edit adds exactly one box, and the typed value stays in the control.
    QCOMPARE(f.desktop.boxes.size(), 2);
    // a handler that writes two keys shows one box for a refused write and stops there
    ctl<QRadioButton>(form, "RadioButton2")->setChecked(true);
    QCOMPARE(f.desktop.boxes.size(), 3);
    QVERIFY(ctl<QCheckBox>(form, "CheckBoxRecursive")->isEnabled());
    ctl<QCheckBox>(form, "CheckBoxRecursive")->setChecked(true);
    const int before = int(f.desktop.boxes.size());
    ctl<QCheckBox>(form, "CheckBoxDetectLinks")->setChecked(false);
    // Turning detection off refuses its first write, shows one box and goes no further. The
    // recursive box is therefore neither cleared nor disabled, unlike the nodetect case of
    // storedQuirks.
    QCOMPARE(int(f.desktop.boxes.size()), before + 1);
    QVERIFY(ctl<QCheckBox>(form, "CheckBoxRecursive")->isChecked() && ctl<QCheckBox>(form, "CheckBoxRecursive")->isEnabled()); // left alone
}

void TestAppForm::resetToDefaults()
{
    Fixture f;
    TAppForm form(f.services());
    ctl<QLineEdit>(form, "Edit3")->setText(QStringLiteral("99"));
    // Until confirmAnswer is set to true, the restart question is declined: the INI is kept and no
    // restart is counted.
    ctl<QAction>(form, "ResettoDefaults1")->trigger();
    QCOMPARE(f.desktop.boxes.last(), QStringLiteral("Confirmation|Restart Application?"));
    QVERIFY(QFile::exists(f.iniPath()));
    QCOMPARE(f.desktop.restarts, 0);
    f.desktop.confirmAnswer = true;
    ctl<QAction>(form, "ResettoDefaults1")->trigger();
    // A confirmed reset deletes the INI and asks for exactly one restart.
    QVERIFY(!QFile::exists(f.iniPath()));
    QCOMPARE(f.desktop.restarts, 1);
}

void TestAppForm::startRefusals()
{
    Fixture f;
    TAppForm form(f.services());
    // Input of only spaces, tabs and line breaks counts as no URL.
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QStringLiteral(" \t\n  \n"));
    ctl<QPushButton>(form, "Button1")->click();
    QCOMPARE(f.desktop.boxes.last(), QStringLiteral("Warning|Please enter URL!"));
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));

    // This stale row shows that the list is cleared before the empty timeout is rejected.
    form.results().appendRows({QStringLiteral("old row")});
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QStringLiteral("example.test"));
    ctl<QLineEdit>(form, "Edit3")->setText(QString());
    ctl<QPushButton>(form, "Button1")->click();
    QCOMPARE(f.desktop.boxes.last(), QStringLiteral("Orvanta|'' is not a valid integer value."));
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://example.test"));
    QCOMPARE(form.results().rows().count(), 0);
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));
    QVERIFY(!form.isScanning());
}

void TestAppForm::scanRunsAndReturnsToIdle()
{
    Fixture f;
    TAppForm form(f.services());
    QAbstractItemModelTester tester(&form.results()); // the model keeps its contract during a real scan
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/site/index.html")));
    ctl<QPlainTextEdit>(form, "Memo1")->clear();
    ctl<QPushButton>(form, "Button1")->click();
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("STOP"));
    // During a scan the option panels are locked but the URL box stays usable, and a busy cursor
    // is set.
    QVERIFY(!ctl<QWidget>(form, "Panel2")->isEnabled() && !ctl<QWidget>(form, "Panel4")->isEnabled() && !ctl<QWidget>(form, "Panel6")->isEnabled());
    QVERIFY(ctl<QPlainTextEdit>(form, "Edit1")->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    waitForScan(form);
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));
    QVERIFY(ctl<QWidget>(form, "Panel2")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // Exactly one beep marks the end of the scan; the re-check below raises the count to 2.
    QCOMPARE(f.desktop.beeps, 1);
    QCOMPARE(captions(form).size(), 5);
    QCOMPARE(ctl<QLabel>(form, "StatusPanel0")->text(), QStringLiteral("Total URLs: 5"));
    QCOMPARE(ctl<QLabel>(form, "StatusPanel1")->text(), QString());
    QCOMPARE(form.results().rows().at(0).outcome(), RowOutcome::Ok);
    QCOMPARE(form.results().rows().at(3).firstStatus(), QStringLiteral("HTTP/1.1 404 Not Found"));
    // the row's tooltip: what the cell shows, the page it was found on, why it failed
    const QString page = m_server.url(QStringLiteral("/site/index.html"));
    // Column 1's tooltip is the cell text, then the page the URL was found on, then the failure.
    // The start line in column 0 shows only its own URL.
    QCOMPARE(form.results().data(form.results().index(3, 1), Qt::ToolTipRole).toString(),
             QStringLiteral("HTTP/1.1 404 Not Found\nFound on: ") + page + QStringLiteral("\nHTTP/1.1 404 Not Found"));
    QCOMPARE(form.results().data(form.results().index(0, 0), Qt::ToolTipRole).toString(), page); // a start line
    selectRow(form, 3);
    ctl<QAction>(form, "CopyFoundOnURL1")->trigger();
    // The copied found-on URL ends with CRLF, like every line copied from the list.
    QCOMPARE(QGuiApplication::clipboard()->text(), page + QStringLiteral("\r\n"));
    ctl<QTreeView>(form, "ListBox1")->selectionModel()->clearSelection();

    // Check URL on rows 0, 3 and 4, off the window's thread: statuses replaced, each with the icon a
    // scan gives the same answer (the 404 keeps its warning), one beep more; the re-check uses the
    // last Start's options, not the boxes' current text
    ctl<QLineEdit>(form, "Edit4")->setText(QStringLiteral("1"));
    selectRow(form, 0);
    selectRow(form, 3);
    selectRow(form, 4);
    ctl<QAction>(form, "CheckURL1")->trigger();
    // The action is disabled for as long as a re-check runs, so a second check cannot overlap it.
    QVERIFY(!ctl<QAction>(form, "CheckURL1")->isEnabled()); // a second check is refused while this one runs
    // The second beep marks the end of the re-check, so waiting for it waits for the worker.
    QTRY_COMPARE(f.desktop.beeps, 2);
    QVERIFY(ctl<QAction>(form, "CheckURL1")->isEnabled());
    QCOMPARE(form.results().rows().at(0).status(), QStringList{QStringLiteral("HTTP/1.1 200 OK")});
    QCOMPARE(form.results().rows().at(0).outcome(), RowOutcome::Ok);
    QCOMPARE(form.results().rows().at(3).outcome(), RowOutcome::Failure);
    QCOMPARE(statusIcon(form, 3), AppIcons::statusIconIndex(RowVerdict::Broken));
    QCOMPARE(statusIcon(form, 0), AppIcons::statusIconIndex(RowVerdict::Ok));
    QCOMPARE(form.results().rows().at(3).error(), QStringLiteral("HTTP/1.1 404 Not Found"));
    // Row 4's re-check answer is the single status EMAIL.
    QCOMPARE(form.results().rows().at(4).status(), QStringList{QStringLiteral("EMAIL")});
    QCOMPARE(ctl<QLabel>(form, "StatusPanel1")->text(), QString());
    QVERIFY(!QApplication::overrideCursor());
}

void TestAppForm::stopRequest()
{
    Fixture f;
    TAppForm form(f.services());
    // The first URL stalls on its request, which keeps the scan busy with row 0 while the stop is
    // asked for.
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/stall-head?s=1")) + u'\n' + m_server.url(QStringLiteral("/ok")));
    ctl<QPushButton>(form, "Button1")->click();
    ctl<QPushButton>(form, "Button1")->click();
    // After the second click the button reads Stopping... and is disabled until the worker ends.
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Stopping..."));
    QVERIFY(!ctl<QPushButton>(form, "Button1")->isEnabled());
    ctl<QPushButton>(form, "Button1")->click(); // nothing in this state
    waitForScan(form);
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));
    QVERIFY(ctl<QPushButton>(form, "Button1")->isEnabled());
    QCOMPARE(captions(form).size(), 2);
    // The scan ends with two rows, and the row after the stop was never fetched.
    QVERIFY(form.results().rows().at(1).status().isEmpty()); // no row after the stop was fetched
}

void TestAppForm::invalidMaskShowsErrorAndReturnsToIdle()
{
    Fixture f;
    TAppForm form(f.services());
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/ok")));
    ctl<QPlainTextEdit>(form, "Memo1")->setPlainText(QStringLiteral("[x"));
    // The invalid mask stops the scan, and the error box reports where the mask fails.
    ctl<QPushButton>(form, "Button1")->click();
    waitForScan(form);
    QCOMPARE(f.desktop.boxes.last(), QStringLiteral("ERROR|'[x' is an invalid mask at (3)"));
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));
    // After the failure the window is fully idle again: options enabled and the busy cursor
    // removed.
    QVERIFY(ctl<QWidget>(form, "Panel6")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void TestAppForm::exitDuringAScanWaitsForTheWorker()
{
    Fixture f;
    TAppForm form(f.services());
    form.show();
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/stall-head?s=1")) + u'\n' + m_server.url(QStringLiteral("/ok")));
    ctl<QPushButton>(form, "Button1")->click();
    // The status text starting with Loading: shows that the stalled first row is being fetched.
    QTRY_VERIFY(ctl<QLabel>(form, "StatusPanel1")->text().startsWith(QStringLiteral("Loading: "))); // the first row is being fetched
    ctl<QAction>(form, "Exit1")->trigger();
    // Exit hides the window at once but leaves the scan running until the worker stops. The window
    // stays hidden after that.
    QVERIFY(!form.isVisible()); // hidden at once, closed when the worker has ended
    QVERIFY(form.isScanning());
    waitForScan(form);
    QVERIFY(!form.isScanning());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.results().rows().at(0).status().size(), 1); // the row being fetched finished
    QVERIFY(form.results().rows().at(1).status().isEmpty()); // the stop came before the second row
}

void TestAppForm::commandsOnRows()
{
    Fixture f;
    TAppForm form(f.services());
    QStringList rows;
    for (int i = 0; i < 10; ++i)
        rows.append(QStringLiteral("http://r%1.test/").arg(i));
    form.results().appendRows(rows);
    // With no row selected, copying and opening do nothing, so nothing is opened.
    ctl<QAction>(form, "CopyURL1")->trigger();
    ctl<QAction>(form, "GotoURL1")->trigger();
    QVERIFY(f.desktop.opened.isEmpty());
    for (int r : {9, 2, 5})
        selectRow(form, r);
    ctl<QAction>(form, "CopyURL1")->trigger();
    // The selection was made as 9, 2, 5, but rows are copied in list order, each followed by CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("http://r2.test/\r\nhttp://r5.test/\r\nhttp://r9.test/\r\n"));
    ctl<QAction>(form, "GotoURL1")->trigger();
    // Go to URL opens one row only: the first selected one in list order, not every selected row.
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://r2.test/"))});

    // the text exports write the list
    f.desktop.saveName = f.dir.filePath(QStringLiteral("list.csv"));
    form.results().addStatus(2, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
    ctl<QAction>(form, "CSV1")->trigger();
    QFile csv(f.desktop.saveName);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The cell separator is the system's list separator, so the expected bytes are built from it
    // rather than from a fixed comma.
    const char sep = ListSeparator::system().toLatin1(); // the system's list separator parts the cells
    const QByteArray written = csv.readAll();
    // Each row is written as URL, separator, status; rows without a status end with the separator.
    // The file starts with three marker bytes before the first URL.
    const QByteArray expected = QByteArray("\xEF\xBB\xBFhttp://r0.test/") + sep + "\r\nhttp://r1.test/" + sep + "\r\nhttp://r2.test/" + sep
                                + "HTTP/1.1 200 OK\r\n";
    QVERIFY2(written.startsWith(expected), written.constData());
}

void TestAppForm::loadAndDropFiles()
{
    Fixture f;
    TAppForm form(f.services());
    auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = f.dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    };
    const QString utf8 = write("utf8.txt", "http://caf\xc3\xa9.test/\nhttp://b.test/\n");
    const QString utf16 = write("utf16.txt", QByteArray("\xFF\xFE") + QByteArray::fromRawData(reinterpret_cast<const char *>(u"http://\u00fc.test/\r\nx"), 17 * 2));
    const QString ansi = write("ansi.txt", "http://caf\xe9.test/\r\n");
    form.loadUrlList(utf8);
    // The UTF-8 file's trailing line break leaves no empty last line in the box, and the first URL
    // is stored in the INI as UTF-8.
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://caf\u00e9.test/\nhttp://b.test/"));
    QVERIFY(f.ini().contains("StartURL=http://caf\xc3\xa9.test/\r\n"));
    form.loadUrlList(utf16);
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://\u00fc.test/\nx"));

    // several files dropped on the window: each replaces the list, the last one wins
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(utf16), QUrl::fromLocalFile(utf8), QUrl::fromLocalFile(ansi)});
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    // The three files load in drop order, so the last one, the single-byte file, decides the list,
    // and its byte shows as the accented letter.
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://caf\u00e9.test/"));

    form.loadUrlList(f.dir.path()); // a folder
    // Loading a folder brings up a box, and the list stays as it was.
    QVERIFY(f.desktop.boxes.last().contains(QStringLiteral("It is a folder.")));
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://caf\u00e9.test/"));
}

void TestAppForm::filesDroppedOnAnyBoxLoadTheList()
{
    // real drag-and-drop events delivered to each box: the file is loaded, never taken as text
    Fixture f;
    TAppForm form(f.services());
    const QString path = f.dir.filePath(QStringLiteral("dropped.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("http://dropped.test/\n");
    file.close();
    const QString masks = ctl<QPlainTextEdit>(form, "Memo1")->toPlainText();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The targets are the viewports of the three memos, the extension box and the agent box's line
    // edit, so a drop anywhere in the window loads the list.
    const QList<QWidget *> targets{ctl<QPlainTextEdit>(form, "Edit1")->viewport(), ctl<QPlainTextEdit>(form, "Memo1")->viewport(), ctl<QPlainTextEdit>(form, "Memo2")->viewport(), ctl<QLineEdit>(form, "Edit2"),
                                   ctl<QComboBox>(form, "ComboBox1")->lineEdit()};
    for (QWidget *target : targets) {
        ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(QStringLiteral("before"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->toPlainText(), QStringLiteral("http://dropped.test/"));
    }
    // The masks memo was a drop target too, but its text is unchanged: the drop loaded the file
    // rather than inserting its name.
    QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->toPlainText(), masks);
    QVERIFY(f.ini().contains("StartURL=http://dropped.test/"));
    // The INI stores the loaded URL, never the dropped file's path.
    QVERIFY(!f.ini().contains("dropped.txt"));
}

void TestAppForm::agentBoxAndTextBoxes()
{
    // "Any File" lists every file, also one without an extension
    const QString filter = AppTexts::AnyFileFilter;
    // The pattern is the text between the filter's first parenthesis and its last character,
    // turned into a wildcard expression.
    const QString pattern = filter.section(u'(', 1).chopped(1);
    const QRegularExpression any(QRegularExpression::wildcardToRegularExpression(pattern));
    QVERIFY(any.match(QStringLiteral("urls")).hasMatch() && any.match(QStringLiteral("urls.txt")).hasMatch());

    Fixture f;
    TAppForm form(f.services());
    const int presets = ctl<QComboBox>(form, "ComboBox1")->count();
    ctl<QComboBox>(form, "ComboBox1")->lineEdit()->setText(QStringLiteral("MyAgent/1"));
    QTest::keyClick(ctl<QComboBox>(form, "ComboBox1")->lineEdit(), Qt::Key_Return);
    // Return keeps the typed agent as the current text without adding it to the list, so the count
    // stays at its five presets.
    QCOMPARE(ctl<QComboBox>(form, "ComboBox1")->count(), presets); // Enter adds no sixth preset
    QCOMPARE(ctl<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("MyAgent/1"));
    QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(ctl<QPlainTextEdit>(form, "Memo1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(ctl<QPlainTextEdit>(form, "Edit1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestAppForm::checkUrlLeavesTheDefaultCursor()
{
    // even during a scan, whose working cursor the re-check takes away
    Fixture f;
    TAppForm form(f.services());
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/stall-head?s=1")));
    ctl<QPushButton>(form, "Button1")->click();
    // The scan is still running at its stalled start row when the re-check is triggered.
    QVERIFY(QApplication::overrideCursor());
    QTRY_COMPARE(form.results().rowCount(), 1); // the scan's start row
    form.results().appendRows({m_server.url(QStringLiteral("/ok"))});
    selectRow(form, 1);
    ctl<QAction>(form, "CheckURL1")->trigger();
    // The re-check removes the scan's busy cursor as well, and the scan does not set it again
    // before it ends.
    QTRY_VERIFY(!QApplication::overrideCursor());
    QCOMPARE(form.results().rows().at(1).firstStatus(), QStringLiteral("HTTP/1.1 200 OK"));
    waitForScan(form);
    QVERIFY(!QApplication::overrideCursor());
}

void TestAppForm::errorsTabFollowsErrors()
{
    PendingErrors errors;
    QPlainTextEdit tab;
    ErrorsView view(tab, errors);
    view.refresh();
    QCOMPARE(tab.toPlainText(), QString());
    errors.append(QStringLiteral("http://a/"), QStringLiteral("one"));
    errors.append(QStringLiteral("http://b/"), QStringLiteral("two"));
    view.refresh();
    // Each error becomes a line of [URL] message, in the order appended, joined by single line
    // breaks.
    QCOMPARE(tab.toPlainText(), QStringLiteral("[http://a/] one\n[http://b/] two"));
    errors.append(QStringLiteral("http://c/"), QStringLiteral("three"));
    view.refresh();
    QCOMPARE(tab.toPlainText(), QStringLiteral("[http://a/] one\n[http://b/] two\n[http://c/] three"));
    QTest::keyClicks(&tab, QStringLiteral("typed"));
    view.refresh();
    // Text typed into the tab does not survive a refresh.
    QCOMPARE(tab.toPlainText(), QStringLiteral("[http://a/] one\n[http://b/] two\n[http://c/] three"));

    // the window's tab follows its errors at the timer's tick
    Fixture f;
    TAppForm form(f.services());
    form.pendingErrors().append(QStringLiteral("http://d/"), QStringLiteral("four"));
    // No refresh is called here; the window's timer brings the new error into Memo2, so the test
    // has to wait for it.
    QTRY_COMPARE(ctl<QPlainTextEdit>(form, "Memo2")->toPlainText(), QStringLiteral("[http://d/] four"));
}

void TestAppForm::helpAndDisplayOptions()
{
    Fixture f;
    TAppForm form(f.services());
    ctl<QAction>(form, "Help2")->trigger();
    // The help address is built from the fixture's vendor host.
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://merivax.example/help/orvanta/"))});
    QCOMPARE(ctl<QAction>(form, "Help2")->shortcut(), QKeySequence(Qt::Key_F1));
    const QByteArray before = f.ini();
    ctl<QAction>(form, "DisplayOptions1")->trigger();
    QVERIFY(ctl<QWidget>(form, "Panel5")->isVisibleTo(&form));
    // Each toggle of Display options writes ShowOptions at once, 1 when the panel is shown and 0
    // when it is hidden.
    QVERIFY(f.ini().contains("ShowOptions=1"));
    ctl<QAction>(form, "DisplayOptions1")->trigger();
    QVERIFY(!ctl<QWidget>(form, "Panel5")->isVisibleTo(&form));
    QVERIFY(!ctl<QAction>(form, "DisplayOptions1")->isChecked());
    QVERIFY(f.ini().contains("ShowOptions=0"));
    // Before any update check has been applied, the notifications item is shown checked but cannot
    // be used.
    QVERIFY(!ctl<QAction>(form, "UpdateNotifications1")->isEnabled() && ctl<QAction>(form, "UpdateNotifications1")->isChecked());
    Q_UNUSED(before);
}

void TestAppForm::exportsAndTheDropDown()
{
    Fixture f;
    TAppForm form(f.services());
    form.results().appendRows({QStringLiteral("http://a.test/?x=1,2"), QStringLiteral("http://b.test/")});
    form.results().addStatus(0, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);

    // the File menu forwards to the drop-down's items
    f.desktop.saveName = f.dir.filePath(QStringLiteral("list.txt"));
    ctl<QAction>(form, "ExportFile1")->trigger();
    QFile txt(f.desktop.saveName);
    QVERIFY(txt.open(QIODevice::ReadOnly));
    // A plain-text export holds only the URLs, one per line with CRLF, with no status and with the
    // URL's comma left as it is.
    QCOMPARE(txt.readAll(), QByteArray("\xEF\xBB\xBFhttp://a.test/?x=1,2\r\nhttp://b.test/\r\n"));
    f.desktop.saveName = f.dir.filePath(QStringLiteral("list.xls"));
    ctl<QAction>(form, "ExporttoXLS1")->trigger();
    QFile xls(f.desktop.saveName);
    QVERIFY(xls.open(QIODevice::ReadOnly));
    QVERIFY(xls.readAll().startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    f.desktop.saveName = QStringLiteral("/nonexistent-dir/list.xls");
    ctl<QAction>(form, "XLS1")->trigger();
    // A file that cannot be created gives a box that starts with the program name and holds the
    // failing path.
    QVERIFY2(f.desktop.boxes.last().startsWith(QStringLiteral("Orvanta|Cannot create file")), qPrintable(f.desktop.boxes.last()));
    QVERIFY(f.desktop.boxes.last().contains(QStringLiteral("/nonexistent-dir/list.xls")));

    // a press that closes the drop-down does not open it again at once
    int shown = 0;
    // Each time the menu is about to show, the handler counts it and closes it on the next turn of
    // the event loop, so that click() returns.
    connect(ctl<QMenu>(form, "PopupMenu2"), &QMenu::aboutToShow, this, [&] {
        ++shown;
        QTimer::singleShot(0, ctl<QMenu>(form, "PopupMenu2"), &QMenu::close);
    });
    ctl<QPushButton>(form, "Button2")->click();
    QCOMPARE(shown, 1);
    ctl<QPushButton>(form, "Button2")->click();
    // The second click comes right after the menu closed, so it is taken as the closing press and
    // opens nothing.
    QCOMPARE(shown, 1);
    ctl<QPushButton>(form, "Button2")->click();
    QCOMPARE(shown, 2);
}

void TestAppForm::updateCheckPopupAndMenu()
{
    QTemporaryDir vendorDir;
    TestServer vendor(vendorDir.path());
    QFile answer(vendorDir.filePath(QStringLiteral("answer")));
    QVERIFY(answer.open(QIODevice::WriteOnly));
    // The vendor's answer offers version 4.1, newer than the 4.0 checked in firstStart, so the
    // first window should see an update.
    answer.write("<version>4.1</version>\n<url>https://dl.example/o41</url>\n");
    answer.close();
    // These variables send the check to the test server's TLS 1.2 port and make its certificate
    // authority accepted; both are set before the fixture and the forms are built.
    qputenv("ORVANTA_VENDOR_HOST", vendor.tls12HostPort().toUtf8());
    qputenv("SSL_CERT_FILE", TestServer::caFile().toUtf8());
    Fixture f;
    {
        TAppForm form(f.services());
        // The timer is stopped so that the test decides when the check starts.
        ctl<QTimer>(form, "TimerChecker")->stop();
        QVERIFY(!ctl<QAction>(form, "UpdateNotifications1")->isEnabled());
        form.startUpdateCheck(); // the first tick starts the check; its result arrives as a signal
        QTRY_VERIFY_WITH_TIMEOUT(form.updateCheckApplied(), 20000);
        // The applied result enables the notifications item, which stays checked while
        // notifications are on.
        QVERIFY(ctl<QAction>(form, "UpdateNotifications1")->isEnabled() && ctl<QAction>(form, "UpdateNotifications1")->isChecked());
        QVERIFY(form.updatePopup());
        QTRY_VERIFY(form.updatePopup()->isVisible());
        // Switching notifications off here is stored in the fixture shared by both windows, so it
        // holds for the next window.
        ctl<QAction>(form, "UpdateNotifications1")->trigger(); // off for the next start
    }
    {
        TAppForm form(f.services());
        ctl<QTimer>(form, "TimerChecker")->stop();
        form.startUpdateCheck();
        QTRY_VERIFY_WITH_TIMEOUT(form.updateCheckApplied(), 20000);
        QVERIFY(ctl<QAction>(form, "UpdateNotifications1")->isEnabled());
        // The second window still runs and applies the check, but with notifications off the item
        // is unchecked and no popup is made.
        QVERIFY(!ctl<QAction>(form, "UpdateNotifications1")->isChecked());
        QVERIFY(!form.updatePopup());
    }
    // The variables are removed so that nothing run later in this process reaches the vendor test
    // server.
    qunsetenv("ORVANTA_VENDOR_HOST");
    qunsetenv("SSL_CERT_FILE");
}

// QTEST_MAIN builds the application object the forms need and runs the private slots in
// declaration order, starting with initTestCase.
QTEST_MAIN(TestAppForm)
#include "tst_appform.moc"
