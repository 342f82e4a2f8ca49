/*
 * Keeps the main window's option controls and settings.ini in step through one table of entries.
 * The constructor fills the table and connects each control's event so a user change writes its
 * key through write, which reports a refused write in an error box. load walks the table and puts
 * each stored value, or the entry's default, into its control. Controls that really change then
 * fire their own events, and write skips values already stored while m_loading is set.
 */
#include "app/settingsbinding.h"

#include "app/apptexts.h"
#include "app/mainwindowcontrols.h"
#include "app/settingsstore.h"
#include "crawl/fetch/curlsetup.h"
#include "crawl/scan/optiontable.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
// Toggles are stored as "1" or "0".
QString flag(bool on) { return on ? kOn : kOff; }

// Setting equal text is skipped, because setText or setPlainText would emit a change signal and
// write the key back.
void setTextIfDifferent(QObject *control, const QString &text)
{
    if (auto *lines = qobject_cast<QPlainTextEdit *>(control)) {
        if (lines->toPlainText() != text)
            lines->setPlainText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(control); line && line->text() != text) {
        line->setText(text);
    }
}

void setChecked(QObject *control, bool on)
{
    // Checkable menu actions and buttons share one Toggled event, so both kinds are handled;
    // anything else is taken as a button.
    if (auto *action = qobject_cast<QAction *>(control))
        action->setChecked(on);
    else
        qobject_cast<QAbstractButton *>(control)->setChecked(on);
}
} // namespace

SettingsBinding::SettingsBinding(SettingsStore &settings, const MainWindowControls &c, const AppServices &services,
                                 QWidget *window)
    : m_settings(settings), m_controls(c), m_services(services), m_window(window)
{
    // Recursive URL Scan is only offered while Detect Hyperlinks is on.
    const auto recursiveFollowsDetection = [&c] {
        // Runs after either DetectHyperlinks or Recursive is written, so the rule holds both after
        // a user click and during load.
        const bool detect = c.detectLinksBox->isChecked();
        if (!detect)
            c.recursiveBox->setChecked(false); // its own event writes "Recursive"
        c.recursiveBox->setEnabled(detect);
    };
    const QString &vendorHost = services.vendorHost;
    // the scan options' defaults are the option table's; the window's own keys have theirs here
    const auto option = [](const QString &key) { return OptionTable::windowDefault(key); };
    const auto proxyToServices = [&c] { CurlSetup::setServiceProxy(c.proxyEdit->text()); };
    // load reads the keys in this order; DetectHyperlinks comes before Recursive, and ResultsShown
    // defaults to the combo's first item text.
    m_table = {
        // key                           default                                control                    event
        {SettingsKeys::StartURL,           WindowDefaults::startUrl(vendorHost),  c.urlListEdit,             Event::FirstLineChanged},
        {SettingsKeys::ShowOptions,        kOff,                                  c.displayOptionsAction,    Event::Toggled},
        {SettingsKeys::DomainOnly,         option(SettingsKeys::DomainOnly),      c.scopeButtons,            Event::ScopeChosen},
        {SettingsKeys::DetectHyperlinks,   option(SettingsKeys::DetectHyperlinks), c.detectLinksBox,         Event::Toggled, recursiveFollowsDetection},
        {SettingsKeys::Recursive,          option(SettingsKeys::Recursive),       c.recursiveBox,            Event::Toggled, recursiveFollowsDetection},
        {SettingsKeys::ConnectionTimeout,  option(SettingsKeys::ConnectionTimeout), c.connectTimeoutEdit,    Event::TextChanged},
        {SettingsKeys::ResponseTimeout,    option(SettingsKeys::ResponseTimeout), c.responseTimeoutEdit,     Event::TextChanged},
        {SettingsKeys::RequestTimeLimit,   option(SettingsKeys::RequestTimeLimit), c.timeLimitEdit,          Event::TextChanged},
        {SettingsKeys::Agent,              option(SettingsKeys::Agent),           c.agentBox,                Event::EditTextChanged},
        {SettingsKeys::IgnoreExtensions,   option(SettingsKeys::IgnoreExtensions), c.ignoreExtensionsEdit,   Event::TextChanged},
        {SettingsKeys::IgnoreURLs,         WindowDefaults::ignoreUrls(vendorHost), c.ignoreUrlsEdit,         Event::TextChanged},
        {SettingsKeys::AcceptInvalidCerts, option(SettingsKeys::AcceptInvalidCerts), c.acceptInvalidCertsBox, Event::Toggled},
        {SettingsKeys::ParallelRequests,   option(SettingsKeys::ParallelRequests), c.parallelBox,            Event::ValueChanged},
        {SettingsKeys::MaxURLs,            option(SettingsKeys::MaxURLs),         c.maxUrlsBox,              Event::ValueChanged},
        {SettingsKeys::PoliteRetries,      option(SettingsKeys::PoliteRetries),   c.politeRetriesBox,        Event::Toggled},
        {SettingsKeys::CheckExternalLinks, option(SettingsKeys::CheckExternalLinks), c.checkExternalBox,     Event::Toggled},
        {SettingsKeys::CheckFragments,     option(SettingsKeys::CheckFragments),  c.checkFragmentsBox,       Event::Toggled},
        {SettingsKeys::Proxy,              option(SettingsKeys::Proxy),           c.proxyEdit,               Event::TextChanged, proxyToServices},
        {SettingsKeys::ResultsShown,       c.showBox->itemText(0),                c.showBox,                 Event::Chosen},
    };
    for (const Entry &entry : m_table)
        connectWrites(entry);
}

