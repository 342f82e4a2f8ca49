// The results list as a person hunting broken links uses it: one row per document, broken rows in
// view with their reasons, the filter bar, sorting, the counts, the keys, drops, exports and the
// window's remembered place, driven through real key and mouse events.
#include "support/appfixture.h"
#include "support/testserver.h"
#include "app/settingsstore.h"
#include "crawl/fetch/curlsetup.h"
#include "crawl/scan/optiontable.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QUrl>
#include <QClipboard>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>

using namespace AppFixture;

namespace {
// Reads column 0 of the filtered and sorted view model row by row, so the list follows what the
// user sees; it is empty when the filter or the Show choice hides every row.
QStringList shownCaptions(TAppForm &form)
{
    QStringList out;
    for (int row = 0; row < form.shownRows().rowCount(); ++row)
        out.append(form.shownRows().index(row, 0).data().toString());
    return out;
}

// Clicks the middle of the column's header section in viewport coordinates, so the header's own
// click handling decides the sort order instead of a direct sort call.
void clickHeader(TAppForm &form, int column)
{
    QHeaderView *header = ctl<QTreeView>(form, "ListBox1")->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Rows with every verdict, without a scan.
void fillRows(TAppForm &form)
{
    ResultsModel &m = form.results();
    m.appendRows({QStringLiteral("http://s.test/c"), QStringLiteral("http://s.test/a"), QStringLiteral("http://s.test/moved"),
                  QStringLiteral("http://s.test/gone"), QStringLiteral("http://down.test/"), QStringLiteral("http://s.test/b")});
    m.addStatus(0, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
    m.addStatus(1, QStringLiteral("HTTP/1.1 200 OK"), RowOutcome::Ok);
    m.addStatus(2, QStringLiteral("HTTP/1.1 301 Moved Permanently"), RowOutcome::Redirect);
    // Row 3 gets both a reason and a failing status, so it counts as broken and its "Not Found"
    // text can be matched by the filter.
    m.setError(3, QStringLiteral("HTTP/1.1 404 Not Found"));
    m.addStatus(3, QStringLiteral("HTTP/1.1 404 Not Found"), RowOutcome::Failure);
    // Row 4 has a reason but no status line and no outcome, yet it still counts as broken. The
    // view shows this reason as "Host not found", while the filter also matches the stored words
    // "resolve host".
    m.setError(4, QStringLiteral("Could not resolve host: down.test"));
    m.addStatus(4, QString(), RowOutcome::None);
}
} // namespace

// Each slot builds its own Fixture and form, so the loopback server is the only state the slots
// share.
class TestResultsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void documentsAndBrokenRowsOfAScan();
    void filterBarSortAndCounts();
    void sortedViewFollowsARunningList();
    void keysAndMouse();
    void recheckIsCancelledByEscape();
    void webLinksDroppedOnTheUrlList();
    void exportsKeepTheirOwnNames();
    void placeWidthsAndChoiceRemembered();
    void everyControlFitsAtTheMinimumSize();
    void outsideLinksFragmentsAndProxy();

private:
    // A single server serves every slot; url() turns a path into an address on it.
    TestServer m_server;
};

void TestResultsView::initTestCase()
{
    // Stops the whole run here, because every scan and recheck below needs the server's pages.
    QVERIFY2(m_server.isRunning(), "the loopback test server did not start");
}

void TestResultsView::documentsAndBrokenRowsOfAScan()
{
    Fixture f;
    TAppForm form(f.services());
    const QString frag = m_server.url(QStringLiteral("/frag?t=view"));
    const QString toRefused = m_server.url(QStringLiteral("/to-refused"));
    const QString refused = QStringLiteral("http://127.0.0.1:1/down");
    // Three start addresses. Port 1 on the loopback address refuses connections, and "/to-refused"
    // redirects there.
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(frag + u'\n' + toRefused + u'\n' + refused);
    ctl<QPlainTextEdit>(form, "Memo1")->clear();
    ctl<QRadioButton>(form, "RadioButton3")->setChecked(true);
    // A value of 0 puts no limit on the scan here: all five documents are checked, while the value
    // 4 below stops the scan after four.
    ctl<QSpinBox>(form, "SpinMaxURLs")->setValue(0);
    ctl<QPushButton>(form, "Button1")->click();
    waitForScan(form);

    // one row per document: three fragment links and the page's own #top are no rows of their own
    const QString once = m_server.url(QStringLiteral("/once/view"));
    const QString missing = m_server.url(QStringLiteral("/status/404"));
    // Start addresses come first, in the order they were typed, and the documents found while
    // crawling follow them.
    QCOMPARE(captions(form), (QStringList{frag, toRefused, refused, once, missing}));
    const auto cell = [&](int row, int column) { return form.results().index(row, column).data().toString(); };
    // Column 2 is the page a link was found on; start addresses have an empty cell.
    QCOMPARE(cell(3, 2), frag); // found on
    QCOMPARE(cell(0, 2), QString());
    // a request without a status line shows its reason and the failure picture; a redirect that
    // ended in a failure shows its status line with the failure picture
    QCOMPARE(cell(2, 1), QStringLiteral("Connection refused"));
    QCOMPARE(statusIcon(form, 2), 55);
    QCOMPARE(cell(1, 1), QStringLiteral("HTTP/1.1 302 Found"));
    QCOMPARE(statusIcon(form, 1), 55);
    QCOMPARE(statusIcon(form, 0), 54);
    QCOMPARE(statusIcon(form, 4), 55);
    // Three rows are broken: the refused address, the redirect that ended at it, and the 404. The
    // failed redirect counts as broken, not as redirected. Only the prefix is compared because the
    // elapsed time varies.
    QVERIFY(ctl<QLabel>(form, "StatusPanel2")->text().startsWith(QStringLiteral("Checked: 5 of 5   Broken: 3   Redirected: 0   Time: 0:0")));
    // Holds one pending entry for each broken row, matching the Broken count of 3.
    QCOMPARE(form.pendingErrors().entries(), 3);

    // a scan that Max URLs ended says so
    ctl<QSpinBox>(form, "SpinMaxURLs")->setValue(4);
    ctl<QPushButton>(form, "Button1")->click();
    waitForScan(form);
    QCOMPARE(form.results().rowCount(), 4);
    QVERIFY2(ctl<QLabel>(form, "StatusPanel2")->text().endsWith(QStringLiteral("   Stopped at Max URLs: 4")),
             qPrintable(ctl<QLabel>(form, "StatusPanel2")->text()));
}

void TestResultsView::filterBarSortAndCounts()
{
    Fixture f;
    TAppForm form(f.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Checks the proxy model's signals and consistency on every change made during this slot.
    QAbstractItemModelTester tester(&form.shownRows());
    fillRows(form);
    const QStringList listOrder = captions(form);
    QCOMPARE(shownCaptions(form), listOrder);
    // Clearing the label first proves the counts are written again; QTRY keeps polling until the
    // label shows them.
    ctl<QLabel>(form, "StatusPanel2")->clear();
    QTRY_COMPARE(ctl<QLabel>(form, "StatusPanel2")->text(), QStringLiteral("Checked: 5 of 6   Broken: 2   Redirected: 1"));

    // Ctrl+F goes to the filter box; the text matches URLs, statuses and reasons, in any case
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(form, "EditFilter"));
    // Matching ignores case. "NOT FOUND" matches "gone" through its 404 status line, and
    // "down.test" through its shown reason "Host not found".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NOT FOUND"));
    QCOMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://s.test/gone"), QStringLiteral("http://down.test/")}));
    // Selecting all first makes the typed text replace the old filter instead of extending it.
    ctl<QLineEdit>(form, "EditFilter")->selectAll();
    QTest::keyClicks(ctl<QLineEdit>(form, "EditFilter"), QStringLiteral("resolve"));
    QCOMPARE(shownCaptions(form), QStringList{QStringLiteral("http://down.test/")});
    QCOMPARE(form.shownRows().index(0, 1).data().toString(), QStringLiteral("Host not found"));
    ctl<QLineEdit>(form, "EditFilter")->clear();

    // the choice: Broken, Redirected, OK, back to All
    QComboBox *show = ctl<QComboBox>(form, "ComboBoxShow");
    QCOMPARE(show->accessibleName(), QStringLiteral("Show"));
    QCOMPARE(ctl<QLineEdit>(form, "EditFilter")->accessibleName(), QStringLiteral("Filter"));
    show->setFocus();
    // Each Down press moves the choice one step through All, Broken, Redirected and OK, and the
    // view filters again at once.
    QTest::keyClick(show, Qt::Key_Down);
    QCOMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://s.test/gone"), QStringLiteral("http://down.test/")}));
    QTest::keyClick(show, Qt::Key_Down);
    QCOMPARE(shownCaptions(form), QStringList{QStringLiteral("http://s.test/moved")});
    QTest::keyClick(show, Qt::Key_Down);
    QCOMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://s.test/c"), QStringLiteral("http://s.test/a")}));
    // The choice is saved to the settings as soon as it changes.
    QVERIFY(f.ini().contains("ResultsShown=OK"));

    // a click on the URL header sorts, a second reverses, a third returns to list order
    QTest::keyClick(show, Qt::Key_Home);
    QCOMPARE(shownCaptions(form), listOrder);
    // The URL header cycles through ascending, descending and unsorted. Ascending puts "down.test"
    // before every "s.test" address and "moved" after "gone", "c", "b" and "a".
    clickHeader(form, 0);
    QCOMPARE(shownCaptions(form).first(), QStringLiteral("http://down.test/"));
    QCOMPARE(shownCaptions(form).last(), QStringLiteral("http://s.test/moved"));
    clickHeader(form, 0);
    QCOMPARE(shownCaptions(form).first(), QStringLiteral("http://s.test/moved"));
    clickHeader(form, 0);
    QCOMPARE(shownCaptions(form), listOrder);
    // by status: equal statuses keep list order; the list and its exports keep theirs
    clickHeader(form, 1);
    QCOMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://s.test/b"), QStringLiteral("http://s.test/c"),
                                               QStringLiteral("http://s.test/a"), QStringLiteral("http://s.test/moved"),
                                               QStringLiteral("http://s.test/gone"), QStringLiteral("http://down.test/")}));
    // Sorting changes only the shown model; the underlying results keep their order.
    QCOMPARE(captions(form), listOrder);

    // commands act on the rows the user selected, wherever they are shown
    ctl<QTreeView>(form, "ListBox1")->selectionModel()->select(form.shownRows().index(4, 0),
                                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ctl<QAction>(form, "CopyURL1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://s.test/gone\r\n"));
}

