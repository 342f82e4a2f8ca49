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
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
QString flag(bool on) { return on ? kOn : kOff; }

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

bool TAppForm::saveKey(const QString &key, const QString &value)
{
    if (m_loadFailed)
        return false; // the load step has ended at a refused key
    if (m_loading && m_settings->read(key, QStringLiteral("\x01")) == value)
        return true; // a stored value put into its control is not written back in another form
    QString error;
    if (m_settings->write(key, value, &error))
        return true;
    if (m_loading)
        m_loadFailed = true;
    m_services.errorBox(this, defaultErrorText(error), AppTexts::Title);
    return false;
}

void TAppForm::writeScope()
{
    // a refused write shows its one box and ends the handler
    if (saveKey(SettingsKeys::DomainOnly, flag(RadioButton1->isChecked())))
        saveKey(SettingsKeys::SubDomainOnly, flag(RadioButton2->isChecked()));
}

void TAppForm::CheckBoxDetectLinksClick(bool checked)
{
    if (!saveKey(SettingsKeys::DetectHyperlinks, flag(checked)))
        return; // a refused write ends the handler: Recursive is left as it is
    if (!checked)
        CheckBoxRecursive->setChecked(false); // its own handler writes "Recursive"
    CheckBoxRecursive->setEnabled(checked);
}

void TAppForm::connectSaveHandlers()
{
    connect(Edit1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Edit1->toPlainText();
        if (!text.isEmpty()) // a list emptied completely writes nothing
            saveKey(SettingsKeys::StartURL, text.section(u'\n', 0, 0));
    });
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3}) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                writeScope();
        });
    }
    connect(CheckBoxDetectLinks, &QCheckBox::toggled, this, &TAppForm::CheckBoxDetectLinksClick);
    connect(CheckBoxRecursive, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::Recursive, flag(on)); });
    connect(CheckBoxAcceptInvalidCerts, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::AcceptInvalidCerts, flag(on)); });
    connect(SpinParallel, &QSpinBox::valueChanged, this,
            [this](int n) { saveKey(SettingsKeys::ParallelRequests, QString::number(n)); });
    connect(maxUrlsBox, &QSpinBox::valueChanged, this,
            [this](int n) { saveKey(SettingsKeys::MaxURLs, QString::number(n)); });
    connect(politeRetriesBox, &QCheckBox::toggled, this,
            [this](bool on) { saveKey(SettingsKeys::PoliteRetries, flag(on)); });
    connect(Edit3, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::ConnectionTimeout, text); });
    connect(Edit4, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::ResponseTimeout, text); });
    connect(ComboBox1, &QComboBox::editTextChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::Agent, text); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString &text) { saveKey(SettingsKeys::IgnoreExtensions, text); });
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { saveKey(SettingsKeys::IgnoreURLs, Memo1->toPlainText()); });
}

void TAppForm::loadSettings()
{
    SettingsStore &s = *m_settings;
    m_loading = true;
    m_loadFailed = false;
    // Each step puts a stored value into its control; a control whose state really changes writes
    // its key back through its own handler, and a refused write ends the load at that key.
    const auto steps = {
        std::function<void()>([&] {
            const QString url = s.read(SettingsKeys::StartURL);
            if (!url.isEmpty())
                setTextIfDifferent(Edit1, url);
        }),
        std::function<void()>([&] {
            if (s.read(SettingsKeys::ShowOptions, kOff) == kOn)
                DisplayOptions1Click();
        }),
        std::function<void()>([&] {
            if (s.read(SettingsKeys::DomainOnly) == kOn)
                RadioButton1->setChecked(true);
            else if (s.read(SettingsKeys::SubDomainOnly) == kOn)
                RadioButton2->setChecked(true);
            else
                RadioButton3->setChecked(true);
        }),
        std::function<void()>([&] { CheckBoxDetectLinks->setChecked(s.read(SettingsKeys::DetectHyperlinks) != kOff); }),
        std::function<void()>([&] { CheckBoxRecursive->setChecked(s.read(SettingsKeys::Recursive) == kOn); }),
        std::function<void()>([&] {
            if (!CheckBoxDetectLinks->isChecked()) {
                CheckBoxRecursive->setChecked(false);
                CheckBoxRecursive->setEnabled(false);
            }
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::ConnectionTimeout);
            setTextIfDifferent(Edit3, v.isEmpty() ? QString::number(ScanDefaults::kTimeoutMs) : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::ResponseTimeout);
            setTextIfDifferent(Edit4, v.isEmpty() ? QString::number(ScanDefaults::kTimeoutMs) : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::Agent);
            const QString agent = v.isEmpty() ? ComboBox1->itemText(0) : v;
            if (ComboBox1->currentText() != agent)
                ComboBox1->setEditText(agent);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::IgnoreExtensions);
            setTextIfDifferent(Edit2, v.isEmpty() ? ScanDefaults::ignoreExtensions() : v);
        }),
        std::function<void()>([&] {
            const QString v = s.read(SettingsKeys::IgnoreURLs);
            if (!v.isEmpty())
                setTextIfDifferent(Memo1, v);
        }),
        std::function<void()>([&] { CheckBoxAcceptInvalidCerts->setChecked(s.read(SettingsKeys::AcceptInvalidCerts) == kOn); }),
        std::function<void()>([&] {
            bool ok = false;
            const int n = s.read(SettingsKeys::ParallelRequests).toInt(&ok);
            SpinParallel->setValue(ok ? qBound(1, n, 32) : 1);
        }),
        std::function<void()>([&] {
            bool ok = false;
            const int n = s.read(SettingsKeys::MaxURLs).toInt(&ok);
            maxUrlsBox->setValue(ok ? qMax(0, n) : 0);
        }),
        std::function<void()>([&] { politeRetriesBox->setChecked(s.read(SettingsKeys::PoliteRetries) != QStringLiteral("0")); }),
    };
    for (const auto &step : steps) {
        step();
        if (m_loadFailed)
            break;
    }
    m_loading = false;
    m_loadFailed = false;
}

void TAppForm::DisplayOptions1Click()
{
    const bool show = !Panel4->isVisibleTo(this);
    DisplayOptions1->setChecked(show);
    if (show) {
        Panel4->show();
        Panel5->show();
        Panel6->show();
    } else {
        Panel6->hide();
        Panel5->hide();
        Panel4->hide();
    }
    saveKey(SettingsKeys::ShowOptions, flag(show));
}

void TAppForm::ResettoDefaults1Click()
{
    if (!m_services.confirmBox(this, AppTexts::RestartApplication, AppTexts::Confirmation))
        return;
    m_settings->remove();
    QCoreApplication::processEvents();
    m_services.restart();
    QCoreApplication::quit();
}
