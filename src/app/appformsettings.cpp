// The main window's settings: every option control writes its key when it changes, and creation
// reads them all back in a fixed order.
#include "app/appform.h"

#include "app/apptexts.h"
#include "app/settingsstore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Boolean options are stored as these two texts.
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
QString flag(bool on) { return on ? kOn : kOff; }

// Setting identical text would still fire textChanged and write the key again, so equal text is
// left alone.
void setTextIfDifferent(QPlainTextEdit *edit, const QString &text)
{
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}
void setTextIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}
} // namespace

// Returns true when the value is stored or needs no write, and false when the store refuses it or
// an earlier key has already ended the load.
bool TAppForm::saveKey(const QString &key, const QString &value)
{
    if (m_loadFailed)
        return false; // the load step has ended at a refused key
    // During loading, a value equal to the stored one is skipped. A changed one is written. For
    // example, a stored ParallelRequests of "40" is clamped to 32 by the load, and "32" is then
    // written back.
    if (m_loading && m_settings->read(key, QStringLiteral("\x01")) == value)
        return true; // a stored value put into its control is not written back in another form
    QString error;
    if (m_settings->write(key, value, &error))
        return true;
    // A refusal during loading sets m_loadFailed, which stops the load loop after the current
    // step; every later save returns false until loadSettings resets it.
    if (m_loading)
        m_loadFailed = true;
    m_services.errorBox(this, defaultErrorText(error), AppTexts::Title);
    return false;
}

// All Domain Names is stored as both flags off; SubDomainOnly is written only after DomainOnly was
// accepted.
void TAppForm::writeScope()
{
    // a refused write shows its one box and ends the handler
    if (saveKey(SettingsKeys::DomainOnly, flag(domainOnlyButton->isChecked())))
        saveKey(SettingsKeys::SubDomainOnly, flag(subdomainOnlyButton->isChecked()));
}

// Turning Detect Hyperlinks off also unchecks and disables Recursive; turning it on only enables
// Recursive, leaving its check as it was.
void TAppForm::CheckBoxDetectLinksClick(bool checked)
{
    if (!saveKey(SettingsKeys::DetectHyperlinks, flag(checked)))
        return; // a refused write ends the handler: Recursive is left as it is
    if (!checked)
        recursiveBox->setChecked(false); // its own handler writes "Recursive"
    recursiveBox->setEnabled(checked);
}

// Each option control writes its own key whenever it changes; loading relies on these same
// handlers for its write-back.
void TAppForm::connectSaveHandlers()
{
    connect(urlListEdit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = urlListEdit->toPlainText();
        // Only the first line of the list is stored: "a\nb" saves "a".
        if (!text.isEmpty()) // a list emptied completely writes nothing
            saveKey(SettingsKeys::StartURL, text.section(u'\n', 0, 0));
    });
    for (QRadioButton *button : {domainOnlyButton, subdomainOnlyButton, allDomainsButton}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being switched on writes, so one change of scope writes once, not
            // once per toggled button.
            if (on)
                writeScope();
        });
    }
    connect(detectLinksBox, &QCheckBox::toggled, this, &TAppForm::CheckBoxDetectLinksClick);
    connect(recursiveBox, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::Recursive, flag(on)); });
    connect(acceptInvalidCertsBox, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::AcceptInvalidCerts, flag(on)); });
    connect(parallelBox, &QSpinBox::valueChanged, this,
            [this](int n) { saveKey(SettingsKeys::ParallelRequests, QString::number(n)); });
    connect(maxUrlsBox, &QSpinBox::valueChanged, this,
            [this](int n) { saveKey(SettingsKeys::MaxURLs, QString::number(n)); });
    connect(politeRetriesBox, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::PoliteRetries, flag(on)); });
    // Timeouts are stored as typed, without a check; a bad value is first reported when Start is
    // clicked.
    connect(connectTimeoutEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::ConnectionTimeout, text); });
    connect(responseTimeoutEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::ResponseTimeout, text); });
    connect(agentBox, &QComboBox::editTextChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::Agent, text); });
    connect(ignoreExtensionsEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::IgnoreExtensions, text); });
    connect(ignoreUrlsEdit, &QPlainTextEdit::textChanged, this,
            [this] { saveKey(SettingsKeys::IgnoreURLs, ignoreUrlsEdit->toPlainText()); });
}