void TestResultsView::sortedViewFollowsARunningList()
{
    Fixture f;
    TAppForm form(f.services());
    QAbstractItemModelTester tester(&form.shownRows());
    fillRows(form);
    ShownRowsModel &shown = form.shownRows();
    // Sorting descending and then showing only Broken leaves "gone" and then "down.test", so shown
    // row 1 is "down.test".
    shown.sort(0, Qt::DescendingOrder);
    ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(int(ShownRowsModel::Show::Broken));
    // the selection stays on its row while rows arrive and statuses change
    QCOMPARE(shown.index(1, 0).data().toString(), QStringLiteral("http://down.test/"));
    ctl<QTreeView>(form, "ListBox1")->selectionModel()->select(shown.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.results().appendRows({QStringLiteral("http://s.test/z"), QStringLiteral("http://a.test/")}, 0);
    form.results().setError(6, QStringLiteral("Timeout was reached"));
    form.results().addStatus(6, QString(), RowOutcome::None);
    // This row sets its status before its reason, the reverse of fillRows, and is still counted as
    // broken.
    form.results().addStatus(7, QStringLiteral("HTTP/1.1 500 Internal Server Error"), RowOutcome::Failure);
    form.results().setError(7, QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    // Row 3 ("gone") loses its verdict, so the Broken filter drops it.
    form.results().clearStatus(3); // re-checked: no longer broken, for now
    // In descending URL order, "s.test/z" sorts above "down.test", which sorts above "a.test".
    // QTRY waits because the view may catch up later.
    QTRY_COMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://s.test/z"), QStringLiteral("http://down.test/"),
                                                   QStringLiteral("http://a.test/")}));
    // The stored "Timeout was reached" is shown as "Timed out".
    QCOMPARE(shown.index(0, 1).data().toString(), QStringLiteral("Timed out"));
    // The selection moved with its row to its new position instead of staying on a row number.
    const QModelIndexList selected = ctl<QTreeView>(form, "ListBox1")->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("http://down.test/"));
    QCOMPARE(shown.index(2, 2).data().toString(), QStringLiteral("http://s.test/c")); // found on
    // a new scan empties the view
    form.results().clear();
    QCOMPARE(shown.rowCount(), 0);
}

