// The main window's controls as designed: the URL list with the scope choices, the option panels,
// the Results and Errors tabs, Start and Export, and the status bar.
#include "app/mainwindowlayout.h"

#include "app/appicons.h"
#include "app/apptexts.h"
#include "app/griddelegate.h"
#include "crawl/scan/optiontable.h"
#include "crawl/scan/runsettings.h"
#include "services/gui/windowplacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The option panels: as tall as they are, and scrolled sideways when the window is narrower than
// they are wide, so no option is cut off or pushed out of a small window.
class OptionsArea : public QScrollArea
{
public:
    // widgetResizable lets the panels widen to fill a wide viewport. With the vertical bar off and
    // a Fixed vertical policy, the height comes from sizeHint alone. The Ignored horizontal policy
    // means the area's width never holds the window wide.
    explicit OptionsArea(QWidget *panels)
    {
        setWidget(panels);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The height is the panels' height, plus the horizontal scroll bar's height only when their
    // minimum width exceeds the viewport's, so the bar never covers the bottom panel. For example,
    // panels needing 900 px in a 700 px viewport get the bar's height added; in a 1000 px viewport
    // they do not.
    QSize sizeHint() const override
    {
        const QSize content = widget()->sizeHint();
        const bool scrolls = widget()->minimumSizeHint().width() > viewport()->width();
        return QSize(content.width(), content.height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
    }
    // Width 0 lets the window shrink below the panels, with the scroll bar taking over. The height
    // stays the full hint, so the panels are never squeezed.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        updateGeometry(); // the scroll bar may have come or gone
    }
};

// A height of 0 or less leaves the panel's height free. The 4,2,4,2 margins go on the layout here;
// callers that set margins after this call replace them.
QWidget *panel(int height, QLayout *layout)
{
    auto *w = new QWidget;
    if (height > 0)
        w->setFixedHeight(height);
    layout->setContentsMargins(4, 2, 4, 2);
    w->setLayout(layout);
    return w;
}

// The buddy lets the label's mnemonic move focus to the control. The control's accessible name is
// the text less a trailing colon, so "Proxy:" becomes "Proxy". The buddy must not be null.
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
    // The pattern also matches empty text, so the box can be left blank, while signs, spaces and
    // points are refused as typed. The validator belongs to the edit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(69);
    return e;
}

// Widgets go in the given order with no stretch factor; callers add stretch or further widgets
// themselves.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

// urlListPanel: the URL list with the scope and follow choices under it
void buildUrlList(MainWindowControls &c, const QString &vendorHost)
{
    c.urlListEdit = new QPlainTextEdit(WindowDefaults::startUrl(vendorHost));
    c.urlListEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.urlListEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // the URL list shows both scroll bars
    c.urlListEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.domainOnlyButton = new QRadioButton(AppTexts::DomainNameOnly);
    c.subdomainOnlyButton = new QRadioButton(AppTexts::SubdomainNameOnly);
    c.allDomainsButton = new QRadioButton(AppTexts::AllDomainNames);
    c.domainOnlyButton->setChecked(true);
    c.detectLinksBox = new QCheckBox(AppTexts::DetectHyperlinks);
    c.recursiveBox = new QCheckBox(AppTexts::RecursiveUrlScan);
    c.detectLinksBox->setChecked(true);
    c.recursiveBox->setChecked(true);
    auto *choices = row({c.domainOnlyButton, c.subdomainOnlyButton, c.allDomainsButton, c.detectLinksBox, c.recursiveBox});
    choices->addStretch();
    c.scopePanel = panel(30, choices);
    c.scopeButtons = new QButtonGroup(c.scopePanel);
    c.scopeButtons->addButton(c.domainOnlyButton, int(ScopeChoice::DomainNameOnly));
    c.scopeButtons->addButton(c.subdomainOnlyButton, int(ScopeChoice::SubdomainNameOnly));
    c.scopeButtons->addButton(c.allDomainsButton, int(ScopeChoice::AllDomainNames));

    auto *listAndChoices = new QVBoxLayout;
    listAndChoices->addWidget(c.urlListEdit);
    listAndChoices->addWidget(c.scopePanel);
    auto *listPanel = panel(0, listAndChoices);
    // Set after panel(), this replaces its margins with none, leaving the outer urlListPanel to
    // supply them.
    listAndChoices->setContentsMargins(0, 0, 0, 0);
    auto *caption = label(AppTexts::UrlList, c.urlListEdit);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *top = row({caption});
    top->addWidget(listPanel, 1);
    c.urlListPanel = panel(0, top);
    // two lines of the list above its scroll bar, however small the window
    c.urlListEdit->setMinimumHeight(c.urlListEdit->fontMetrics().lineSpacing() * 2 + c.urlListEdit->horizontalScrollBar()->sizeHint().height()
                                    + 2 * c.urlListEdit->frameWidth() + 8);
}