void SettingsBinding::connectWrites(const Entry &entry)
{
    // afterWrite runs only when write succeeds, so a refused key never triggers the rule between
    // controls.
    const auto writeThen = [this, key = entry.key, then = entry.afterWrite](const QString &value) {
        if (write(key, value) && then)
            then();
    };
    switch (entry.event) {
    case Event::TextChanged:
        // QPlainTextEdit::textChanged carries no text, so the whole text is read back from the
        // control.
        if (auto *lines = qobject_cast<QPlainTextEdit *>(entry.control))
            connect(lines, &QPlainTextEdit::textChanged, this, [lines, writeThen] { writeThen(lines->toPlainText()); });
        else
            connect(qobject_cast<QLineEdit *>(entry.control), &QLineEdit::textChanged, this, writeThen);
        break;
    case Event::FirstLineChanged: {
        auto *lines = qobject_cast<QPlainTextEdit *>(entry.control);
        connect(lines, &QPlainTextEdit::textChanged, this, [lines, writeThen] {
            const QString text = lines->toPlainText();
            if (!text.isEmpty())
                writeThen(text.section(u'\n', 0, 0));
        });
        break;
    }
    case Event::EditTextChanged:
        connect(qobject_cast<QComboBox *>(entry.control), &QComboBox::editTextChanged, this, writeThen);
        break;
    case Event::Chosen:
        connect(qobject_cast<QComboBox *>(entry.control), &QComboBox::currentTextChanged, this, writeThen);
        break;
    case Event::Toggled:
        if (auto *action = qobject_cast<QAction *>(entry.control))
            connect(action, &QAction::toggled, this, [writeThen](bool on) { writeThen(flag(on)); });
        else
            connect(qobject_cast<QAbstractButton *>(entry.control), &QAbstractButton::toggled, this,
                    [writeThen](bool on) { writeThen(flag(on)); });
        break;
    case Event::ValueChanged:
        // The spin box's int is written as decimal text.
        connect(qobject_cast<QSpinBox *>(entry.control), &QSpinBox::valueChanged, this,
                [writeThen](int n) { writeThen(QString::number(n)); });
        break;
    case Event::ScopeChosen:
        // idToggled fires for the button turned off and for the one turned on; only the "on" call
        // writes, so one choice writes one pair. SubDomainOnly is written only when DomainOnly was
        // written.
        connect(qobject_cast<QButtonGroup *>(entry.control), &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on && write(SettingsKeys::DomainOnly, flag(m_controls.domainOnlyButton->isChecked())))
                write(SettingsKeys::SubDomainOnly, flag(m_controls.subdomainOnlyButton->isChecked()));
        });
        break;
    }
}

void SettingsBinding::show(const Entry &entry)
{
    const QString stored = m_settings.read(entry.key);
    // An empty stored value counts as missing and shows the default.
    const QString value = stored.isEmpty() ? entry.defaultValue : stored;
    switch (entry.event) {
    case Event::TextChanged:
    case Event::FirstLineChanged:
        setTextIfDifferent(entry.control, value);
        break;
    case Event::EditTextChanged:
        if (auto *box = qobject_cast<QComboBox *>(entry.control); box->currentText() != value)
            box->setEditText(value);
        break;
    case Event::Chosen: {
        auto *box = qobject_cast<QComboBox *>(entry.control);
        const int item = box->findText(value);
        // A stored text that is no item falls back to the default's item.
        box->setCurrentIndex(item < 0 ? box->findText(entry.defaultValue) : item);
        break;
    }
    case Event::Toggled:
        // a flag that is on by default is off only for "0"; one off by default is on only for "1"
        setChecked(entry.control, entry.defaultValue == kOn ? stored != kOff : stored == kOn);
        break;
    case Event::ValueChanged: {
        bool ok = false;
        const int n = stored.toInt(&ok);
        // Text that is not a number, such as "" or "abc", shows the default's number.
        qobject_cast<QSpinBox *>(entry.control)->setValue(ok ? n : entry.defaultValue.toInt()); // clamped to its range
        break;
    }
    case Event::ScopeChosen:
        // DomainOnly "1" wins over SubDomainOnly; when neither is "1", All domains is chosen.
        if (stored == kOn)
            m_controls.domainOnlyButton->setChecked(true);
        else if (m_settings.read(SettingsKeys::SubDomainOnly) == kOn)
            m_controls.subdomainOnlyButton->setChecked(true);
        else
            m_controls.allDomainsButton->setChecked(true);
        break;
    }
}

void SettingsBinding::load()
{
    // While m_loading is set, write skips unchanged values and a refused write sets m_loadFailed.
    m_loading = true;
    m_loadFailed = false;
    for (const Entry &entry : m_table) {
        show(entry);
        // A refused write during the load ends it, so at most one error box is shown.
        if (m_loadFailed)
            break;
    }
    // Both flags are cleared again, so later user edits are written and reported normally.
    m_loading = false;
    m_loadFailed = false;
}

bool SettingsBinding::write(const QString &key, const QString &value)
{
    // Returning false also keeps afterWrite hooks from running once the load has failed.
    if (m_loadFailed)
        return false; // the load has ended at a refused key
    // A missing key reads as the "\x01" marker, which differs from the shown value, so a missing
    // or empty key whose control shows its default gets that default written during the load. A
    // match returns true, so afterWrite rules still run.
    if (m_loading && m_settings.read(key, QStringLiteral("\x01")) == value)
        return true; // a stored value put into its control is not written back in another form
    QString error;
    if (m_settings.write(key, value, &error))
        return true;
    // Only a load is ended by a refused write; outside a load, each refused write shows its own
    // box.
    if (m_loading)
        m_loadFailed = true;
    m_services.errorBox(m_window, defaultErrorText(error), AppTexts::Title);
    return false;
}
