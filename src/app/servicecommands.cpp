/*
 * Connects the main window to the vendor's services through the AppIdentity and AppServices it was
 * given. A timer's first tick starts one background update check. The check's finished signal
 * enables the Update Notifications action and may create the new-version popup. Help, feedback and
 * About each build what they need from the same identity and services when called.
 */
#include "app/servicecommands.h"

#include "app/aboutbox.h"
#include "app/appicons.h"
#include "services/gui/feedbackform.h"
#include "services/gui/newversion.h"
#include "services/transport.h"
#include "services/updatecheck.h"
#include "services/updatecheckjob.h"

#include <QAction>
#include <QTimer>

ServiceCommands::ServiceCommands(const AppIdentity &identity, const AppServices &services,
                                 QAction &updateNotifications, QWidget *window)
    : m_identity(identity), m_services(services), m_updateNotifications(updateNotifications), m_window(window)
{
}

void ServiceCommands::startUpdateCheckWith(QTimer &timer)
{
    // The timer is captured by reference, so it must outlive this connection; stopping it makes
    // the check run once even if the timer repeats.
    connect(&timer, &QTimer::timeout, this, [this, &timer] {
        timer.stop(); // the result comes back as a signal; one check a start
        startUpdateCheck();
    });
    timer.start();
}

void ServiceCommands::startUpdateCheck()
{
    // m_checkJob is never cleared here, so at most one check ever starts per object; later calls
    // do nothing.
    if (m_checkJob)
        return;
    CheckerEnvironment env;
    env.appDisplayName = m_identity.displayName;
    env.appVersion = m_identity.version;
    env.registryPath = m_services.registryPath;
    m_checkJob = new UpdateCheckJob(env, m_window);
    // the vendor's notice is shown on this thread while the check waits for it to close
    connect(m_checkJob, &UpdateCheckJob::noticeArrived, this,
            [this](const QString &notice) { m_services.warningBox(m_window, notice, QStringLiteral("IMPORTANT")); });
    connect(m_checkJob, &UpdateCheckJob::finished, this, &ServiceCommands::applyUpdateCheck);
    m_checkJob->start();
}

void ServiceCommands::applyUpdateCheck(const UpdateCheckResult &result)
{
    // The action stays disabled until a result is in; a result whose showUpdate is 0 also unchecks
    // it.
    m_checkApplied = true;
    m_updateNotifications.setEnabled(true);
    if (result.showUpdate == 0)
        m_updateNotifications.setChecked(false);
    // At most one popup is created; it gets the product name, the newest version, its download
    // URL, the vendor's https home page and the URL opener.
    if (result.updateAvailable && !m_popup) {
        m_popup = new TNewVer(m_identity.productName, result.latestVersion, result.downloadUrl,
                              QStringLiteral("https://") + m_services.vendorHost + u'/', m_services.openUrl, m_window);
    }
}

void ServiceCommands::setUpdateNotifications(bool on)
{
    // The choice is stored as "1" or "0" under ShowUpdate in the checker's store at registryPath.
    openCheckerRegistry(m_services.registryPath)->setValue(QStringLiteral("ShowUpdate"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ServiceCommands::openHelp()
{
    // the product's page: its name in lower case, blanks as "-"
    QString name;
    // Only ASCII A to Z are lowered and only spaces replaced: "My Tool" gives "my-tool"; other
    // characters pass unchanged.
    for (const QChar c : m_identity.productName)
        name += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : (c == u' ' ? QChar(u'-') : c);
    m_services.openUrl(QUrl(QStringLiteral("http://") + m_services.vendorHost + QStringLiteral("/help/") + name + u'/'));
}

void ServiceCommands::sendFeedback()
{
    TFeedbackForm::Environment env;
    env.appDisplayName = m_identity.displayName;
    env.appVersion = m_identity.version;
    env.appProductName = m_identity.productName;
    env.sendIcon = AppIcons::icon(3);
    env.beep = m_services.beep;
    env.infoBox = m_services.infoBox;
    env.errorBox = m_services.errorBox;
    // Feedback is sent to the vendor's feedback script with its own timeout; each call builds a
    // new form parented to the window.
    env.send = [](const QStringList &fields) {
        return VendorTransport::VendorRequest(VendorTransport::FeedbackScript, fields, VendorTransport::FeedbackTimeoutMs);
    };
    auto *form = new TFeedbackForm(env, m_window);
    form->open();
}

void ServiceCommands::showAbout()
{
    // Each call creates a new box, parented to the window.
    auto *box = new TAboutBox(m_identity.productName, m_identity.version, m_services, {}, m_window);
    box->open();
}