// requestOptionsPanel to ignoreUrlsPanel: the scan options
void buildOptions(MainWindowControls &c, const QString &vendorHost, const QFont &designFont)
{
    // Each value is the window default for its key, as a string. on() counts a box as checked only
    // when that string is exactly "1".
    const auto option = [](const QString &key) { return OptionTable::windowDefault(key); };
    const auto on = [&option](const QString &key) { return option(key) == QLatin1String("1"); };
    c.connectTimeoutEdit = digitsEdit(option(SettingsKeys::ConnectionTimeout));
    c.responseTimeoutEdit = digitsEdit(option(SettingsKeys::ResponseTimeout));
    c.agentBox = new QComboBox;
    c.agentBox->setEditable(true);
    c.agentBox->setInsertPolicy(QComboBox::NoInsert); // Enter does not add the typed text as a preset
    c.agentBox->addItems(ScanDefaults::agentPresets());
    c.agentBox->setCurrentIndex(0);
    c.agentBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c.agentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c.agentBox->setMinimumContentsLength(6); // the long presets never widen the window
    c.acceptInvalidCertsBox = new QCheckBox(AppTexts::AcceptInvalidCerts);
    c.parallelBox = new QSpinBox;
    c.parallelBox->setRange(1, 32);
    // A non-numeric default gives toInt 0, which the spin box raises to its minimum of 1. A
    // default above 32 is lowered to 32.
    c.parallelBox->setValue(option(SettingsKeys::ParallelRequests).toInt());
    c.parallelBox->setFixedWidth(44);
    auto *requests = row({label(AppTexts::ConnectionTimeout, c.connectTimeoutEdit), c.connectTimeoutEdit,
                          label(AppTexts::ResponseTimeout, c.responseTimeoutEdit), c.responseTimeoutEdit,
                          label(AppTexts::Agent, c.agentBox)});
    requests->setSpacing(3); // seven controls share the designed width
    requests->addWidget(c.agentBox, 1);
    requests->addWidget(label(AppTexts::ParallelRequests, c.parallelBox));
    requests->addWidget(c.parallelBox);
    requests->addWidget(c.acceptInvalidCertsBox);
    c.requestOptionsPanel = panel(30, requests);
    // Set after panel(), this replaces its margins with 2 on every side.
    requests->setContentsMargins(2, 2, 2, 2);

    c.ignoreExtensionsEdit = new QLineEdit(option(SettingsKeys::IgnoreExtensions));
    c.maxUrlsBox = new QSpinBox;
    c.maxUrlsBox->setRange(0, 100000000);
    c.maxUrlsBox->setSpecialValueText(QStringLiteral("0"));
    // setValue brings a default outside 0 to 100000000 back inside the range.
    c.maxUrlsBox->setValue(option(SettingsKeys::MaxURLs).toInt());
    c.politeRetriesBox = new QCheckBox(AppTexts::PoliteRetries);
    c.politeRetriesBox->setChecked(on(SettingsKeys::PoliteRetries));
    auto *extensions = row({label(AppTexts::IgnoreExtensions, c.ignoreExtensionsEdit)});
    extensions->addWidget(c.ignoreExtensionsEdit, 1);
    extensions->addWidget(label(AppTexts::MaxUrls, c.maxUrlsBox));
    extensions->addWidget(c.maxUrlsBox);
    extensions->addWidget(c.politeRetriesBox);
    c.extensionsPanel = panel(30, extensions);

    c.ignoreUrlsEdit = new QPlainTextEdit(WindowDefaults::ignoreUrls(vendorHost));
    c.ignoreUrlsEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth); // long masks wrap: a vertical scroll bar only
    c.ignoreUrlsEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *masks = row({label(AppTexts::IgnoreUrls, c.ignoreUrlsEdit)});
    masks->addWidget(c.ignoreUrlsEdit, 1);
    c.ignoreUrlsPanel = panel(40, masks);

    c.timeLimitEdit = digitsEdit(option(SettingsKeys::RequestTimeLimit));
    c.proxyEdit = new QLineEdit(option(SettingsKeys::Proxy));
    c.proxyEdit->setPlaceholderText(AppTexts::ProxyHint);
    c.checkExternalBox = new QCheckBox(AppTexts::CheckExternalLinks);
    c.checkExternalBox->setChecked(on(SettingsKeys::CheckExternalLinks));
    c.checkFragmentsBox = new QCheckBox(AppTexts::CheckFragments);
    c.checkFragmentsBox->setChecked(on(SettingsKeys::CheckFragments));
    auto *reach = row({label(AppTexts::TimeLimit, c.timeLimitEdit), c.timeLimitEdit, label(AppTexts::Proxy, c.proxyEdit)});
    reach->addWidget(c.proxyEdit, 1);
    reach->addWidget(c.checkExternalBox);
    reach->addWidget(c.checkFragmentsBox);
    c.reachPanel = panel(30, reach);

    QFont boxFont = designFont; // the single-line boxes use 10 point
    boxFont.setPointSize(10);
    // Only these six single-line boxes get 10 point; every other control keeps the 8 point window
    // font that build set.
    for (QWidget *box : std::initializer_list<QWidget *>{c.ignoreExtensionsEdit, c.connectTimeoutEdit, c.responseTimeoutEdit, c.agentBox, c.proxyEdit, c.timeLimitEdit})
        box->setFont(boxFont);
    // optionsArea is still null here, so only the four panels are hidden; build calls showOptions
    // again once the area exists.
    c.showOptions(false);
}

