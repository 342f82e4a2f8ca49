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

    void Label2Click();
    void TimerCloseTimer();
    void TimerLinkTimer();
    static qint64 &countdown(); // process-wide, starts at 11

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Button1 = nullptr;
    QTimer *TimerStart = nullptr, *TimerClose = nullptr, *TimerLink = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void TimerStartTimer();
    void animate(bool open);

    QString m_downloadUrl;
    QString m_vendorHome;
    std::function<void(const QUrl &)> m_openUrl;
    bool m_dragging = false;
    QPoint m_last;
};
