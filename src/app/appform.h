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
    QPlainTextEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QSpinBox *SpinParallel = nullptr; // "Parallel Requests:"
    QSpinBox *maxUrlsBox = nullptr;   // "Max URLs:" (0: no limit)
    QCheckBox *politeRetriesBox = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QCheckBox *CheckBoxDetectLinks = nullptr, *CheckBoxRecursive = nullptr, *CheckBoxAcceptInvalidCerts = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr, *Panel6 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTreeView *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;
    QAction *LoadURLList1 = nullptr, *ExportFile1 = nullptr, *ExportCSV1 = nullptr, *ExporttoXLS1 = nullptr,
            *Exit1 = nullptr, *DisplayOptions1 = nullptr, *ResettoDefaults1 = nullptr, *Help2 = nullptr,
            *UpdateNotifications1 = nullptr, *SendFeedback1 = nullptr, *About1 = nullptr, *CopyURL1 = nullptr,
            *GotoURL1 = nullptr, *CheckURL1 = nullptr, *XT1 = nullptr, *CSV1 = nullptr, *XLS1 = nullptr,
            *copyFoundOnAction = nullptr;
    QTimer *TimerChecker = nullptr, *errorsTimer = nullptr;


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
