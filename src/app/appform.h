#pragma once

#include "app/appservices.h"
#include "crawl/pendingerrors.h"
#include "crawl/scanoptions.h"

#include <QMainWindow>
#include <atomic>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;
class QWidget;
class ResultsModel;
class SettingsStore;
class ScanRunner;
class WindowHost;
class BlockingHost;
class TNewVer;
class UpdateCheckJob;
struct UpdateCheckResult;

// The main window: it wires the controls to the engine, the settings store and the desktop.
class TAppForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TAppForm(const AppServices &services, QWidget *parent = nullptr);
    ~TAppForm() override;

    // Process-wide values derived at creation.
    QString AppCompanyName, AppProductName, AppDisplayName, AppVersion;
    QChar exportSeparator = u',';
    QChar exportQuote = u'"';

    PendingErrors &pendingErrors() { return m_pendingErrors; }
    const ScanOptions &scanOptions() const { return m_scanOptions; }
    SettingsStore &settings() { return *m_settings; }
    ResultsModel &results() { return *m_model; }
    bool isScanning() const { return m_worker != nullptr; }

    // Handlers, named after their controls.
    void Button1Click();
    bool loadUrlList(const QString &path); // false when the file could not be read (the box was shown)
    // Files dropped onto the window: each replaces the list, so the last one wins; a failure stops.
    void WMDropFiles(const QList<QUrl> &files);
    void CopyURL1Click();
    // The pages the selected rows were first found on, one a line (start lines have none).
    void copyFoundOnUrl();
    void GotoURL1Click();
    void CheckURL1Click();
    void Help2Click();
    void DisplayOptions1Click();
    void ResettoDefaults1Click();
    void Exit1Click();
    void showPendingErrors();
    void exportTxt();
    void exportCsv();
    void exportXls();
    void TimerCheckerTimer();
    void UpdateNotifications1Click(bool checked);
    void SendFeedback1Click();
    void About1Click();
    // Set once the update check's result has been applied.
    bool updateCheckApplied() const { return m_checkApplied; }
    TNewVer *updatePopup() const { return m_popup; }

signals:
    void scanFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The controls; each carries its component name as its objectName (tests and tools find it so).
    QPlainTextEdit *urlListEdit = nullptr;
    QLineEdit *ignoreExtensionsEdit = nullptr, *connectTimeoutEdit = nullptr, *responseTimeoutEdit = nullptr;
    QPlainTextEdit *ignoreUrlsEdit = nullptr, *errorsEdit = nullptr;
    QComboBox *agentBox = nullptr;
    QSpinBox *parallelBox = nullptr; // "Parallel Requests:"
    QSpinBox *maxUrlsBox = nullptr;   // "Max URLs:" (0: no limit)
    QCheckBox *politeRetriesBox = nullptr;
    QRadioButton *domainOnlyButton = nullptr, *subdomainOnlyButton = nullptr, *allDomainsButton = nullptr;
    QCheckBox *detectLinksBox = nullptr, *recursiveBox = nullptr, *acceptInvalidCertsBox = nullptr;
    QWidget *urlListPanel = nullptr, *scopePanel = nullptr, *startPanel = nullptr, *requestOptionsPanel = nullptr, *extensionsPanel = nullptr, *ignoreUrlsPanel = nullptr;
    QSplitter *splitter = nullptr;
    QTabWidget *tabs = nullptr;
    QTreeView *resultsView = nullptr;
    QPushButton *startButton = nullptr, *exportButton = nullptr;
    QLabel *rowCountLabel = nullptr, *loadingLabel = nullptr;
    QMenu *rowMenu = nullptr, *exportMenu = nullptr;
    QAction *loadUrlListAction = nullptr, *exportTxtAction = nullptr, *exportCsvAction = nullptr, *exportXlsAction = nullptr,
            *exitAction = nullptr, *displayOptionsAction = nullptr, *resetToDefaultsAction = nullptr, *helpAction = nullptr,
            *updateNotificationsAction = nullptr, *sendFeedbackAction = nullptr, *aboutAction = nullptr, *copyUrlAction = nullptr,
            *goToUrlAction = nullptr, *checkUrlAction = nullptr, *exportTxtMenuAction = nullptr, *exportCsvMenuAction = nullptr, *exportXlsMenuAction = nullptr,
            *copyFoundOnAction = nullptr;
    QTimer *updateCheckTimer = nullptr, *errorsTimer = nullptr;


    void nameControls();
    void buildWindow();
    void routeDroppedFilesToTheWindow();
    void buildMenus();
    void FormCreate();
    void loadSettings();
    void connectSaveHandlers();
    bool saveKey(const QString &key, const QString &value);
    void writeScope();
    void CheckBoxDetectLinksClick(bool checked);
    void setRunningState(bool running);
    void restoreIdle();
    void MyThreadTerminate();
    QString CheckURL(const QString &url, qint64 row);
    QList<int> selectedRows() const;
    void exportLines(const QStringList &lines, const QString &path);

    AppServices m_services;
    std::unique_ptr<SettingsStore> m_settings;
    ResultsModel *m_model = nullptr;
    PendingErrors m_pendingErrors;
    ScanOptions m_scanOptions;
    std::atomic<bool> m_running{false}; // kept equal to "the caption is STOP"
    std::unique_ptr<WindowHost> m_windowHost;
    std::unique_ptr<BlockingHost> m_blockingHost;
    ScanRunner *m_worker = nullptr;
    bool m_loading = false;     // applying stored values: a refused write ends the load
    bool m_loadFailed = false;
    bool m_closing = false;
    QString m_errorsShown;      // what the Errors tab was last set to
    UpdateCheckJob *m_checkJob = nullptr; // owned as a child; it goes with the window
    bool m_checkApplied = false;
    void applyUpdateCheck(const UpdateCheckResult &result);
    TNewVer *m_popup = nullptr;
    QString m_lastTxtName;      // SaveDialog1's last file
    QString m_lastDialog2Name;  // SaveDialog2's, shared by the CSV and XLS exports
};
