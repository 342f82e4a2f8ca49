/*
 * Builds the main window in a fixed order: the results model and the filtered view over it, the
 * controls, then helper objects that hold references to all three, after which each menu action
 * and widget signal is wired to a helper. Settings are located and loaded into the controls only
 * once the helpers exist, and the window geometry is restored from them. Closing during a scan is
 * deferred: the close is ignored, the scan is asked to stop, and scanEnded closes the window again
 * once the controller reports it has finished. The update-check and error-following timers are
 * handed over last.
 */
#include "app/appform.h"

#include "app/apptexts.h"
#include "app/errorsview.h"
#include "app/exportcommands.h"
#include "app/mainwindowlayout.h"
#include "app/resultsmodel.h"
#include "app/rowcommands.h"
#include "app/scancontroller.h"
#include "app/servicecommands.h"
#include "app/settingsbinding.h"
#include "app/settingsstore.h"
#include "app/shownrowsmodel.h"
#include "app/popupunderbutton.h"
#include "app/urllistloader.h"
#include "app/windowstate.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTabWidget>
#include <QTreeView>

TAppForm::TAppForm(const AppServices &services, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_identity(AppIdentity::ofProgram(services.executablePath))
{
    m_model = new ResultsModel(this);
    // The shown-rows model keeps a reference to the results model, so the results model must be
    // created first.
    m_shown = new ShownRowsModel(*m_model, this);
    // The layout builder returns the control pointers that every helper below is given.
    m_controls = MainWindowLayout::build(*this, m_services.vendorHost, *m_shown);
    setWindowTitle(m_identity.displayName);

    // The scan controller holds references to the controls, both models and the pending errors;
    // the member order in the header destroys it first.
    m_scan = std::make_unique<ScanController>(m_controls, *m_model, *m_shown, m_pendingErrors, m_services, this);
    connect(m_scan.get(), &ScanController::finished, this, &TAppForm::scanEnded);
    m_rowCommands = std::make_unique<RowCommands>(*m_model, *m_shown, *m_controls.resultsView, m_services.openUrl);
    m_exports = std::make_unique<ExportCommands>(*m_model, m_services, this);
    m_urlListLoader = std::make_unique<UrlListLoader>(*m_controls.urlListEdit, m_services, this);
    m_serviceCommands = std::make_unique<ServiceCommands>(m_identity, m_services, *m_controls.updateNotificationsAction, this);
    m_errorsView = std::make_unique<ErrorsView>(*m_controls.errorsEdit, m_pendingErrors);
    connectCommands();

    // The settings folder is chosen from the program and application-data folders together with
    // the company and product names.
    m_settings = std::make_unique<SettingsStore>(SettingsStore::locateFolder(
        m_services.programFolder, m_services.appDataFolder, m_identity.companyName, m_identity.productName));
    m_settingsBinding = std::make_unique<SettingsBinding>(*m_settings, m_controls, m_services, this);
    // Loading fills the controls, so it must come after the helpers that react to their changes
    // have been created.
    m_settingsBinding->load();
    WindowState::restore(*this, *m_controls.resultsView, *m_settings);
    // An editable combo box has a line edit; the check covers a box that has none.
    if (m_controls.agentBox->lineEdit())
        m_controls.agentBox->lineEdit()->setCursorPosition(0); // the agent shows from its start
    // Whatever was queued while building and loading is dropped, so the Errors tab starts empty.
    m_pendingErrors.clear();

    m_serviceCommands->startUpdateCheckWith(*m_controls.updateCheckTimer);
    m_errorsView->followWith(*m_controls.errorsTimer);
}

TAppForm::~TAppForm() = default;

void TAppForm::connectCommands()
{
    const MainWindowControls &c = m_controls;
    // Wraps the connection of an action's triggered signal to a handler that ignores the checked
    // flag.
    const auto on = [this](QAction *action, auto handler) { connect(action, &QAction::triggered, this, handler); };
    on(c.loadUrlListAction, [this] { m_urlListLoader->askAndLoad(); });
    on(c.exitAction, [this] { close(); });
    // Toggled carries the new checked state, which shows or hides the options.
    connect(c.displayOptionsAction, &QAction::toggled, this, [this](bool show) { m_controls.showOptions(show); });
    on(c.resetToDefaultsAction, [this] { resetToDefaults(); });

    on(c.copyUrlAction, [this] { m_rowCommands->copyUrls(); });
    on(c.copyFoundOnAction, [this] { m_rowCommands->copyFoundOnUrls(); });
    on(c.goToUrlAction, [this] { m_rowCommands->openFirstUrl(); });
    on(c.checkUrlAction, [this] { m_scan->recheckSelectedRows(); });

    on(c.exportTxtMenuAction, [this] { m_exports->exportTxt(); });
    on(c.exportCsvMenuAction, [this] { m_exports->exportCsv(); });
    on(c.exportXlsMenuAction, [this] { m_exports->exportXls(); });
    on(c.exportAgainAction, [this] {
        // False from exportAgain means no earlier export to repeat, so the format menu is offered
        // under the Export button.
        if (!m_exports->exportAgain())
            PopupUnderButton(m_controls.exportButton, m_controls.exportMenu); // no format used yet: choose one
    });

    // the list: Enter and double-click open a row as Go to URL does; the filter bar narrows it
    connect(c.resultsView, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { m_rowCommands->openRow(index); });
    connect(c.filterEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown->setFilterText(text); });
    // The combo box reports -1 when it has no current item; qMax clamps that to the first Show
    // value.
    connect(c.showBox, &QComboBox::currentIndexChanged, this,
            [this](int item) { m_shown->setShow(ShownRowsModel::Show(qMax(0, item))); });
    on(c.findAction, [this] {
        // The filter sits on the first tab, so that tab is selected before the focus is moved
        // there.
        m_controls.tabs->setCurrentIndex(0);
        m_controls.filterEdit->setFocus(Qt::ShortcutFocusReason);
        m_controls.filterEdit->selectAll();
    });
    on(c.stopAction, [this] { m_scan->requestStop(); });

    on(c.helpAction, [this] { m_serviceCommands->openHelp(); });
    connect(c.updateNotificationsAction, &QAction::triggered, this, [this](bool checked) { m_serviceCommands->setUpdateNotifications(checked); });
    on(c.sendFeedbackAction, [this] { m_serviceCommands->sendFeedback(); });
    on(c.aboutAction, [this] { m_serviceCommands->showAbout(); });
}