void TAppForm::loadSettings()
{
    SettingsStore &s = *m_settings;
    // m_loading switches saveKey to skip values that equal their stored form; m_loadFailed starts
    // clear for this load.
    m_loading = true;
    m_loadFailed = false;
    // Each step puts a stored value into its control; a control whose state really changes writes
    // its key back through its own handler, and a refused write ends the load at that key.
    const auto steps = {
        std::function<void()>([&] {
            const QString url = s.read(SettingsKeys::StartURL);
            if (!url.isEmpty())
                setTextIfDifferent(urlListEdit, url);
        }),
        std::function<void()>([&] {
            // The options panels are toggled only when the stored flag is on; the toggle goes by
            // the panels' current visibility and writes the key again.
            if (s.read(SettingsKeys::ShowOptions, kOff) == kOn)
                DisplayOptions1Click();
        }),
        std::function<void()>([&] {
            // DomainOnly wins over SubDomainOnly; with neither on, All Domain Names is chosen.
            if (s.read(SettingsKeys::DomainOnly) == kOn)
                domainOnlyButton->setChecked(true);
            else if (s.read(SettingsKeys::SubDomainOnly) == kOn)
                subdomainOnlyButton->setChecked(true);
            else
                allDomainsButton->setChecked(true);
        }),
        std::function<void()>([&] { detectLinksBox->setChecked(s.read(SettingsKeys::DetectHyperlinks) != kOff); }),
        std::function<void()>([&] { recursiveBox->setChecked(s.read(SettingsKeys::Recursive) == kOn); }),
        std::function<void()>([&] {
            // Recursive is forced off and disabled after both boxes are loaded, whatever Recursive
            // stored, when Detect Hyperlinks is off.
            if (!detectLinksBox->isChecked()) {
                recursiveBox->setChecked(false);
                recursiveBox->setEnabled(false);
            }
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::ConnectionTimeout);
            // An empty stored timeout falls back to the scan default.
            setTextIfDifferent(connectTimeoutEdit, v.isEmpty() ? QString::number(ScanDefaults::kTimeoutMs) : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::ResponseTimeout);
            setTextIfDifferent(responseTimeoutEdit, v.isEmpty() ? QString::number(ScanDefaults::kTimeoutMs) : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::Agent);
            // An empty stored agent takes the combo box's first entry.
            const QString agent = v.isEmpty() ? agentBox->itemText(0) : v;
            if (agentBox->currentText() != agent)
                agentBox->setEditText(agent);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::IgnoreExtensions);
            setTextIfDifferent(ignoreExtensionsEdit, v.isEmpty() ? ScanDefaults::ignoreExtensions() : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::IgnoreURLs);
            if (!v.isEmpty())
                setTextIfDifferent(ignoreUrlsEdit, v);
        }),
        std::function<void()>([&] { acceptInvalidCertsBox->setChecked(s.read(SettingsKeys::AcceptInvalidCerts) == kOn); }),
        std::function<void()>([&] {
            bool ok = false;
            const int n = s.read(SettingsKeys::ParallelRequests).toInt(&ok);
            // Parallel requests are clamped to 1..32, and a non-number gives 1; for example, "0"
            // gives 1 and "50" gives 32.
            parallelBox->setValue(ok ? qBound(1, n, 32) : 1);
        }),
        std::function<void()>([&] {
            bool ok = false;
            const int n = s.read(SettingsKeys::MaxURLs).toInt(&ok);
            // A negative Max URLs becomes 0, and a non-number also gives 0.
            maxUrlsBox->setValue(ok ? qMax(0, n) : 0);
        }),
        std::function<void()>([&] { politeRetriesBox->setChecked(s.read(SettingsKeys::PoliteRetries) != QStringLiteral("0")); }),
    };
    for (const auto &step : steps) {
        step();
        if (m_loadFailed)
            break;
    }
    // Both flags are cleared after the loop, whether it ended early or not, so later edits write
    // normally.
    m_loading = false;
    m_loadFailed = false;
}

void TAppForm::DisplayOptions1Click()
{
    // isVisibleTo(this) judges the panel within the window, so it also works while the window
    // itself is not shown yet, as during loading.
    const bool show = !requestOptionsPanel->isVisibleTo(this);
    displayOptionsAction->setChecked(show);
    if (show) {
        requestOptionsPanel->show();
        extensionsPanel->show();
        ignoreUrlsPanel->show();
    } else {
        ignoreUrlsPanel->hide();
        extensionsPanel->hide();
        requestOptionsPanel->hide();
    }
    // The new state is saved; while loading, an equal stored value is not written again.
    saveKey(SettingsKeys::ShowOptions, flag(show));
}

void TAppForm::ResettoDefaults1Click()
{
    if (!m_services.confirmBox(this, AppTexts::RestartApplication, AppTexts::Confirmation))
        return;
    // All stored settings are removed, a new copy of the program is started, and this one quits,
    // so the new copy starts from defaults.
    m_settings->remove();
    QCoreApplication::processEvents();
    m_services.restart();
    QCoreApplication::quit();
}
