#pragma once

#include <QFrame>
#include <QPoint>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The "UPDATE AVAILABLE" popup: borderless, on top, in the top right corner of the screen; it opens
// and closes with a short animation and closes by itself after 11 seconds.
class TNewVer : public QFrame
{
    Q_OBJECT
public:
    TNewVer(const QString &productName, const QString &latestVersion, const QString &downloadUrl,
            const QString &vendorHome, std::function<void(const QUrl &)> openUrl, QWidget *parent = nullptr);

    static qint64 &countdown(); // seconds until it closes by itself; process-wide, starts at 11

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Each control carries its component name as objectName (Label1, Label2, Button1, TimerClose, ...).
    QLabel *titleLabel = nullptr;
    QLabel *downloadLink = nullptr;
    QPushButton *closeButton = nullptr;
    QTimer *openTimer = nullptr, *closeTimer = nullptr, *linkTimer = nullptr;

    void nameControls();
    void openDownload(); // the download address when it is a web address, else the vendor's home page
    void countDownToClose();
    void followCursorOverLink();
    void openAnimated();
    void animate(bool open);

    QString m_downloadUrl;
    QString m_vendorHome;
    std::function<void(const QUrl &)> m_openUrl;
    bool m_dragging = false;
    QPoint m_last;
};
