#pragma once

#include "app/appidentity.h"
#include "app/appservices.h"
#include "app/mainwindowcontrols.h"
#include "crawl/scan/pendingerrors.h"

#include <QMainWindow>
#include <memory>

class ErrorsView;
class ExportCommands;
class ResultsModel;
class RowCommands;
class ScanController;
class ServiceCommands;
class SettingsBinding;
class SettingsStore;
class ShownRowsModel;
class TNewVer;
class UrlListLoader;

// The main window. It builds its controls, then wires each to the part that does the work: the
// settings binding, the scan controller, the row and export commands, the URL list loader, the Errors
// tab and the vendor's services. Its controls stay its own; each is found by its objectName.
class TAppForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TAppForm(const AppServices &services, QWidget *parent = nullptr);
    ~TAppForm() override;

    const AppIdentity &identity() const { return m_identity; }
    ResultsModel &results() { return *m_model; }
    ShownRowsModel &shownRows() { return *m_shown; }
    PendingErrors &pendingErrors() { return m_pendingErrors; }
    SettingsStore &settings() { return *m_settings; }
    bool isScanning() const;
    // Replaces the URL list with a text file's lines; false when it could not be read (the box was shown).
    bool loadUrlList(const QString &path);
    // The update check, at once rather than at the timer's first tick; its result arrives later.
    void startUpdateCheck();
    bool updateCheckApplied() const;
    TNewVer *updatePopup() const;

signals:
    void scanFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectCommands();
    void resetToDefaults();
    void scanEnded();

    AppServices m_services;
    AppIdentity m_identity;
    ResultsModel *m_model = nullptr;
    ShownRowsModel *m_shown = nullptr; // what the list shows of the model, in its order
    MainWindowControls m_controls;
    PendingErrors m_pendingErrors;
    // The parts go in the reverse order, before the controls: none outlives what it works on.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SettingsBinding> m_settingsBinding;
    std::unique_ptr<RowCommands> m_rowCommands;
    std::unique_ptr<ExportCommands> m_exports;
    std::unique_ptr<ErrorsView> m_errorsView;
    std::unique_ptr<UrlListLoader> m_urlListLoader;
    std::unique_ptr<ServiceCommands> m_serviceCommands;
    std::unique_ptr<ScanController> m_scan; // the first to go: it stops and waits for a run
    bool m_closing = false; // closed during a run: the window closes when the run has ended
};
