// The main window: its controls as designed, and its creation.
#include "app/appform.h"
#include "services/gui/windowplacement.h"

#include "app/apptexts.h"
#include "app/griddelegate.h"
#include "app/popupunderbutton.h"
#include "app/resultsmodel.h"
#include "app/appicons.h"
#include "app/settingsstore.h"
#include "app/versioninfo.h"
#include "app/windowhost.h"
#include "crawl/blockinghost.h"
#include "crawl/scanrunner.h"
#include "platform/listseparator.h"
#include "services/updatecheck.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QWidget *panel(QWidget *parent, int height, QLayout *layout)
{
    auto *w = new QWidget(parent);
    if (height > 0)
        w->setFixedHeight(height);
    layout->setContentsMargins(4, 2, 4, 2);
    w->setLayout(layout);
    return w;
}

QLabel *label(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QString name = text;
    if (name.endsWith(u':'))
        name.chop(1);
    buddy->setAccessibleName(name);
    return l;
}

QLineEdit *digitsEdit(const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(69);
    return e;
}

} // namespace

TAppForm::TAppForm(const AppServices &services, QWidget *parent) : QMainWindow(parent), m_services(services)
{
    buildWindow();
    buildMenus();
    nameControls();
    routeDroppedFilesToTheWindow();
    FormCreate();
}

