#pragma once

#include <QDate>
#include <QLocale>
#include <QSettings>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

// What one update check leaves for the window. The checker writes everything before it sets
// CheckDone; the window reads the rest only after it has seen CheckDone.
struct UpdateCheckState
{
    std::atomic<bool> CheckStarted{false};
    std::atomic<bool> CheckDone{false};
    bool UpdateAvailable = false;
    bool CheckFailed = false;
    int ShowUpdate = 1;
    QString LatestVersion;
    QString DownloadURL;
    int HowMany = 0;
};

// What the check needs from its surroundings; replaceable for tests.
struct CheckerEnvironment
{
    QString appDisplayName;
    QString appVersion;
    QString registryPath;                    // empty: the per-user native store
    std::function<QDate()> today;            // default: the current date
    QLocale locale = QLocale::system();      // its short date format dates the checks
    std::function<void(const QString &)> showNotice; // shows the vendor notice and returns when it is closed
    std::function<QString()> machineGuid;    // default: Identity::MachineGuid
};

// The per-user values of the check: group "Settings" of the program's native per-user store.
std::unique_ptr<QSettings> openCheckerRegistry(const QString &registryPath);

// The update check: asks the vendor once per start, at most five times a day, and decides whether the
// "UPDATE AVAILABLE" popup is shown.
class TChecker : public QThread
{
    Q_OBJECT
public:
    TChecker(std::shared_ptr<UpdateCheckState> state, CheckerEnvironment environment, QObject *parent = nullptr);
    void Execute();

    static inline const int MaxChecksPerDay = 5;
    static QString encodeUrl(const QString &url);
    static QString decodeUrl(const QString &stored);

protected:
    void run() override { Execute(); }

private:
    std::shared_ptr<UpdateCheckState> m_state; // shared with the window, which may close first
    CheckerEnvironment m_env;
};
