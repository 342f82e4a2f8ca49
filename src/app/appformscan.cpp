// Start and Stop, the end of a run, and the re-check of selected rows.
#include "app/appform.h"

#include "app/apptexts.h"
#include "app/resultsmodel.h"
#include "crawl/blockinghost.h"
#include "crawl/scanrunner.h"
#include "crawl/pagefetch.h"
#include "platform/error.h"
#include "crawl/startrules.h"
#include "crawl/texttools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>

namespace {
// The working cursor is set once per run or re-check and always taken back.
void setWorkingCursor(bool on)
{
    // Qt keeps override cursors on a stack, so each "on" pushes one; "off" pops one only when a
    // cursor is set, so an extra "off" does nothing.
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
} // namespace

// The button's caption is the run state. "Start" begins a run. "STOP" asks the running worker to
// end by clearing m_running, which the worker was given at creation. "Stopping..." (set here, with
// the button disabled) makes further clicks return at once until the window goes idle again.
void TAppForm::Button1Click()
{
    if (startButton->text() != AppTexts::Start) {
        if (startButton->text() == AppTexts::Stop) {
            startButton->setText(AppTexts::Stopping);
            startButton->setEnabled(false);
            m_running = false;
        }
        return;
    }
    // A blank list warns and returns before anything changes, so the earlier results stay and the
    // window stays idle.
    if (StartRules::isBlank(urlListEdit->toPlainText())) {
        m_services.warningBox(this, StartRules::pleaseEnterUrlText(), AppTexts::Warning);
        urlListEdit->setFocus();
        return;
    }
    // The prefixed text is written back only when it differs, because setting it fires the list's
    // textChanged handler, which saves the first line as the StartURL key.
    const QString prefixed = StartRules::withHttpPrefix(urlListEdit->toPlainText());
    if (prefixed != urlListEdit->toPlainText())
        urlListEdit->setPlainText(prefixed);
    // The results are cleared before the timeouts are checked, so an invalid timeout leaves an
    // empty list with the window still idle.
    m_model->clear();

    m_scanOptions.ignoreExtensions = TextTools::trimControl(ignoreExtensionsEdit->text());
    bool ok = false;
    // A timeout that does not parse shows one error box and ends the click; no state has changed
    // yet.
    const qint64 connectTimeout = StartRules::parseTimeout(connectTimeoutEdit->text(), &ok);
    if (!ok) {
        m_services.errorBox(this, defaultErrorText(StartRules::invalidIntegerText(connectTimeoutEdit->text())), AppTexts::Title);
        return;
    }
    m_scanOptions.connectionTimeout = connectTimeout;
    const qint64 responseTimeout = StartRules::parseTimeout(responseTimeoutEdit->text(), &ok);
    if (!ok) {
        m_services.errorBox(this, defaultErrorText(StartRules::invalidIntegerText(responseTimeoutEdit->text())), AppTexts::Title);
        return;
    }
    m_scanOptions.responseTimeout = responseTimeout;
    m_scanOptions.agent = agentBox->currentText();
    m_scanOptions.acceptInvalidCerts = acceptInvalidCertsBox->isChecked();
    m_scanOptions.retry = politeRetriesBox->isChecked();

    // The running state is set before the run is built: the caption reads STOP and the option
    // panels are locked, so the settings cannot change under the run.
    setRunningState(true);
    QCoreApplication::processEvents(); // paint the new state once

    RunSettings run;
    run.startText = urlListEdit->toPlainText();
    run.ignoreUrlsText = ignoreUrlsEdit->toPlainText();
    run.detectLinks = detectLinksBox->isChecked();
    run.recursive = recursiveBox->isChecked();
    // The first checked radio button decides the scope; None is chosen only when none of the three
    // is checked.
    run.scope = domainOnlyButton->isChecked()   ? ScopeChoice::DomainNameOnly
                : subdomainOnlyButton->isChecked() ? ScopeChoice::SubdomainNameOnly
                : allDomainsButton->isChecked() ? ScopeChoice::AllDomainNames
                                            : ScopeChoice::None;
    run.options = m_scanOptions;
    run.parallel = parallelBox->value();
    run.maxUrls = maxUrlsBox->value();
    // The runner gets a copy of the settings; m_scanOptions also stays on the window, because a
    // later re-check of rows fetches with it.
    m_worker = new ScanRunner(run, *m_blockingHost, m_pendingErrors, m_running);
    // The finished signal is connected before the thread starts, so a run that ends quickly still
    // reaches MyThreadTerminate.
    connect(m_worker, &QThread::finished, this, &TAppForm::MyThreadTerminate);
    m_worker->start();
}

void TAppForm::setRunningState(bool running)
{
    startButton->setText(running ? AppTexts::Stop : AppTexts::Start);
    startButton->setEnabled(true);
    m_running = running;
    for (QWidget *p : {scopePanel, requestOptionsPanel, extensionsPanel, ignoreUrlsPanel})
        p->setEnabled(!running);
    setWorkingCursor(running);
}

void TAppForm::restoreIdle()
{
    // The guard makes a second call harmless: an idle window is not beeped at, and no cursor is
    // popped twice.
    if (startButton->text() == AppTexts::Start)
        return;
    setRunningState(false);
    loadingLabel->clear();
    m_services.beep();
}

void TAppForm::MyThreadTerminate()
{
    // m_worker is cleared first, so code reached from this slot (such as a close) sees no running
    // worker.
    ScanRunner *worker = m_worker;
    m_worker = nullptr;
    m_blockingHost->flush(); // steps still gathered when the run ended by an error
    if (worker->failed()) {
        // the run ended by an error: its end-of-run step did not run, so the window returns to idle here
        setRunningState(false);
        loadingLabel->clear();
        m_services.errorBox(this, worker->errorMessage(), AppTexts::Error);
    }
    // The worker is freed later, not at once, because this slot runs from that worker's own
    // finished signal.
    worker->deleteLater();
    emit scanFinished();
    // A close asked for during a run is finished here, once the worker has ended.
    if (m_closing)
        close();
}

QList<int> TAppForm::selectedRows() const
{
    // The rows come out ascending, whatever the order of selection; for example, a selection of 5
    // then 2 gives [2, 5].
    QList<int> rows;
    for (const QModelIndex &index : resultsView->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString TAppForm::CheckURL(const QString &url, qint64 row)
{
    // The fetch uses the options of the last started run; its errors go to the shared pending
    // list, and an exception is left to the caller.
    const FetchedPage page = PageFetch::fetch(url, m_scanOptions, m_pendingErrors);
    m_model->addStatus(row, page.status, RowOutcome::None); // a re-checked row has no status picture
    // The window is repainted only when a request was really made.
    if (page.requested)
        QCoreApplication::processEvents(); // repaint between rows
    return QString::fromUtf8(page.text);
}

void TAppForm::CheckURL1Click()
{
    setWorkingCursor(true);
    // the row count is read again before every row; the selection is asked row by row
    for (qint64 i = 0; i < m_model->rows().count(); ++i) {
        if (!resultsView->selectionModel()->isRowSelected(int(i), QModelIndex()))
            continue;
        // The row's status is cleared before its fetch, so it shows empty while loading.
        m_model->clearStatus(i);
        const QString url = m_model->rows().at(i).caption;
        loadingLabel->setText(AppTexts::Loading + url);
        try {
            CheckURL(url, i);
        } catch (const OrvantaError &e) {
            m_pendingErrors.append(url, e.message());
        }
    }
    loadingLabel->clear();
    // the default cursor afterwards, also during a scan (whose own cursor this takes away)
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_services.beep();
}