TAppForm::~TAppForm()
{
    if (m_worker) {
        // never left running behind a destroyed window: stop it and let its hand-offs go through
        m_running = false;
        m_worker->disconnect(this);
        while (!m_worker->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        delete m_worker;
    }
}

void TAppForm::buildWindow()
{
    setAcceptDrops(true);
    QFont designFont = font(); // the design's 8 point text; the single-line boxes use 10 point
    designFont.setPointSize(8);
    setFont(designFont);
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // urlListPanel: the URL list with the scope and follow choices under it
    urlListEdit = new QPlainTextEdit;
    urlListEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    urlListEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // the URL list shows both scroll bars
    urlListEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    urlListEdit->setPlainText(QStringLiteral("https://") + m_services.vendorHost);
    domainOnlyButton = new QRadioButton(AppTexts::DomainNameOnly);
    subdomainOnlyButton = new QRadioButton(AppTexts::SubdomainNameOnly);
    allDomainsButton = new QRadioButton(AppTexts::AllDomainNames);
    domainOnlyButton->setChecked(true);
    detectLinksBox = new QCheckBox(AppTexts::DetectHyperlinks);
    recursiveBox = new QCheckBox(AppTexts::RecursiveUrlScan);
    detectLinksBox->setChecked(true);
    recursiveBox->setChecked(true);
    auto *row2 = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(domainOnlyButton), static_cast<QWidget *>(subdomainOnlyButton),
                       static_cast<QWidget *>(allDomainsButton), static_cast<QWidget *>(detectLinksBox),
                       static_cast<QWidget *>(recursiveBox)})
        row2->addWidget(w);
    row2->addStretch();
    scopePanel = panel(nullptr, 30, row2);
    auto *panel7Layout = new QVBoxLayout;
    panel7Layout->addWidget(urlListEdit);
    panel7Layout->addWidget(scopePanel);
    auto *panel7 = panel(nullptr, 0, panel7Layout);
    panel7Layout->setContentsMargins(0, 0, 0, 0);
    auto *row1 = new QHBoxLayout;
    auto *label1 = label(AppTexts::UrlList, urlListEdit);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row1->addWidget(label1);
    row1->addWidget(panel7, 1);
    urlListPanel = panel(nullptr, 0, row1);
    urlListPanel->setMinimumHeight(1);

    // requestOptionsPanel to ignoreUrlsPanel: the scan options, hidden until "Display Options"
    connectTimeoutEdit = digitsEdit(QString::number(ScanDefaults::kTimeoutMs));
    responseTimeoutEdit = digitsEdit(QString::number(ScanDefaults::kTimeoutMs));
    agentBox = new QComboBox;
    agentBox->setEditable(true);
    agentBox->setInsertPolicy(QComboBox::NoInsert); // Enter does not add the typed text as a preset
    agentBox->addItems(ScanDefaults::agentPresets());
    agentBox->setCurrentIndex(0);
    agentBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    agentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    agentBox->setMinimumContentsLength(6); // the long presets never widen the window
    acceptInvalidCertsBox = new QCheckBox(AppTexts::AcceptInvalidCerts);
    parallelBox = new QSpinBox;
    parallelBox->setRange(1, 32);
    parallelBox->setValue(1);
    parallelBox->setFixedWidth(44);
    auto *row4 = new QHBoxLayout;
    row4->setSpacing(3); // seven controls share the designed width
    row4->addWidget(label(AppTexts::ConnectionTimeout, connectTimeoutEdit));
    row4->addWidget(connectTimeoutEdit);
    row4->addWidget(label(AppTexts::ResponseTimeout, responseTimeoutEdit));
    row4->addWidget(responseTimeoutEdit);
    row4->addWidget(label(AppTexts::Agent, agentBox));
    row4->addWidget(agentBox, 1);
    row4->addWidget(label(AppTexts::ParallelRequests, parallelBox));
    row4->addWidget(parallelBox);
    row4->addWidget(acceptInvalidCertsBox);
    requestOptionsPanel = panel(nullptr, 30, row4);
    row4->setContentsMargins(2, 2, 2, 2);
    ignoreExtensionsEdit = new QLineEdit(ScanDefaults::ignoreExtensions());
    maxUrlsBox = new QSpinBox;
    maxUrlsBox->setRange(0, 100000000);
    maxUrlsBox->setSpecialValueText(QStringLiteral("0"));
    politeRetriesBox = new QCheckBox(AppTexts::PoliteRetries);
    politeRetriesBox->setChecked(true);
    auto *row5 = new QHBoxLayout;
    row5->addWidget(label(AppTexts::IgnoreExtensions, ignoreExtensionsEdit));
    row5->addWidget(ignoreExtensionsEdit, 1);
    row5->addWidget(label(AppTexts::MaxUrls, maxUrlsBox));
    row5->addWidget(maxUrlsBox);
    row5->addWidget(politeRetriesBox);
    extensionsPanel = panel(nullptr, 30, row5);
    ignoreUrlsEdit = new QPlainTextEdit(QStringLiteral("https://") + m_services.vendorHost + QStringLiteral("/unwanted/*"));
    ignoreUrlsEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth); // long masks wrap: a vertical scroll bar only
    ignoreUrlsEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row6 = new QHBoxLayout;
    row6->addWidget(label(AppTexts::IgnoreUrls, ignoreUrlsEdit));
    row6->addWidget(ignoreUrlsEdit, 1);
    ignoreUrlsPanel = panel(nullptr, 40, row6);
    QFont boxFont = designFont;
    boxFont.setPointSize(10);
    for (QWidget *box : {static_cast<QWidget *>(ignoreExtensionsEdit), static_cast<QWidget *>(connectTimeoutEdit), static_cast<QWidget *>(responseTimeoutEdit),
                         static_cast<QWidget *>(agentBox)})
        box->setFont(boxFont);
    for (QWidget *p : {requestOptionsPanel, extensionsPanel, ignoreUrlsPanel})
        p->hide();

    // tabs: Results and Errors
    m_model = new ResultsModel(this);
    resultsView = new QTreeView;
    resultsView->setAccessibleName(AppTexts::Results);
    resultsView->setModel(m_model);
    resultsView->setRootIsDecorated(false);
    resultsView->setUniformRowHeights(true);
    resultsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    resultsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultsView->setItemDelegate(new GridDelegate(resultsView));
    resultsView->header()->setStretchLastSection(false);
    resultsView->setColumnWidth(0, 500);
    resultsView->setColumnWidth(1, 150);
    resultsView->setContextMenuPolicy(Qt::CustomContextMenu);
    errorsEdit = new QPlainTextEdit;
    errorsEdit->setAccessibleName(AppTexts::Errors);
    errorsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs = new QTabWidget;
    tabs->addTab(resultsView, AppTexts::Results);
    tabs->addTab(errorsEdit, AppTexts::Errors);

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(requestOptionsPanel);
    lowerLayout->addWidget(extensionsPanel);
    lowerLayout->addWidget(ignoreUrlsPanel);
    lowerLayout->addWidget(tabs, 1);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setHandleWidth(5);
    splitter->setOpaqueResize(true);
    splitter->addWidget(urlListPanel);
    splitter->addWidget(lower);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({97, 300});
    outer->addWidget(splitter, 1);

    // startPanel: Start and Export Results
    startButton = new QPushButton(AppTexts::Start);
    startButton->setFixedSize(150, 35);
    QIcon startIcon;
    startIcon.addPixmap(AppIcons::icon(50).pixmap(16, 16), QIcon::Normal);
    startIcon.addPixmap(AppIcons::icon(51).pixmap(16, 16), QIcon::Disabled);
    startButton->setIcon(startIcon);
    startButton->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; background: #2e7d32; border-radius: 3px; }"
                                          "QPushButton:disabled { background: #8d9b8e; }"));
    exportButton = new QPushButton(AppTexts::ExportResults);
    exportButton->setFixedSize(150, 35);
    exportButton->setIcon(AppIcons::icon(52));
    exportButton->setLayoutDirection(Qt::RightToLeft); // the image at its right
    exportButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1565c0; border-radius: 3px; }"));
    auto *row3 = new QHBoxLayout;
    row3->addWidget(startButton);
    row3->addWidget(exportButton);
    row3->addStretch();
    startPanel = panel(nullptr, 41, row3);
    outer->addWidget(startPanel);
    setCentralWidget(central);

    rowCountLabel = new QLabel;
    rowCountLabel->setFixedWidth(200);
    loadingLabel = new QLabel;
    loadingLabel->setTextFormat(Qt::PlainText);
    loadingLabel->setMinimumWidth(50);
    statusBar()->addWidget(rowCountLabel);
    statusBar()->addWidget(loadingLabel, 1);
    statusBar()->setSizeGripEnabled(true);

    updateCheckTimer = new QTimer(this);
    updateCheckTimer->setInterval(1000);
    errorsTimer = new QTimer(this);
    errorsTimer->setInterval(1000);
    connect(errorsTimer, &QTimer::timeout, this, &TAppForm::showPendingErrors);
    connect(updateCheckTimer, &QTimer::timeout, this, &TAppForm::TimerCheckerTimer);
    updateCheckTimer->start();
    errorsTimer->start();

    connect(startButton, &QPushButton::clicked, this, &TAppForm::Button1Click);
    m_windowHost = std::make_unique<WindowHost>(*m_model, *rowCountLabel, *loadingLabel, [this] { restoreIdle(); });
    m_blockingHost = std::make_unique<BlockingHost>(*m_windowHost, this, 16); // one hand-off a frame at most
    resize(835, 463 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    WindowPlacement::centreOnScreen(this); // where the window first shows
}