// tabs: Results and Errors
void buildTabs(MainWindowControls &c, QAbstractItemModel &results)
{
    c.resultsView = new QTreeView;
    c.resultsView->setAccessibleName(AppTexts::Results);
    c.resultsView->setModel(&results);
    c.resultsView->setRootIsDecorated(false);
    c.resultsView->setUniformRowHeights(true);
    c.resultsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c.resultsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.resultsView->setItemDelegate(new GridDelegate(c.resultsView));
    QHeaderView *header = c.resultsView->header();
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSortIndicatorClearable(true); // a third click returns to list order
    // Section -1 means no column is sorted. It is set before sorting is enabled, because enabling
    // sorting sorts at once by the indicator's column; this way the list first shows in its
    // model's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    c.resultsView->setSortingEnabled(true);
    // With Interactive resizing the user can drag any column, and the stretched last column fills
    // what is left.
    c.resultsView->setColumnWidth(0, 400);
    // the Status column fits a long status line with its icon
    c.resultsView->setColumnWidth(1, c.resultsView->fontMetrics().horizontalAdvance(QStringLiteral("HTTP/1.1 503 Service Unavailable")) + 40);
    // The view then emits customContextMenuRequested instead of showing a menu itself, so the row
    // menu can be shown from outside.
    c.resultsView->setContextMenuPolicy(Qt::CustomContextMenu);
    c.resultsView->setMinimumHeight(c.resultsView->fontMetrics().lineSpacing() * 4); // the header and a few rows
    c.filterEdit = new QLineEdit;
    c.filterEdit->setPlaceholderText(AppTexts::FilterHint);
    c.filterEdit->setClearButtonEnabled(true);
    c.showBox = new QComboBox;
    c.showBox->addItems({AppTexts::ShowAll, AppTexts::ShowBroken, AppTexts::ShowRedirected, AppTexts::ShowOk});
    auto *filterRow = row({label(AppTexts::Filter, c.filterEdit)});
    filterRow->addWidget(c.filterEdit, 1);
    filterRow->addWidget(label(AppTexts::Show, c.showBox));
    filterRow->addWidget(c.showBox);
    filterRow->setContentsMargins(2, 2, 2, 2);
    auto *resultsPage = new QWidget;
    auto *resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
    resultsLayout->addLayout(filterRow);
    resultsLayout->addWidget(c.resultsView, 1);
    c.errorsEdit = new QPlainTextEdit;
    c.errorsEdit->setAccessibleName(AppTexts::Errors);
    c.errorsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.tabs = new QTabWidget;
    c.tabs->addTab(resultsPage, AppTexts::Results);
    c.tabs->addTab(c.errorsEdit, AppTexts::Errors);
}

// startPanel: Start and Export Results
void buildButtons(MainWindowControls &c)
{
    c.startButton = new QPushButton(AppTexts::Start);
    c.startButton->setFixedSize(150, 35);
    QIcon startIcon;
    // Two images are used, one drawn while the button is enabled and the other while it is
    // disabled, both at 16 by 16.
    startIcon.addPixmap(AppIcons::icon(50).pixmap(16, 16), QIcon::Normal);
    startIcon.addPixmap(AppIcons::icon(51).pixmap(16, 16), QIcon::Disabled);
    c.startButton->setIcon(startIcon);
    c.startButton->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; background: #2e7d32; border-radius: 3px; }"
                                                "QPushButton:disabled { background: #8d9b8e; }"));
    c.exportButton = new QPushButton(AppTexts::ExportResults);
    c.exportButton->setFixedSize(150, 35);
    c.exportButton->setIcon(AppIcons::icon(52));
    c.exportButton->setLayoutDirection(Qt::RightToLeft); // the image at its right
    c.exportButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1565c0; border-radius: 3px; }"));
    auto *buttons = row({c.startButton, c.exportButton});
    buttons->addStretch();
    // The 41 px panel fits the 35 px buttons plus the panel's 2 px top and bottom margins.
    c.startPanel = panel(41, buttons);
}

} // namespace

