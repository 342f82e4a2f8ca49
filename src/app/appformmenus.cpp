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

void TAppForm::nameControls()
{
    const std::pair<QObject *, const char *> controls[] = {
        {Edit1, "Edit1"},
        {Edit2, "Edit2"},
        {Edit3, "Edit3"},
        {Edit4, "Edit4"},
        {Memo1, "Memo1"},
        {Memo2, "Memo2"},
        {ComboBox1, "ComboBox1"},
        {SpinParallel, "SpinParallel"},
        {maxUrlsBox, "SpinMaxURLs"},
        {politeRetriesBox, "CheckBoxPoliteRetries"},
        {RadioButton1, "RadioButton1"},
        {RadioButton2, "RadioButton2"},
        {RadioButton3, "RadioButton3"},
        {CheckBoxDetectLinks, "CheckBoxDetectLinks"},
        {CheckBoxRecursive, "CheckBoxRecursive"},
        {CheckBoxAcceptInvalidCerts, "CheckBoxAcceptInvalidCerts"},
        {Panel1, "Panel1"},
        {Panel2, "Panel2"},
        {Panel3, "Panel3"},
        {Panel4, "Panel4"},
        {Panel5, "Panel5"},
        {Panel6, "Panel6"},
        {Splitter1, "Splitter1"},
        {PageControl1, "PageControl1"},
        {ListBox1, "ListBox1"},
        {Button1, "Button1"},
        {Button2, "Button2"},
        {StatusPanel0, "StatusPanel0"},
        {StatusPanel1, "StatusPanel1"},
        {PopupMenu1, "PopupMenu1"},
        {PopupMenu2, "PopupMenu2"},
        {LoadURLList1, "LoadURLList1"},
        {ExportFile1, "ExportFile1"},
        {ExportCSV1, "ExportCSV1"},
        {ExporttoXLS1, "ExporttoXLS1"},
        {Exit1, "Exit1"},
        {DisplayOptions1, "DisplayOptions1"},
        {ResettoDefaults1, "ResettoDefaults1"},
        {Help2, "Help2"},
        {UpdateNotifications1, "UpdateNotifications1"},
        {SendFeedback1, "SendFeedback1"},
        {About1, "About1"},
        {CopyURL1, "CopyURL1"},
        {GotoURL1, "GotoURL1"},
        {CheckURL1, "CheckURL1"},
        {XT1, "XT1"},
        {CSV1, "CSV1"},
        {XLS1, "XLS1"},
        {copyFoundOnAction, "CopyFoundOnURL1"},
        {TimerChecker, "TimerChecker"},
        {errorsTimer, "TimerHatalar"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}