void TAppForm::FormCreate()
{
    QString company = QStringLiteral("MERIVAX");
    QString product = QStringLiteral("Orvanta");
    quint16 major = 4, minor = 0;
    try {
        const TEXEVersionData data = GetEXEVersionData(m_services.executablePath);
        company = data.CompanyName;
        product = data.ProductName;
        major = data.major;
        minor = data.minor;
    } catch (const VersionInfoError &) {
        // a program file without its version block (a test runner): the build's own values stand in
    }
    AppCompanyName = company;
    AppProductName = product;
    AppVersion = QStringLiteral("%1.%2").arg(major).arg(minor);
    AppDisplayName = AppCompanyName + QStringLiteral(" - ") + AppProductName;
    setWindowTitle(AppDisplayName);

    exportSeparator = ListSeparator::system();
    exportQuote = u'"';

    m_settings = std::make_unique<SettingsStore>(SettingsStore::locateFolder(
        m_services.programFolder, m_services.appDataFolder, AppCompanyName, AppProductName));
    connectSaveHandlers();
    loadSettings();
    if (agentBox->lineEdit())
        agentBox->lineEdit()->setCursorPosition(0); // the agent shows from its start
    m_pendingErrors.clear();
}

void TAppForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (agentBox && agentBox->lineEdit())
        agentBox->lineEdit()->deselect(); // the agent text is not left highlighted
}

void TAppForm::closeEvent(QCloseEvent *event)
{
    if (m_worker) {
        // the worker may wait for this thread: stop it, keep the event loop running, close when it ends
        m_closing = true;
        m_running = false;
        hide();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
