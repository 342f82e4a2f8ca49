#pragma once

#include "app/aboutanimation.h"
#include "app/appservices.h"

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

// The About box: product and version on a central panel, the maker's logo, links to the vendor's
// pages and the licence, falling symbols around the panel, and a picture hidden behind it.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    TAboutBox(const QString &productName, const QString &version, const AppServices &services,
              std::function<int(int, int)> random = {}, QWidget *parent = nullptr);

    void Image1DblClick();
    void ImageEggDblClick();
    void TimerEggTimer();
    void LicensePrivacyPolicy1Click();

    QFrame *Panel1 = nullptr;
    QFrame *PanelEgg = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr, *ImageEgg = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Credits1 = nullptr, *Howtouninstall1 = nullptr, *LicensePrivacyPolicy1 = nullptr;
    QTimer *tmTimer = nullptr, *TimerEgg = nullptr;
    AboutAnimation animation;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadImages();

    AppServices m_services;
    QImage m_canvas;
    bool m_dragging = false;
    QPoint m_last;
};
