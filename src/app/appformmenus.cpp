// The window's menus: the menu bar, the rows' context menu and the export drop-down.
#include "app/appform.h"

#include "app/appicons.h"
#include "app/apptexts.h"
#include "app/popupunderbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <utility>

void TAppForm::buildMenus()
{
    // Adds a menu item, gives it an icon when an image index of 0 or more is passed, and connects
    // it only when a handler is given.
    auto action = [this](QMenu *menu, const QString &text, void (TAppForm::*handler)(), int image = -1) {
        auto *a = menu->addAction(text);
        if (image >= 0)
            a->setIcon(AppIcons::icon(image));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *file = menuBar()->addMenu(AppTexts::File);
    loadUrlListAction = file->addAction(AppTexts::LoadUrlList);
    connect(loadUrlListAction, &QAction::triggered, this, [this] {
        // An empty path means the dialog was cancelled, and nothing is loaded.
        const QString path = m_services.openFileName(this, AppTexts::LoadUrlList, AppTexts::AnyFileFilter);
        if (!path.isEmpty())
            loadUrlList(path);
    });
    file->addSeparator();
    // These File items are not tied to handlers here; further down they forward to the export
    // drop-down's items.
    exportTxtAction = file->addAction(AppTexts::ExportTxt);
    exportCsvAction = file->addAction(AppTexts::ExportCsv);
    exportXlsAction = file->addAction(AppTexts::ExportXls);
    file->addSeparator();
    exitAction = action(file, AppTexts::Exit, &TAppForm::Exit1Click, 0);

    QMenu *settings = menuBar()->addMenu(AppTexts::Settings);
    displayOptionsAction = action(settings, AppTexts::DisplayOptions, &TAppForm::DisplayOptions1Click);
    // As a checkable item it flips its checked state each time it is chosen.
    displayOptionsAction->setCheckable(true);
    settings->addSeparator();
    resetToDefaultsAction = action(settings, AppTexts::ResetToDefaults, &TAppForm::ResettoDefaults1Click);

    QMenu *help = menuBar()->addMenu(AppTexts::Help);
    helpAction = action(help, AppTexts::OnlineHelp, &TAppForm::Help2Click, 1);
    // F1 with an application-wide context works from any window of the program, not only when this
    // one has focus.
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    helpAction->setShortcutContext(Qt::ApplicationShortcut);
    help->addSeparator();
    // The item starts checked and disabled and is added directly, since its handler is a different
    // member than the helper takes.
    updateNotificationsAction = help->addAction(AppTexts::UpdateNotifications);
    updateNotificationsAction->setCheckable(true);
    updateNotificationsAction->setChecked(true);
    updateNotificationsAction->setEnabled(false);
    connect(updateNotificationsAction, &QAction::triggered, this, &TAppForm::UpdateNotifications1Click);
    help->addSeparator();
    sendFeedbackAction = action(help, AppTexts::SendFeedback, &TAppForm::SendFeedback1Click, 3);
    aboutAction = action(help, AppTexts::About, &TAppForm::About1Click, 5);

    rowMenu = new QMenu(this);
    copyUrlAction = action(rowMenu, AppTexts::CopyUrl, &TAppForm::CopyURL1Click);
    copyFoundOnAction = action(rowMenu, AppTexts::CopyFoundOnUrl, &TAppForm::copyFoundOnUrl);
    goToUrlAction = action(rowMenu, AppTexts::GoToUrl, &TAppForm::GotoURL1Click);
    rowMenu->addSeparator();
    checkUrlAction = action(rowMenu, AppTexts::CheckUrl, &TAppForm::CheckURL1Click);
    // The request's position is in viewport coordinates, so it is mapped through the viewport to
    // place the menu under the cursor.
    connect(resultsView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { rowMenu->popup(resultsView->viewport()->mapToGlobal(at)); });

    exportMenu = new QMenu(this);
    exportTxtMenuAction = action(exportMenu, AppTexts::ExportTxt, &TAppForm::exportTxt);
    exportCsvMenuAction = action(exportMenu, AppTexts::ExportCsv, &TAppForm::exportCsv);
    exportXlsMenuAction = action(exportMenu, AppTexts::ExportXls, &TAppForm::exportXls);
    // the File menu items only forward to the drop-down's items, so each export exists once
    connect(exportTxtAction, &QAction::triggered, exportTxtMenuAction, &QAction::trigger);
    connect(exportCsvAction, &QAction::triggered, exportCsvMenuAction, &QAction::trigger);
    connect(exportXlsAction, &QAction::triggered, exportXlsMenuAction, &QAction::trigger);
    // The Export button shows its menu below itself.
    connect(exportButton, &QPushButton::clicked, this, [this] { PopupUnderButton(exportButton, exportMenu); });
}

void TAppForm::nameControls()
{
    // Pairs each control with the objectName it carries; the names are used as they stand.
    const std::pair<QObject *, const char *> controls[] = {
        {urlListEdit, "Edit1"},
        {ignoreExtensionsEdit, "Edit2"},
        {connectTimeoutEdit, "Edit3"},
        {responseTimeoutEdit, "Edit4"},
        {ignoreUrlsEdit, "Memo1"},
        {errorsEdit, "Memo2"},
        {agentBox, "ComboBox1"},
        {parallelBox, "SpinParallel"},
        {maxUrlsBox, "SpinMaxURLs"},
        {politeRetriesBox, "CheckBoxPoliteRetries"},
        {domainOnlyButton, "RadioButton1"},
        {subdomainOnlyButton, "RadioButton2"},
        {allDomainsButton, "RadioButton3"},
        {detectLinksBox, "CheckBoxDetectLinks"},
        {recursiveBox, "CheckBoxRecursive"},
        {acceptInvalidCertsBox, "CheckBoxAcceptInvalidCerts"},
        {urlListPanel, "Panel1"},
        {scopePanel, "Panel2"},
        {startPanel, "Panel3"},
        {requestOptionsPanel, "Panel4"},
        {extensionsPanel, "Panel5"},
        {ignoreUrlsPanel, "Panel6"},
        {splitter, "Splitter1"},
        {tabs, "PageControl1"},
        {resultsView, "ListBox1"},
        {startButton, "Button1"},
        {exportButton, "Button2"},
        {rowCountLabel, "StatusPanel0"},
        {loadingLabel, "StatusPanel1"},
        {rowMenu, "PopupMenu1"},
        {exportMenu, "PopupMenu2"},
        {loadUrlListAction, "LoadURLList1"},
        {exportTxtAction, "ExportFile1"},
        {exportCsvAction, "ExportCSV1"},
        {exportXlsAction, "ExporttoXLS1"},
        {exitAction, "Exit1"},
        {displayOptionsAction, "DisplayOptions1"},
        {resetToDefaultsAction, "ResettoDefaults1"},
        {helpAction, "Help2"},
        {updateNotificationsAction, "UpdateNotifications1"},
        {sendFeedbackAction, "SendFeedback1"},
        {aboutAction, "About1"},
        {copyUrlAction, "CopyURL1"},
        {goToUrlAction, "GotoURL1"},
        {checkUrlAction, "CheckURL1"},
        {exportTxtMenuAction, "XT1"},
        {exportCsvMenuAction, "CSV1"},
        {exportXlsMenuAction, "XLS1"},
        {copyFoundOnAction, "CopyFoundOnURL1"},
        {updateCheckTimer, "TimerChecker"},
        {errorsTimer, "TimerHatalar"},
    };
    // The names are plain ASCII literals, so Latin-1 conversion reproduces them exactly.
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}
