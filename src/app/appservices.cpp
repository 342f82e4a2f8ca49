/*
 * Provides the desktop form of every service the window calls: URL and file opening, restart,
 * beep, plain-text message boxes, confirmation, and file dialogs. It also provides the default
 * error text rule. Each service is a function object, so another set can replace them.
 */
#include "app/appservices.h"

#include "app/apptexts.h"
#include "services/transport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

QString defaultErrorText(const QString &message)
{
    // "Timeout" ends in 't', which comes after '.', so it becomes "Timeout."; "Done.", "Failed!"
    // ('!' comes before '.') and an empty message stay as they are.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

namespace {
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &caption)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // outside text is never rendered as markup
    box.exec();
}
} // namespace

AppServices AppServices::desktop()
{
    AppServices s;
    s.executablePath = QCoreApplication::applicationFilePath();
    s.programFolder = QCoreApplication::applicationDirPath();
    s.appDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    s.vendorHost = VendorTransport::vendorHost();
    s.openUrl = [](const QUrl &url) {
        // Schemes are compared in lower case; an invalid URL or any other scheme opens nothing.
        static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                         QStringLiteral("tel")};
        if (url.isValid() && allowed.contains(url.scheme().toLower()))
            QDesktopServices::openUrl(url);
    };
    s.openLocalFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // The path is copied into the function, so it still works if the returned struct is changed
    // later.
    s.restart = [path = s.executablePath] { QProcess::startDetached(path, {}); };
    s.beep = [] { QApplication::beep(); };
    s.warningBox = [](QWidget *p, const QString &t, const QString &c) { showBox(p, QMessageBox::Warning, t, c); };
    s.errorBox = [](QWidget *p, const QString &t, const QString &c) { showBox(p, QMessageBox::Critical, t, c); };
    s.infoBox = [](QWidget *p, const QString &t, const QString &c) { showBox(p, QMessageBox::Information, t, c); };
    s.confirmBox = [](QWidget *p, const QString &text, const QString &caption) {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, p);
        box.setTextFormat(Qt::PlainText);
        // The buttons are given the program's own texts rather than the platform's.
        box.button(QMessageBox::Yes)->setText(AppTexts::Yes);
        box.button(QMessageBox::No)->setText(AppTexts::No);
        return box.exec() == QMessageBox::Yes;
    };
    s.openFileName = [](QWidget *p, const QString &caption, const QString &filter) {
        QFileDialog dialog(p, caption, QString(), filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        // A cancelled dialog returns an empty string.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    s.saveFileName = [](QWidget *p, const QString &suffix, const QString &filter, const QString &initial) {
        QFileDialog dialog(p);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.setNameFilter(filter);
        // A proposed file name is preselected only when one is given.
        if (!initial.isEmpty())
            dialog.selectFile(initial);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return s;
}