bool TAppForm::isScanning() const
{
    return m_scan->isScanning();
}

bool TAppForm::loadUrlList(const QString &path)
{
    return m_urlListLoader->load(path);
}

void TAppForm::startUpdateCheck()
{
    // Stopping the timer keeps the check from running a second time when the timer fires.
    m_controls.updateCheckTimer->stop();
    m_serviceCommands->startUpdateCheck();
}

bool TAppForm::updateCheckApplied() const
{
    return m_serviceCommands->updateCheckApplied();
}

TNewVer *TAppForm::updatePopup() const
{
    return m_serviceCommands->updatePopup();
}

void TAppForm::resetToDefaults()
{
    if (!m_services.confirmBox(this, AppTexts::RestartApplication, AppTexts::Confirmation))
        return;
    // Removing the stored settings before restarting makes the new instance start from defaults.
    m_settings->remove();
    // Pending events are processed before the new instance is started and this one quits.
    QCoreApplication::processEvents();
    m_services.restart();
    QCoreApplication::quit();
}

void TAppForm::scanEnded()
{
    emit scanFinished();
    // m_closing is set only by a close requested during a scan, so an ordinary scan end leaves the
    // window open.
    if (m_closing)
        close();
}

void TAppForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Resizing can leave the agent text selected; deselecting keeps it from staying highlighted.
    if (m_controls.agentBox && m_controls.agentBox->lineEdit())
        m_controls.agentBox->lineEdit()->deselect(); // the agent text is not left highlighted
}

void TAppForm::closeEvent(QCloseEvent *event)
{
    // m_scan is checked because a close can arrive before the controller exists.
    if (m_scan && m_scan->isScanning()) {
        // the run may wait for this thread: stop it, keep the event loop running, close when it ends
        m_closing = true;
        m_scan->requestStop();
        // The window is hidden at once while the event is ignored; scanEnded closes it for real.
        hide();
        event->ignore();
        return;
    }
    // The window state is saved only on a close that goes through, not on a deferred one.
    if (m_settings)
        WindowState::save(*this, *m_controls.resultsView, *m_settings);
    QMainWindow::closeEvent(event);
}
