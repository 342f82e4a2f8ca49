// The main window's menus: the menu bar, the rows' context menu and the export drop-down.
#include "app/mainwindowlayout.h"

#include "app/appicons.h"
#include "app/apptexts.h"
#include "app/popupunderbutton.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>

namespace {
// Adds a text item to the menu and returns it; the default negative image leaves the item without
// an icon, and any other value is passed to AppIcons::icon as an index.
QAction *addAction(QMenu *menu, const QString &text, int image = -1)
{
    QAction *action = menu->addAction(text);
    if (image >= 0)
        action->setIcon(AppIcons::icon(image));
    return action;
}
} // namespace

void MainWindowLayout::addMenus(QMainWindow &window, MainWindowControls &c)
{
    // Each item is stored in the controls so the window's parts can connect to it later. Items
    // made by QMenu::addAction are owned by their menu. The results view and the export button
    // must already be set in c, because both are connected below.
    QMenu *file = window.menuBar()->addMenu(AppTexts::File);
    c.loadUrlListAction = addAction(file, AppTexts::LoadUrlList);
    file->addSeparator();
    c.exportTxtAction = addAction(file, AppTexts::ExportTxt);
    c.exportCsvAction = addAction(file, AppTexts::ExportCsv);
    c.exportXlsAction = addAction(file, AppTexts::ExportXls);
    c.exportAgainAction = addAction(file, AppTexts::ExportAgain);
    // Ctrl+E is given only to Export again; the three single exports have no key of their own.
    c.exportAgainAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    c.exitAction = addAction(file, AppTexts::Exit, 0);

    // keys without a menu item of their own
    c.findAction = new QAction(AppTexts::Find, &window);
    c.findAction->setShortcut(QKeySequence::Find);
    c.stopAction = new QAction(AppTexts::Stop, &window);
    c.stopAction->setShortcut(QKeySequence(Qt::Key_Escape));
    // A shortcut works only for an action added to a visible widget, so these two are added to the
    // window directly; with the default window context they fire while the main window is active.
    window.addActions({c.findAction, c.stopAction});

    QMenu *settings = window.menuBar()->addMenu(AppTexts::Settings);
    c.displayOptionsAction = addAction(settings, AppTexts::DisplayOptions);
    // Checkable, so the item keeps its own on/off state and reports it through toggled and
    // isChecked.
    c.displayOptionsAction->setCheckable(true);
    settings->addSeparator();
    c.resetToDefaultsAction = addAction(settings, AppTexts::ResetToDefaults);

    QMenu *help = window.menuBar()->addMenu(AppTexts::Help);
    c.helpAction = addAction(help, AppTexts::OnlineHelp, 1);
    c.helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // The application context lets F1 fire from any active window of the program, not only from
    // the main window.
    c.helpAction->setShortcutContext(Qt::ApplicationShortcut);
    help->addSeparator();
    c.updateNotificationsAction = addAction(help, AppTexts::UpdateNotifications);
    c.updateNotificationsAction->setCheckable(true);
    // Starts checked and greyed out, so it shows "on" before anything has confirmed it.
    c.updateNotificationsAction->setChecked(true);
    c.updateNotificationsAction->setEnabled(false); // until the update check has answered
    help->addSeparator();
    c.sendFeedbackAction = addAction(help, AppTexts::SendFeedback, 3);
    c.aboutAction = addAction(help, AppTexts::About, 5);

    // Parented to the window and shown only on request. Qt emits customContextMenuRequested only
    // when the view's context menu policy is Qt::CustomContextMenu.
    c.rowMenu = new QMenu(&window);
    c.copyUrlAction = addAction(c.rowMenu, AppTexts::CopyUrl);
    c.copyFoundOnAction = addAction(c.rowMenu, AppTexts::CopyFoundOnUrl);
    c.goToUrlAction = addAction(c.rowMenu, AppTexts::GoToUrl);
    c.rowMenu->addSeparator();
    c.checkUrlAction = addAction(c.rowMenu, AppTexts::CheckUrl);
    // The position arrives in the viewport's coordinates, so it is mapped to the screen through
    // the viewport, not the view itself. Because the menu is the context object, the connection
    // ends if the menu is destroyed.
    QObject::connect(c.resultsView, &QWidget::customContextMenuRequested, c.rowMenu,
                     [view = c.resultsView, menu = c.rowMenu](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });

    // The drop-down's three items are the ones export handlers connect to. Triggering a File item
    // fires the matching drop-down item's triggered signal.
    c.exportMenu = new QMenu(&window);
    c.exportTxtMenuAction = addAction(c.exportMenu, AppTexts::ExportTxt);
    c.exportCsvMenuAction = addAction(c.exportMenu, AppTexts::ExportCsv);
    c.exportXlsMenuAction = addAction(c.exportMenu, AppTexts::ExportXls);
    // the File menu items only forward to the drop-down's items, so each export exists once
    QObject::connect(c.exportTxtAction, &QAction::triggered, c.exportTxtMenuAction, &QAction::trigger);
    QObject::connect(c.exportCsvAction, &QAction::triggered, c.exportCsvMenuAction, &QAction::trigger);
    QObject::connect(c.exportXlsAction, &QAction::triggered, c.exportXlsMenuAction, &QAction::trigger);
    // PopupUnderButton blocks in the menu's exec until the menu closes, and it ignores the click
    // that closed it.
    QObject::connect(c.exportButton, &QPushButton::clicked, c.exportMenu,
                     [button = c.exportButton, menu = c.exportMenu] { PopupUnderButton(button, menu); });
}
