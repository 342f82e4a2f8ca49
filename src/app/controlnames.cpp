// Each control of the main window carries its component name as objectName: the names by which
// tests, benchmarks and accessibility tools find it.
#include "app/mainwindowlayout.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <utility>

// Every pointer in the table must be set before this runs, since setObjectName is called on each
// with no null check; build calls it after addMenus and the builders. The scope button group and
// the options area are not in the table, so they keep an empty objectName.
void MainWindowLayout::nameControls(const MainWindowControls &c)
{
    // QObject is the common base of the widgets, actions, menus and timers, so one table holds
    // them all. The strings are lookup keys: renaming one breaks whatever finds the control by it,
    // and two rows with the same string would leave findChild returning only one of them.
    const std::pair<QObject *, const char *> controls[] = {
        {c.urlListEdit, "Edit1"},
        {c.ignoreExtensionsEdit, "Edit2"},
        {c.connectTimeoutEdit, "Edit3"},
        {c.responseTimeoutEdit, "Edit4"},
        {c.ignoreUrlsEdit, "Memo1"},
        {c.errorsEdit, "Memo2"},
        {c.agentBox, "ComboBox1"},
        {c.parallelBox, "SpinParallel"},
        {c.maxUrlsBox, "SpinMaxURLs"},
        {c.politeRetriesBox, "CheckBoxPoliteRetries"},
        {c.domainOnlyButton, "RadioButton1"},
        {c.subdomainOnlyButton, "RadioButton2"},
        {c.allDomainsButton, "RadioButton3"},
        {c.detectLinksBox, "CheckBoxDetectLinks"},
        {c.recursiveBox, "CheckBoxRecursive"},
        {c.acceptInvalidCertsBox, "CheckBoxAcceptInvalidCerts"},
        {c.urlListPanel, "Panel1"},
        {c.scopePanel, "Panel2"},
        {c.startPanel, "Panel3"},
        {c.requestOptionsPanel, "Panel4"},
        {c.extensionsPanel, "Panel5"},
        {c.ignoreUrlsPanel, "Panel6"},
        {c.reachPanel, "Panel7"},
        {c.proxyEdit, "EditProxy"},
        {c.timeLimitEdit, "EditTimeLimit"},
        {c.checkExternalBox, "CheckBoxExternal"},
        {c.checkFragmentsBox, "CheckBoxFragments"},
        {c.splitter, "Splitter1"},
        {c.tabs, "PageControl1"},
        {c.resultsView, "ListBox1"},
        {c.startButton, "Button1"},
        {c.exportButton, "Button2"},
        {c.rowCountLabel, "StatusPanel0"},
        {c.loadingLabel, "StatusPanel1"},
        {c.countsLabel, "StatusPanel2"},
        {c.filterEdit, "EditFilter"},
        {c.showBox, "ComboBoxShow"},
        {c.exportAgainAction, "ExportAgain1"},
        {c.findAction, "Find1"},
        {c.stopAction, "Stop1"},
        {c.rowMenu, "PopupMenu1"},
        {c.exportMenu, "PopupMenu2"},
        {c.loadUrlListAction, "LoadURLList1"},
        {c.exportTxtAction, "ExportFile1"},
        {c.exportCsvAction, "ExportCSV1"},
        {c.exportXlsAction, "ExporttoXLS1"},
        {c.exitAction, "Exit1"},
        {c.displayOptionsAction, "DisplayOptions1"},
        {c.resetToDefaultsAction, "ResettoDefaults1"},
        {c.helpAction, "Help2"},
        {c.updateNotificationsAction, "UpdateNotifications1"},
        {c.sendFeedbackAction, "SendFeedback1"},
        {c.aboutAction, "About1"},
        {c.copyUrlAction, "CopyURL1"},
        {c.goToUrlAction, "GotoURL1"},
        {c.checkUrlAction, "CheckURL1"},
        {c.exportTxtMenuAction, "XT1"},
        {c.exportCsvMenuAction, "CSV1"},
        {c.exportXlsMenuAction, "XLS1"},
        {c.copyFoundOnAction, "CopyFoundOnURL1"},
        {c.updateCheckTimer, "TimerChecker"},
        {c.errorsTimer, "TimerHatalar"},
    };
    // Each name is an ASCII literal, so fromLatin1 turns it into a QString unchanged.
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}
