#pragma once

#include "app/appidentity.h"
#include "app/appservices.h"

#include <QObject>

class QAction;
class QTimer;
class QWidget;
class TNewVer;
class UpdateCheckJob;
struct UpdateCheckResult;

// The window's ties to the vendor: the update check a second after the start, with its notice, its
// popup and the "Update Notifications" item; online help; the feedback form; the About box.
class ServiceCommands : public QObject
{
public:
    ServiceCommands(const AppIdentity &identity, const AppServices &services, QAction &updateNotifications,
                    QWidget *window);

    void startUpdateCheckWith(QTimer &timer); // its first tick starts the check
    void startUpdateCheck();
    bool updateCheckApplied() const { return m_checkApplied; }
    TNewVer *updatePopup() const { return m_popup; }

    void setUpdateNotifications(bool on); // takes effect at the next start
    void openHelp();
    void sendFeedback();
    void showAbout();

private:
    void applyUpdateCheck(const UpdateCheckResult &result);

    AppIdentity m_identity;
    AppServices m_services;
    QAction &m_updateNotifications;
    QWidget *m_window;
    UpdateCheckJob *m_checkJob = nullptr; // a child: it goes with the window
    bool m_checkApplied = false;
    TNewVer *m_popup = nullptr;
};
