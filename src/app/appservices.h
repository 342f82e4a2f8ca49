#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// What the window hands to the desktop, kept replaceable so tests can watch it.
struct AppServices
{
    QString executablePath;   // version data and restart
    QString programFolder;    // where settings.ini goes when writable
    QString appDataFolder;    // the per-user fallback
    QString vendorHost;
    QString registryPath;     // the update check's per-user values; empty: the native store

    std::function<void(const QUrl &)> openUrl;                          // http, https, mailto, tel only
    std::function<void(const QString &)> openLocalFile;                 // with the desktop's handler
    std::function<void()> restart;
    std::function<void()> beep;
    std::function<void(QWidget *, const QString &text, const QString &caption)> warningBox;
    std::function<void(QWidget *, const QString &text, const QString &caption)> errorBox;
    std::function<bool(QWidget *, const QString &text, const QString &caption)> confirmBox; // true for Yes
    std::function<void(QWidget *, const QString &text, const QString &caption)> infoBox;
    std::function<QString(QWidget *, const QString &caption, const QString &filter)> openFileName;
    std::function<QString(QWidget *, const QString &suffix, const QString &filter, const QString &initial)> saveFileName;

    // The desktop's own behaviour for everything above.
    static AppServices desktop();
};

// The application's default error box text: the message with "." added when its last character
// comes after "." in character order.
QString defaultErrorText(const QString &message);