void TestResultsView::keysAndMouse()
{
    Fixture f;
    TAppForm form(f.services());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fillRows(form);
    QTreeView *list = ctl<QTreeView>(form, "ListBox1");

    // Enter and a double-click open the row as Go to URL does
    list->setFocus();
    // With no sort or filter, shown row 3 is "gone". f.desktop.opened records every address handed
    // to the desktop.
    list->setCurrentIndex(form.shownRows().index(3, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://s.test/gone"))});
    const QRect second = list->visualRect(form.shownRows().index(1, 0));
    // A single click first selects row 1 ("a") before the double-click opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(f.desktop.opened.last(), QUrl(QStringLiteral("http://s.test/a")));

    // Escape stops a running scan, as STOP does
    form.results().clear();
    // The first address stalls on the server for a while, so Escape arrives while the scan is
    // still running.
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(m_server.url(QStringLiteral("/stall-head?s=2")) + u'\n' + m_server.url(QStringLiteral("/ok")));
    ctl<QPushButton>(form, "Button1")->click();
    QTest::keyClick(&form, Qt::Key_Escape);
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Stopping..."));
    waitForScan(form);
    // Row 1 ("/ok") keeps an empty status, because the stop came before it was checked.
    QVERIFY(form.results().rows().at(1).status().isEmpty());
    QTest::keyClick(&form, Qt::Key_Escape); // idle: nothing happens
    QCOMPARE(ctl<QPushButton>(form, "Button1")->text(), QStringLiteral("Start"));
}

void TestResultsView::recheckIsCancelledByEscape()
{
    Fixture f;
    TAppForm form(f.services());
    form.show();
    // Rows are added directly, with no scan. The 20-stall is much longer than the 4000 ms limit
    // checked below.
    form.results().appendRows({m_server.url(QStringLiteral("/stall-head?s=20")), m_server.url(QStringLiteral("/ok"))});
    selectRow(form, 0);
    selectRow(form, 1);
    ctl<QAction>(form, "CheckURL1")->trigger();
    // "Loading: " shows the check is waiting for an answer, so Escape below really interrupts a
    // request in progress.
    QTRY_VERIFY(ctl<QLabel>(form, "StatusPanel1")->text().startsWith(QStringLiteral("Loading: ")));
    // the window answers while the check waits on the wire
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), ctl<QLineEdit>(form, "EditFilter"));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&form, Qt::Key_Escape);
    // Escape works even while the filter box has focus. The busy cursor goes away well before the
    // stall would end, so the request was cut off rather than waited out.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 5000);
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(form.results().rows().at(0).status().isEmpty());
    // The rows are checked in turn, and cancelling stops the check before it reaches the second
    // one.
    QVERIFY(form.results().rows().at(1).status().isEmpty()); // not reached
    QVERIFY(ctl<QAction>(form, "CheckURL1")->isEnabled());
}

