// The window's ties to the vendor: the update check with its popup, feedback, and the About box.
#include "app/appform.h"

#include "app/aboutbox.h"
#include "app/apptexts.h"
#include "app/appicons.h"
#include "services/gui/feedbackform.h"
#include "services/gui/newversion.h"
#include "services/transport.h"
#include "services/updatecheck.h"
#include "services/updatecheckjob.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

void TAppForm::TimerCheckerTimer()
{
    // the first tick starts the check; its result comes back as a signal, so the timer stops here
    updateCheckTimer->stop();
    if (m_checkJob)
        return;
    CheckerEnvironment env;
    env.appDisplayName = AppDisplayName;
    env.appVersion = AppVersion;
    env.registryPath = m_services.registryPath;
    m_checkJob = new UpdateCheckJob(env, this);
    // the vendor's notice is shown on this thread while the check waits for it to close
    connect(m_checkJob, &UpdateCheckJob::noticeArrived, this, [this](const QString &notice) {
        m_services.warningBox(this, notice, QStringLiteral("IMPORTANT"));
    });
    connect(m_checkJob, &UpdateCheckJob::finished, this, &TAppForm::applyUpdateCheck);
    m_checkJob->start();
}

void TAppForm::applyUpdateCheck(const UpdateCheckResult &result)
{
    m_checkApplied = true;
    updateNotificationsAction->setEnabled(true);
    if (result.showUpdate == 0)
        updateNotificationsAction->setChecked(false);
    if (result.updateAvailable && !m_popup) {
        m_popup = new TNewVer(AppProductName, result.latestVersion, result.downloadUrl,
                              QStringLiteral("https://") + m_services.vendorHost + u'/', m_services.openUrl, this);
    }
}

void TAppForm::UpdateNotifications1Click(bool checked)
{
    // takes effect at the next start
    openCheckerRegistry(m_services.registryPath)->setValue(QStringLiteral("ShowUpdate"), checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void TAppForm::SendFeedback1Click()
{
    TFeedbackForm::Environment env;
    env.appDisplayName = AppDisplayName;
    env.appVersion = AppVersion;
    env.appProductName = AppProductName;
    env.sendIcon = AppIcons::icon(3);
    env.beep = m_services.beep;
    env.infoBox = m_services.infoBox;
    env.errorBox = m_services.errorBox;
    env.send = [](const QStringList &fields) {
        return VendorTransport::VendorRequest(VendorTransport::FeedbackScript, fields, VendorTransport::FeedbackTimeoutMs);
    };
    auto *form = new TFeedbackForm(env, this);
    form->open();
}

void TAppForm::About1Click()
{
    auto *box = new TAboutBox(AppProductName, AppVersion, m_services, {}, this);
    box->open();
}
