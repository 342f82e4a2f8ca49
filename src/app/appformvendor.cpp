// The window's ties to the vendor: the update check with its popup, feedback, and the About box.
#include "app/appform.h"

#include "app/aboutbox.h"
#include "app/apptexts.h"
#include "app/rowicons.h"
#include "vendor/gui/feedbackform.h"
#include "vendor/gui/newversion.h"
#include "vendor/transport.h"
#include "vendor/updatecheck.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

// Called by the timer on every tick. The first tick starts a TChecker thread that fills the shared
// m_check. Later ticks return until CheckDone is set, then apply the result once and stop the
// timer.
void TAppForm::TimerCheckerTimer()
{
    if (!m_check->CheckStarted) {
        m_check->CheckStarted = true;
        CheckerEnvironment env;
        env.appDisplayName = AppDisplayName;
        env.appVersion = AppVersion;
        env.registryPath = m_services.registryPath;
        // The guarded pointer lets the notice callback do nothing once the window is gone.
        QPointer<TAppForm> self(this);
        // the vendor's notice is shown on this thread while the checker waits for it to close
        env.showNotice = [self](const QString &notice) {
            if (!self)
                return;
            // The box runs on the window's thread, and the blocking connection holds the checker
            // thread until the box is closed.
            QMetaObject::invokeMethod(
                self.data(), [self, notice] {
                    if (self)
                        self->m_services.warningBox(self.data(), notice, QStringLiteral("IMPORTANT"));
                },
                Qt::BlockingQueuedConnection);
        };
        auto *checker = new TChecker(m_check, env);
        // The thread object deletes itself after it finishes.
        connect(checker, &QThread::finished, checker, &QObject::deleteLater);
        checker->start();
        return;
    }
    if (!m_check->CheckDone)
        return;
    TimerChecker->stop();
    UpdateNotifications1->setEnabled(true);
    // A stored ShowUpdate of 0 unchecks the menu item as well as enabling it.
    if (m_check->ShowUpdate == 0)
        UpdateNotifications1->setChecked(false);
    // At most one update popup is created, since m_popup is checked first.
    if (m_check->UpdateAvailable && !m_popup) {
        m_popup = new TNewVer(AppProductName, m_check->LatestVersion, m_check->DownloadURL,
                              QStringLiteral("https://") + m_services.vendorHost + u'/', m_services.openUrl, this);
    }
}

// Only the update check's stored value is changed, so a running check is not affected.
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
    // Feedback is sent through the vendor transport with its own script and timeout.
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