void TestResultsView::webLinksDroppedOnTheUrlList()
{
    Fixture f;
    TAppForm form(f.services());
    QPlainTextEdit *urls = ctl<QPlainTextEdit>(form, "Edit1");
    urls->setPlainText(QStringLiteral("https://first.test/"));
    // Sends a drag-enter and then a drop, and returns whether the enter was accepted. The drop is
    // sent either way, so the list must also ignore formats it refused.
    const auto drop = [&](QWidget *target, QMimeData &mime) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return enter.isAccepted();
    };
    // a link dragged from a browser: text/uri-list
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://dragged.test/page?q=1"))});
    link.setText(QStringLiteral("https://dragged.test/page?q=1"));
    // A QPlainTextEdit gets drag events on its viewport, so the events are sent there.
    QVERIFY(drop(urls->viewport(), link));
    QCOMPARE(urls->toPlainText(), QStringLiteral("https://first.test/\nhttps://dragged.test/page?q=1"));
    // plain text that is one address, dropped on the list
    QMimeData text;
    // Surrounding spaces are trimmed, and the address is added as a new line.
    text.setText(QStringLiteral("  http://typed.test/x  "));
    QVERIFY(drop(urls->viewport(), text));
    QCOMPARE(urls->toPlainText(), QStringLiteral("https://first.test/\nhttps://dragged.test/page?q=1\nhttp://typed.test/x"));
    QVERIFY(f.ini().contains("StartURL=https://first.test/"));
    // other schemes are not added; a dropped file still loads the list
    QMimeData other;
    other.setUrls({QUrl(QStringLiteral("ftp://files.test/a"))});
    drop(urls->viewport(), other);
    // The ftp link is not added, so the list still has three lines and two line breaks.
    QCOMPARE(urls->toPlainText().count(u'\n'), 2);
    const QString listFile = f.dir.filePath(QStringLiteral("list.txt"));
    QFile file(listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("http://from-file.test/\n");
    file.close();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(listFile)});
    // A dropped local file replaces the whole list with the file's lines instead of adding to it.
    QVERIFY(drop(urls->viewport(), files));
    QCOMPARE(urls->toPlainText(), QStringLiteral("http://from-file.test/"));
}

