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

    // Panel1: the URL list with the scope and follow choices under it
    Edit1 = new QPlainTextEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // the URL list shows both scroll bars
    Edit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Edit1->setPlainText(QStringLiteral("https://") + m_services.vendorHost);
    RadioButton1 = new QRadioButton(AppTexts::DomainNameOnly);
    RadioButton2 = new QRadioButton(AppTexts::SubdomainNameOnly);
    RadioButton3 = new QRadioButton(AppTexts::AllDomainNames);
    RadioButton1->setChecked(true);
    CheckBoxDetectLinks = new QCheckBox(AppTexts::DetectHyperlinks);
    CheckBoxRecursive = new QCheckBox(AppTexts::RecursiveUrlScan);
    CheckBoxDetectLinks->setChecked(true);
    CheckBoxRecursive->setChecked(true);
    auto *row2 = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2),
                       static_cast<QWidget *>(RadioButton3), static_cast<QWidget *>(CheckBoxDetectLinks),
                       static_cast<QWidget *>(CheckBoxRecursive)})
        row2->addWidget(w);
    row2->addStretch();
    Panel2 = panel(nullptr, 30, row2);
    auto *panel7Layout = new QVBoxLayout;
    panel7Layout->addWidget(Edit1);
    panel7Layout->addWidget(Panel2);
    auto *panel7 = panel(nullptr, 0, panel7Layout);
    panel7Layout->setContentsMargins(0, 0, 0, 0);
    auto *row1 = new QHBoxLayout;
    auto *label1 = label(AppTexts::UrlList, Edit1);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row1->addWidget(label1);
    row1->addWidget(panel7, 1);
    Panel1 = panel(nullptr, 0, row1);
    Panel1->setMinimumHeight(1);

    // Panel4 to Panel6: the scan options, hidden until "Display Options"
    Edit3 = digitsEdit(QString::number(ScanDefaults::kTimeoutMs));
    Edit4 = digitsEdit(QString::number(ScanDefaults::kTimeoutMs));
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // Enter does not add the typed text as a preset
    ComboBox1->addItems(ScanDefaults::agentPresets());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(6); // the long presets never widen the window
    CheckBoxAcceptInvalidCerts = new QCheckBox(AppTexts::AcceptInvalidCerts);
    SpinParallel = new QSpinBox;
    SpinParallel->setRange(1, 32);
    SpinParallel->setValue(1);
    SpinParallel->setFixedWidth(44);
    auto *row4 = new QHBoxLayout;
    row4->setSpacing(3); // seven controls share the designed width
    row4->addWidget(label(AppTexts::ConnectionTimeout, Edit3));
    row4->addWidget(Edit3);
    row4->addWidget(label(AppTexts::ResponseTimeout, Edit4));
    row4->addWidget(Edit4);
    row4->addWidget(label(AppTexts::Agent, ComboBox1));
    row4->addWidget(ComboBox1, 1);
    row4->addWidget(label(AppTexts::ParallelRequests, SpinParallel));
    row4->addWidget(SpinParallel);
    row4->addWidget(CheckBoxAcceptInvalidCerts);
    Panel4 = panel(nullptr, 30, row4);
    row4->setContentsMargins(2, 2, 2, 2);
    Edit2 = new QLineEdit(ScanDefaults::ignoreExtensions());
    maxUrlsBox = new QSpinBox;
    maxUrlsBox->setObjectName(QStringLiteral("SpinMaxURLs"));
    maxUrlsBox->setRange(0, 100000000);
    maxUrlsBox->setSpecialValueText(QStringLiteral("0"));
    politeRetriesBox = new QCheckBox(AppTexts::PoliteRetries);
    politeRetriesBox->setObjectName(QStringLiteral("CheckBoxPoliteRetries"));
    politeRetriesBox->setChecked(true);
    auto *row5 = new QHBoxLayout;
    row5->addWidget(label(AppTexts::IgnoreExtensions, Edit2));
    row5->addWidget(Edit2, 1);
    row5->addWidget(label(AppTexts::MaxUrls, maxUrlsBox));
    row5->addWidget(maxUrlsBox);
    row5->addWidget(politeRetriesBox);
    Panel5 = panel(nullptr, 30, row5);
    Memo1 = new QPlainTextEdit(QStringLiteral("https://") + m_services.vendorHost + QStringLiteral("/unwanted/*"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth); // long masks wrap: a vertical scroll bar only
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row6 = new QHBoxLayout;
    row6->addWidget(label(AppTexts::IgnoreUrls, Memo1));
    row6->addWidget(Memo1, 1);
    Panel6 = panel(nullptr, 40, row6);
    QFont boxFont = designFont;
    boxFont.setPointSize(10);
    for (QWidget *box : {static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Edit3), static_cast<QWidget *>(Edit4),
                         static_cast<QWidget *>(ComboBox1)})
        box->setFont(boxFont);
    for (QWidget *p : {Panel4, Panel5, Panel6})
        p->hide();

    // PageControl1: Results and Errors
    m_model = new ResultsModel(this);
    ListBox1 = new QTreeView;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(AppTexts::Results);
    ListBox1->setModel(m_model);
    ListBox1->setRootIsDecorated(false);
    ListBox1->setUniformRowHeights(true);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setItemDelegate(new GridDelegate(ListBox1));
    ListBox1->header()->setStretchLastSection(false);
    ListBox1->setColumnWidth(0, 500);
    ListBox1->setColumnWidth(1, 150);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(AppTexts::Errors);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1 = new QTabWidget;
    PageControl1->addTab(ListBox1, AppTexts::Results);
    PageControl1->addTab(Memo2, AppTexts::Errors);

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(Panel4);
    lowerLayout->addWidget(Panel5);
    lowerLayout->addWidget(Panel6);
    lowerLayout->addWidget(PageControl1, 1);

    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setHandleWidth(5);
    Splitter1->setOpaqueResize(true);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(lower);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({97, 300});
    outer->addWidget(Splitter1, 1);

    // Panel3: Start and Export Results
    Button1 = new QPushButton(AppTexts::Start);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(150, 35);
    QIcon startIcon;
    startIcon.addPixmap(AppIcons::icon(50).pixmap(16, 16), QIcon::Normal);
    startIcon.addPixmap(AppIcons::icon(51).pixmap(16, 16), QIcon::Disabled);
    Button1->setIcon(startIcon);
    Button1->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; background: #2e7d32; border-radius: 3px; }"
                                          "QPushButton:disabled { background: #8d9b8e; }"));
    Button2 = new QPushButton(AppTexts::ExportResults);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedSize(150, 35);
    Button2->setIcon(AppIcons::icon(52));
    Button2->setLayoutDirection(Qt::RightToLeft); // the image at its right
    Button2->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1565c0; border-radius: 3px; }"));
    auto *row3 = new QHBoxLayout;
    row3->addWidget(Button1);
    row3->addWidget(Button2);
    row3->addStretch();
    Panel3 = panel(nullptr, 41, row3);
    outer->addWidget(Panel3);
    setCentralWidget(central);

    StatusPanel0 = new QLabel;
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel;
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
    statusBar()->setSizeGripEnabled(true);

    TimerChecker = new QTimer(this);
    TimerChecker->setInterval(1000);
    errorsTimer = new QTimer(this);
    errorsTimer->setInterval(1000);
    connect(errorsTimer, &QTimer::timeout, this, &TAppForm::showPendingErrors);
    connect(TimerChecker, &QTimer::timeout, this, &TAppForm::TimerCheckerTimer);
    TimerChecker->start();
    errorsTimer->start();

    connect(Button1, &QPushButton::clicked, this, &TAppForm::Button1Click);
    m_windowHost = std::make_unique<WindowHost>(*m_model, *StatusPanel0, *StatusPanel1, [this] { restoreIdle(); });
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
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->setCursorPosition(0); // the agent shows from its start
    m_pendingErrors.clear();
}

void TAppForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (ComboBox1 && ComboBox1->lineEdit())
        ComboBox1->lineEdit()->deselect(); // the agent text is not left highlighted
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