// updateGeometry tells the enclosing layout that the area's size hint may have changed with its
// visibility. optionsArea is null only when called from buildOptions, before build creates it.
void MainWindowControls::showOptions(bool show) const
{
    if (show) {
        requestOptionsPanel->show();
        extensionsPanel->show();
        reachPanel->show();
        ignoreUrlsPanel->show();
    } else {
        ignoreUrlsPanel->hide();
        reachPanel->hide();
        extensionsPanel->hide();
        requestOptionsPanel->hide();
    }
    if (optionsArea) {
        optionsArea->setVisible(show);
        optionsArea->updateGeometry();
    }
}

// The URL list panel and the start panel are not in this list, so this call leaves them and their
// controls as they were. Disabling a panel disables every control inside it.
void MainWindowControls::enableScanChoices(bool enabled) const
{
    for (QWidget *p : {scopePanel, requestOptionsPanel, extensionsPanel, reachPanel, ignoreUrlsPanel})
        p->setEnabled(enabled);
}

QString WindowDefaults::startUrl(const QString &vendorHost)
{
    return QStringLiteral("https://") + vendorHost;
}

QString WindowDefaults::ignoreUrls(const QString &vendorHost)
{
    return OptionTable::withVendorHost(OptionTable::windowDefault(SettingsKeys::IgnoreURLs), vendorHost);
}

MainWindowControls MainWindowLayout::build(QMainWindow &window, const QString &vendorHost, QAbstractItemModel &results)
{
    MainWindowControls c;
    // Every control placed in the window inherits this 8 point font unless it is given its own, as
    // the six boxes in buildOptions are.
    QFont designFont = window.font(); // the design's 8 point text
    designFont.setPointSize(8);
    window.setFont(designFont);
    // The four builders fill separate fields of c. The layout below, addMenus and nameControls
    // need all of them filled.
    buildUrlList(c, vendorHost);
    buildOptions(c, vendorHost, designFont);
    buildTabs(c, results);
    buildButtons(c);

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    auto *options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(0);
    optionsLayout->addWidget(c.requestOptionsPanel);
    optionsLayout->addWidget(c.extensionsPanel);
    optionsLayout->addWidget(c.reachPanel);
    optionsLayout->addWidget(c.ignoreUrlsPanel);
    c.optionsArea = new OptionsArea(options);
    // Called again now that optionsArea is set, so the area is hidden along with the panels.
    c.showOptions(false);
    lowerLayout->addWidget(c.optionsArea);
    lowerLayout->addWidget(c.tabs, 1);

    c.splitter = new QSplitter(Qt::Vertical);
    c.splitter->setHandleWidth(5);
    c.splitter->setOpaqueResize(true);
    c.splitter->setChildrenCollapsible(false); // neither the URL list nor the results can be dragged away
    c.splitter->addWidget(c.urlListPanel);
    c.splitter->addWidget(lower);
    // Only the lower part takes extra height when the window grows.
    c.splitter->setStretchFactor(1, 1);
    // The splitter shares out its real height in the ratio 97 to 300.
    c.splitter->setSizes({97, 300});

    auto *central = new QWidget(&window);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(c.splitter, 1);
    // Start and Export sit below the splitter rather than inside it, so dragging its handle never
    // hides them.
    outer->addWidget(c.startPanel);
    window.setCentralWidget(central);

    c.rowCountLabel = new QLabel;
    c.rowCountLabel->setFixedWidth(200);
    c.loadingLabel = new QLabel;
    c.loadingLabel->setTextFormat(Qt::PlainText);
    c.loadingLabel->setMinimumWidth(50);
    c.countsLabel = new QLabel;
    c.countsLabel->setTextFormat(Qt::PlainText);
    c.countsLabel->setMinimumWidth(50); // a long count never widens the window
    window.statusBar()->addWidget(c.rowCountLabel);
    window.statusBar()->addWidget(c.countsLabel);
    // The loading label takes the leftover width with stretch 1.
    window.statusBar()->addWidget(c.loadingLabel, 1);
    window.statusBar()->setSizeGripEnabled(true);

    // Both timers tick every 1000 ms and belong to the window. Neither is started here;
    // ErrorsView::followWith starts the errors timer.
    c.updateCheckTimer = new QTimer(&window);
    c.updateCheckTimer->setInterval(1000);
    c.errorsTimer = new QTimer(&window);
    c.errorsTimer->setInterval(1000);

    addMenus(window, c);
    nameControls(c);
    // 835 by 463 is the area between the bars. The bars' heights are added to it: for example, 21
    // and 22 give 835 by 506.
    window.resize(835, 463 + window.menuBar()->sizeHint().height() + window.statusBar()->sizeHint().height());
    WindowPlacement::centreOnScreen(&window); // where the window first shows
    // c is returned by value. The widgets under the central widget, and the timers, belong to the
    // window.
    return c;
}