void TestResultsView::exportsKeepTheirOwnNames()
{
    Fixture f;
    TAppForm form(f.services());
    fillRows(form);
    // saveName is the answer the fake save dialog gives. saveOffers records each offer as
    // "suffix|offered name".
    f.desktop.saveName = f.dir.filePath(QStringLiteral("list.csv"));
    ctl<QAction>(form, "CSV1")->trigger();
    // the spreadsheet export offers its own name, and a .csv name chosen for it gets its own suffix
    ctl<QAction>(form, "XLS1")->trigger();
    // Both offers come with an empty name: the XLS export does not reuse the CSV's "list.csv".
    // Given that name, XLS appends its own suffix, making "list.csv.xls".
    QCOMPARE(f.desktop.saveOffers, (QStringList{QStringLiteral("csv|"), QStringLiteral("xls|")}));
    QFile csv(f.dir.filePath(QStringLiteral("list.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The CSV starts with a UTF-8 byte-order mark, followed directly by the first row's URL, with
    // no header line.
    QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBFhttp://s.test/c"));
    QFile xls(f.dir.filePath(QStringLiteral("list.csv.xls")));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    QVERIFY(xls.readAll().startsWith("\xD0\xCF\x11\xE0"));
    // Ctrl+E repeats the last format, offering its last name
    f.desktop.saveName = f.dir.filePath(QStringLiteral("again.xls"));
    form.show();
    form.activateWindow();
    // The Ctrl+E shortcut needs the window to be active before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E repeats XLS and offers its last name, "list.csv.xls", and the file is then saved
    // under the new answer, "again.xls".
    QCOMPARE(f.desktop.saveOffers.last(), QStringLiteral("xls|") + f.dir.filePath(QStringLiteral("list.csv.xls")));
    QVERIFY(QFile::exists(f.desktop.saveName));
    ctl<QAction>(form, "CSV1")->trigger();
    // CSV still offers its own last name, which the XLS export did not overwrite.
    QCOMPARE(f.desktop.saveOffers.last(), QStringLiteral("csv|") + f.dir.filePath(QStringLiteral("list.csv")));
}

void TestResultsView::placeWidthsAndChoiceRemembered()
{
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A place fully inside the screen's available area, so the window manager has no reason to
    // move it.
    const QRect place(screen.left() + 10, screen.top() + 30, screen.width() - 20, screen.height() - 80);
    {
        TAppForm form(f.services());
        form.show();
        form.setGeometry(place);
        ctl<QTreeView>(form, "ListBox1")->setColumnWidth(0, 333);
        ctl<QTreeView>(form, "ListBox1")->setColumnWidth(1, 177);
        ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(1);
        form.close();
    }
    QVERIFY(f.ini().contains("ColumnWidths=333,177"));
    QVERIFY(f.ini().contains("ResultsShown=Broken"));
    {
        TAppForm form(f.services());
        // The second window gets its saved place and widths before it is shown.
        QCOMPARE(form.geometry(), place);
        QCOMPARE(ctl<QTreeView>(form, "ListBox1")->columnWidth(0), 333);
        QCOMPARE(ctl<QTreeView>(form, "ListBox1")->columnWidth(1), 177);
        QCOMPARE(form.shownRows().show(), ShownRowsModel::Show::Broken);
    }
    // a place on no screen is not used: the window opens where it first opens
    SettingsStore store(f.programFolder() + u'/');
    QString error;
    // Writes a place 3000 pixels beyond the right edge of the screen straight into the settings
    // file.
    QVERIFY(store.write(SettingsKeys::WindowPlace, QStringLiteral("%1,10,800,500").arg(screen.right() + 3000), &error));
    TAppForm form(f.services());
    QVERIFY(screen.contains(form.frameGeometry().center()));
}

void TestResultsView::everyControlFitsAtTheMinimumSize()
{
    Fixture f;
    TAppForm form(f.services());
    ctl<QAction>(form, "DisplayOptions1")->trigger();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Uses the larger of minimumSize and minimumSizeHint in each dimension, and that size must fit
    // within 835x600.
    form.resize(form.minimumSize().expandedTo(form.minimumSizeHint()));
    QTest::qWait(50);
    QVERIFY2(form.width() <= 835 && form.height() <= 600, qPrintable(QStringLiteral("%1x%2").arg(form.width()).arg(form.height())));
    const QRect window = form.rect();
    const char *names[] = {"Edit1", "RadioButton1", "RadioButton3", "CheckBoxRecursive", "Edit3", "Edit4", "ComboBox1",
                           "SpinParallel", "CheckBoxAcceptInvalidCerts", "Edit2", "SpinMaxURLs", "CheckBoxPoliteRetries",
                           "EditProxy", "CheckBoxExternal", "CheckBoxFragments",
                           "Memo1", "EditFilter", "ComboBoxShow", "ListBox1", "Button1", "Button2"};
    for (const char *name : names) {
        QWidget *w = ctl<QWidget>(form, name);
        QVERIFY2(w->isVisible(), name);
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        // A control with a 120-pixel size hint must be at least 40 pixels wide; one with a
        // 30-pixel hint needs only 30. The height is bounded by 16 in the same way.
        QVERIFY2(w->width() >= qMin(w->sizeHint().width(), 40) && w->height() >= qMin(w->minimumSizeHint().height(), 16),
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(QLatin1String(name)).arg(w->width()).arg(w->height())));
        // inside the window, or inside the option panels' scroll area where it can be scrolled to
        QVERIFY2(window.intersects(at), name);
    }
}

void TestResultsView::outsideLinksFragmentsAndProxy()
{
    Fixture f;
    TAppForm form(f.services());
    // every option of the shared table has its control in the window, showing the table's default
    for (const OptionTable::Option &option : OptionTable::all())
        QVERIFY2(form.findChild<QWidget *>(QLatin1String(option.control)), option.control);
    QCheckBox *external = ctl<QCheckBox>(form, "CheckBoxExternal");
    QCheckBox *fragments = ctl<QCheckBox>(form, "CheckBoxFragments");
    QCOMPARE(external->text(), QStringLiteral("Check links to other sites"));
    QCOMPARE(fragments->text(), QStringLiteral("Check #fragments"));
    QVERIFY(!external->isChecked() && !fragments->isChecked());
    QCOMPARE(ctl<QLineEdit>(form, "EditProxy")->accessibleName(), QStringLiteral("Proxy"));
    ctl<QAction>(form, "DisplayOptions1")->trigger();
    form.show();
    // Clicks near the left edge, where the check box's indicator is drawn. The setting is saved
    // right after the click.
    QTest::mouseClick(external, Qt::LeftButton, Qt::NoModifier, QPoint(8, external->height() / 2));
    QVERIFY(f.ini().contains("CheckExternalLinks=1"));
    fragments->setChecked(true);
    QVERIFY(f.ini().contains("CheckFragments=1"));
    // the proxy setting is the vendor's services' too
    QTest::keyClicks(ctl<QLineEdit>(form, "EditProxy"), QStringLiteral("none"));
    QVERIFY(f.ini().contains("Proxy=none"));
    QCOMPARE(CurlSetup::serviceProxy(), QStringLiteral("none"));
    ctl<QLineEdit>(form, "EditProxy")->clear();
    QCOMPARE(CurlSetup::serviceProxy(), QString());

    // a scan under Domain Name Only checks the other site's links once, shown with the page they are on
    const QString port = QString::number(QUrl(m_server.url(QStringLiteral("/"))).port());
    const QString start = m_server.url(QStringLiteral("/outbound?t=window&port=") + port);
    ctl<QPlainTextEdit>(form, "Edit1")->setPlainText(start);
    ctl<QPlainTextEdit>(form, "Memo1")->clear();
    ctl<QRadioButton>(form, "RadioButton1")->setChecked(true);
    ctl<QCheckBox>(form, "CheckBoxRecursive")->setChecked(true);
    ctl<QPushButton>(form, "Button1")->click();
    waitForScan(form);
    // Only the three broken links are shown; the working outside links are filtered out.
    ctl<QComboBox>(form, "ComboBoxShow")->setCurrentIndex(int(ShownRowsModel::Show::Broken));
    QCOMPARE(shownCaptions(form), (QStringList{QStringLiteral("http://localhost:") + port + QStringLiteral("/status/404"),
                                               QStringLiteral("http://localhost:") + port + QStringLiteral("/status/410"),
                                               QStringLiteral("http://localhost:1/refused")}));
    // The refused link was found on the start page, and its reason is shown in place of a status
    // line.
    QCOMPARE(form.shownRows().index(2, 2).data().toString(), start);
    QCOMPARE(form.shownRows().index(2, 1).data().toString(), QStringLiteral("Connection refused"));
}

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestResultsView)
#include "tst_resultsview.moc"
