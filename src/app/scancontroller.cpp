/*
 * Drives scans and row re-checks from the window. start reads the window's choices into request
 * options and run settings, clears the list, and switches the window to running. It then starts a
 * ScanRunner thread with the shared m_running flag and a blocking host through which the thread's
 * steps reach the window. runEnded, or restoreIdle through the window host, brings the window back
 * to idle. The Start button's caption is the state the other methods test. Re-checks reuse the
 * last Start's options through a RowRecheck, whose end step restores the cursor and the counts.
 */
#include "app/scancontroller.h"

#include "app/apptexts.h"
#include "app/mainwindowcontrols.h"
#include "app/resultsmodel.h"
#include "app/rowrecheck.h"
#include "app/scanprogress.h"
#include "app/shownrowsmodel.h"
#include "app/windowhost.h"
#include "crawl/scan/blockinghost.h"
#include "crawl/scan/pagefetch.h"
#include "crawl/scan/pendingerrors.h"
#include "crawl/scan/scanrunner.h"
#include "crawl/scan/startrules.h"
#include "crawl/links/texttools.h"
#include "platform/error.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

namespace {
// The working cursor is set once per run or re-check and always taken back.
void setWorkingCursor(bool on)
{
    // Restores only while an override cursor exists, so an off call after the re-check's end step
    // has cleared every cursor is harmless.
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
} // namespace

ScanController::ScanController(const MainWindowControls &controls, ResultsModel &model, ShownRowsModel &shown,
                               PendingErrors &errors, const AppServices &services, QWidget *window)
    : m_controls(controls), m_model(model), m_shown(shown), m_errors(errors), m_services(services), m_window(window)
{
    m_progress = std::make_unique<ScanProgress>(m_model, *controls.countsLabel);
    RowRecheck::Steps recheckSteps;
    // The re-check's steps run on the window's thread, so they can touch the labels and actions
    // directly.
    recheckSteps.loading = [this](const QString &url) { m_controls.loadingLabel->setText(AppTexts::Loading + url); };
    recheckSteps.ended = [this] {
        m_controls.loadingLabel->clear();
        m_controls.checkUrlAction->setEnabled(true);
        // the default cursor afterwards, also during a scan (whose own cursor this takes away)
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_progress->refresh();
        m_services.beep();
    };
    m_recheck = std::make_unique<RowRecheck>(m_model, m_errors, recheckSteps);
    // restoreIdle is handed to the window host to call. It does nothing when the caption is
    // already Start, so a second call is harmless.
    m_windowHost = std::make_unique<WindowHost>(m_model, *controls.rowCountLabel, *controls.loadingLabel, [this] { restoreIdle(); },
                                                m_progress.get());
    m_blockingHost = std::make_unique<BlockingHost>(*m_windowHost, this, 16); // one hand-off a frame at most
    connect(controls.startButton, &QPushButton::clicked, this, &ScanController::startOrStop);
}

ScanController::~ScanController()
{
    // RowRecheck's destructor clears its steps before waiting, so its end step never runs. The
    // cursor it took must therefore be released here.
    if (m_recheck->isRunning()) {
        m_recheck.reset(); // cancelled and waited for; its cursor goes with it
        setWorkingCursor(false);
    }
    if (m_worker) {
        // never left running behind a destroyed window: stop it and let its hand-offs go through
        m_running = false;
        // Disconnecting first keeps runEnded from running on a controller being destroyed.
        // Processing events lets the thread's blocking hand-offs be served, so the thread can
        // reach its end.
        m_worker->disconnect(this);
        while (!m_worker->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        delete m_worker;
    }
}

void ScanController::startOrStop()
{
    QPushButton *button = m_controls.startButton;
    // The caption decides the action: Start starts a run, STOP asks the run to stop, and Stopping,
    // with the button disabled, does nothing.
    if (button->text() == AppTexts::Start) {
        start();
    } else if (button->text() == AppTexts::Stop) {
        button->setText(AppTexts::Stopping);
        button->setEnabled(false);
        // Clearing the shared flag is the whole stop request; the run ends later through runEnded.
        m_running = false;
    }
}

void ScanController::requestStop()
{
    // cancel only clears the check's flag and returns without waiting.
    m_recheck->cancel();
    if (m_controls.startButton->text() == AppTexts::Stop)
        startOrStop();
}

bool ScanController::isRechecking() const
{
    return m_recheck->isRunning();
}

void ScanController::start()
{
    const MainWindowControls &c = m_controls;
    // A blank list only warns and returns, and the earlier results stay.
    if (StartRules::isBlank(c.urlListEdit->toPlainText())) {
        m_services.warningBox(m_window, StartRules::pleaseEnterUrlText(), AppTexts::Warning);
        c.urlListEdit->setFocus();
        return;
    }
    // The edit is rewritten only when the prefix changed the text, because setPlainText resets its
    // undo history and cursor.
    const QString prefixed = StartRules::withHttpPrefix(c.urlListEdit->toPlainText());
    if (prefixed != c.urlListEdit->toPlainText())
        c.urlListEdit->setPlainText(prefixed);
    m_recheck->cancelAndWait(); // its rows are about to go
    m_model.clear();

    m_options.ignoreExtensions = TextTools::trimControl(c.ignoreExtensionsEdit->text());
    // The three timeout edits are parsed in one loop through pointers to ScanOptions members. The
    // first one that fails to parse shows an error and returns. By then the list has already been
    // cleared, but the window has not yet switched to running.
    for (auto [edit, timeout] : {std::pair{c.connectTimeoutEdit, &ScanOptions::connectionTimeout},
                                 std::pair{c.responseTimeoutEdit, &ScanOptions::responseTimeout},
                                 std::pair{c.timeLimitEdit, &ScanOptions::requestTimeLimit}}) {
        bool ok = false;
        const qint64 ms = StartRules::parseTimeout(edit->text(), &ok);
        if (!ok) {
            m_services.errorBox(m_window, defaultErrorText(StartRules::invalidIntegerText(edit->text())), AppTexts::Title);
            return;
        }
        m_options.*timeout = ms;
    }
    m_options.agent = c.agentBox->currentText();
    m_options.acceptInvalidCerts = c.acceptInvalidCertsBox->isChecked();
    m_options.retry = c.politeRetriesBox->isChecked();
    m_options.proxy = c.proxyEdit->text().trimmed();

    setRunningState(true);
    m_progress->scanStarted();
    QCoreApplication::processEvents(); // paint the new state once

    RunSettings run;
    run.startText = c.urlListEdit->toPlainText();
    run.ignoreUrlsText = c.ignoreUrlsEdit->toPlainText();
    run.detectLinks = c.detectLinksBox->isChecked();
    run.recursive = c.recursiveBox->isChecked();
    const int scope = c.scopeButtons->checkedId();
    // With no scope button checked, checkedId gives -1, which maps to None. Otherwise the button
    // id is cast to ScopeChoice, so the ids must match the enum's values.
    run.scope = scope < 0 ? ScopeChoice::None : ScopeChoice(scope);
    run.options = m_options;
    run.parallel = c.parallelBox->value();
    run.maxUrls = c.maxUrlsBox->value();
    run.checkExternal = c.checkExternalBox->isChecked();
    run.checkFragments = c.checkFragmentsBox->isChecked();
    // m_worker is set before the thread starts, so isScanning is already true while the run goes.
    m_worker = new ScanRunner(run, *m_blockingHost, m_errors, m_running);
    // With this controller as receiver, the thread's finished signal is queued to this object's
    // thread, so runEnded runs on the window's thread.
    connect(m_worker, &QThread::finished, this, &ScanController::runEnded);
    m_worker->start();
}

void ScanController::setRunningState(bool running)
{
    m_controls.startButton->setText(running ? AppTexts::Stop : AppTexts::Start);
    // Enabled again because a stop request left the button disabled while it showed Stopping.
    m_controls.startButton->setEnabled(true);
    m_running = running;
    m_controls.enableScanChoices(!running);
    setWorkingCursor(running);
}

void ScanController::restoreIdle()
{
    // Returns when already idle, so ending a run twice beeps and resets the progress only once.
    if (m_controls.startButton->text() == AppTexts::Start)
        return;
    setRunningState(false);
    m_controls.loadingLabel->clear();
    m_progress->scanEnded();
    m_services.beep();
}

void ScanController::runEnded()
{
    // m_worker is cleared first, so isScanning is already false during the error box and the
    // finished signal.
    ScanRunner *worker = m_worker;
    m_worker = nullptr;
    m_blockingHost->flush(); // steps still gathered when the run ended by an error
    if (worker->failed()) {
        // the run ended by an error: its end-of-run step did not run, so the window returns to idle here
        setRunningState(false);
        m_controls.loadingLabel->clear();
        m_progress->scanEnded();
        m_services.errorBox(m_window, worker->errorMessage(), AppTexts::Error);
    }
    // deleteLater, because this slot runs from the worker's own finished signal.
    worker->deleteLater();
    emit finished();
}

void ScanController::recheckSelectedRows()
{
    if (m_recheck->isRunning())
        return; // one check at a time: the menu item is greyed out while one runs
    std::vector<qint64> rows;
    for (const QModelIndex &index : m_controls.resultsView->selectionModel()->selectedRows())
        rows.push_back(m_shown.listRow(index.row()));
    std::sort(rows.begin(), rows.end());
    // The working cursor and the greyed Check URL item are undone by the re-check's end step.
    // start cannot refuse here, because a running check returned above.
    setWorkingCursor(true);
    m_controls.checkUrlAction->setEnabled(false);
    m_recheck->start(rows, m_options);
}
