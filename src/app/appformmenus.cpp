// The window's menus: the menu bar, the rows' context menu and the export drop-down.
#include "app/appform.h"

#include "app/appicons.h"
#include "app/apptexts.h"
#include "app/popupunderbutton.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>

void TAppForm::buildMenus()
{
    auto action = [this](QMenu *menu, const QString &text, void (TAppForm::*handler)(), int image = -1) {
        auto *a = menu->addAction(text);
        if (image >= 0)
            a->setIcon(AppIcons::icon(image));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *file = menuBar()->addMenu(AppTexts::File);
    LoadURLList1 = file->addAction(AppTexts::LoadUrlList);
    connect(LoadURLList1, &QAction::triggered, this, [this] {
        const QString path = m_services.openFileName(this, AppTexts::LoadUrlList, AppTexts::AnyFileFilter);
        if (!path.isEmpty())
            loadUrlList(path);
    });
    file->addSeparator();
    ExportFile1 = file->addAction(AppTexts::ExportTxt);
    ExportCSV1 = file->addAction(AppTexts::ExportCsv);
    ExporttoXLS1 = file->addAction(AppTexts::ExportXls);
    file->addSeparator();
    Exit1 = action(file, AppTexts::Exit, &TAppForm::Exit1Click, 0);

    QMenu *settings = menuBar()->addMenu(AppTexts::Settings);
    DisplayOptions1 = action(settings, AppTexts::DisplayOptions, &TAppForm::DisplayOptions1Click);
    DisplayOptions1->setCheckable(true);
    settings->addSeparator();
    ResettoDefaults1 = action(settings, AppTexts::ResetToDefaults, &TAppForm::ResettoDefaults1Click);

    QMenu *help = menuBar()->addMenu(AppTexts::Help);
    Help2 = action(help, AppTexts::OnlineHelp, &TAppForm::Help2Click, 1);
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    Help2->setShortcutContext(Qt::ApplicationShortcut);
    help->addSeparator();
    UpdateNotifications1 = help->addAction(AppTexts::UpdateNotifications);
    UpdateNotifications1->setCheckable(true);
    UpdateNotifications1->setChecked(true);
    UpdateNotifications1->setEnabled(false);
    connect(UpdateNotifications1, &QAction::triggered, this, &TAppForm::UpdateNotifications1Click);
    help->addSeparator();
    SendFeedback1 = action(help, AppTexts::SendFeedback, &TAppForm::SendFeedback1Click, 3);
    About1 = action(help, AppTexts::About, &TAppForm::About1Click, 5);

    PopupMenu1 = new QMenu(this);
    CopyURL1 = action(PopupMenu1, AppTexts::CopyUrl, &TAppForm::CopyURL1Click);
    copyFoundOnAction = action(PopupMenu1, AppTexts::CopyFoundOnUrl, &TAppForm::copyFoundOnUrl);
    GotoURL1 = action(PopupMenu1, AppTexts::GoToUrl, &TAppForm::GotoURL1Click);
    PopupMenu1->addSeparator();
    CheckURL1 = action(PopupMenu1, AppTexts::CheckUrl, &TAppForm::CheckURL1Click);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });

    PopupMenu2 = new QMenu(this);
    XT1 = action(PopupMenu2, AppTexts::ExportTxt, &TAppForm::exportTxt);
    CSV1 = action(PopupMenu2, AppTexts::ExportCsv, &TAppForm::exportCsv);
    XLS1 = action(PopupMenu2, AppTexts::ExportXls, &TAppForm::exportXls);
    // the File menu items only forward to the drop-down's items, so each export exists once
    connect(ExportFile1, &QAction::triggered, XT1, &QAction::trigger);
    connect(ExportCSV1, &QAction::triggered, CSV1, &QAction::trigger);
    connect(ExporttoXLS1, &QAction::triggered, XLS1, &QAction::trigger);
    connect(Button2, &QPushButton::clicked, this, [this] { PopupUnderButton(Button2, PopupMenu2); });
}
