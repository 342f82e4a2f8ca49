#pragma once

#include <QString>

class QAction;
class QButtonGroup;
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

// The main window's controls, as the layout builds them. The window keeps this to itself and hands it
// to its parts; each control also carries its component name as objectName, which is how tests and
// tools find it.
struct MainWindowControls
{
    QPlainTextEdit *urlListEdit = nullptr;
    QRadioButton *domainOnlyButton = nullptr, *subdomainOnlyButton = nullptr, *allDomainsButton = nullptr;
    QButtonGroup *scopeButtons = nullptr; // the three above; each button's id is its ScopeChoice
    QCheckBox *detectLinksBox = nullptr, *recursiveBox = nullptr;

    // the scan options, hidden until "Display Options"
    QLineEdit *connectTimeoutEdit = nullptr, *responseTimeoutEdit = nullptr;
    QComboBox *agentBox = nullptr;
    QSpinBox *parallelBox = nullptr; // "Parallel Requests:"
    QCheckBox *acceptInvalidCertsBox = nullptr;
    QLineEdit *ignoreExtensionsEdit = nullptr;
    QSpinBox *maxUrlsBox = nullptr; // "Max URLs:" (0: no limit)
    QCheckBox *politeRetriesBox = nullptr;
    QPlainTextEdit *ignoreUrlsEdit = nullptr;
    QLineEdit *proxyEdit = nullptr; // "Proxy:" (empty: the environment's; "none"; or the proxy's URL)
    QLineEdit *timeLimitEdit = nullptr; // "Time Limit (ms):" for a whole request (0: none)
    QCheckBox *checkExternalBox = nullptr, *checkFragmentsBox = nullptr;

    QWidget *urlListPanel = nullptr, *scopePanel = nullptr, *startPanel = nullptr;
    QWidget *requestOptionsPanel = nullptr, *extensionsPanel = nullptr, *reachPanel = nullptr, *ignoreUrlsPanel = nullptr;
    QWidget *optionsArea = nullptr; // the three above, scrolled sideways in a narrow window
    QSplitter *splitter = nullptr;
    QTabWidget *tabs = nullptr;
    QTreeView *resultsView = nullptr;
    QLineEdit *filterEdit = nullptr; // the filter bar above the list: text, and which rows
    QComboBox *showBox = nullptr;    // items in ShownRowsModel::Show order
    QPlainTextEdit *errorsEdit = nullptr;
    QPushButton *startButton = nullptr, *exportButton = nullptr;
    QLabel *rowCountLabel = nullptr, *loadingLabel = nullptr, *countsLabel = nullptr;

    QMenu *rowMenu = nullptr, *exportMenu = nullptr;
    QAction *loadUrlListAction = nullptr, *exportTxtAction = nullptr, *exportCsvAction = nullptr,
            *exportXlsAction = nullptr, *exitAction = nullptr;
    QAction *displayOptionsAction = nullptr, *resetToDefaultsAction = nullptr;
    QAction *helpAction = nullptr, *updateNotificationsAction = nullptr, *sendFeedbackAction = nullptr,
            *aboutAction = nullptr;
    QAction *copyUrlAction = nullptr, *copyFoundOnAction = nullptr, *goToUrlAction = nullptr, *checkUrlAction = nullptr;
    QAction *exportTxtMenuAction = nullptr, *exportCsvMenuAction = nullptr, *exportXlsMenuAction = nullptr;
    QAction *exportAgainAction = nullptr; // Ctrl+E: the last export's format
    QAction *findAction = nullptr;        // Ctrl+F: to the filter box
    QAction *stopAction = nullptr;        // Escape: stops a scan or a check

    QTimer *updateCheckTimer = nullptr, *errorsTimer = nullptr;

    // The three option panels shown or hidden together.
    void showOptions(bool show) const;
    // While a scan runs, the choices that shape it are greyed out; the URL list stays editable.
    void enableScanChoices(bool enabled) const;
};

// The texts the boxes hold before any stored setting is read.
namespace WindowDefaults {
QString startUrl(const QString &vendorHost);
QString ignoreUrls(const QString &vendorHost);
} // namespace WindowDefaults
