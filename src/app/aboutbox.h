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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each control carries its component name as objectName (Panel1, Image1, Label5, TimerEgg, ...).
    QFrame *panel = nullptr;
    QFrame *hiddenPanel = nullptr;
    QLabel *iconImage = nullptr, *logoImage = nullptr, *hiddenImage = nullptr, *productLabel = nullptr, *siteLink = nullptr;
    QPushButton *okButton = nullptr, *infoButton = nullptr;
    QMenu *infoMenu = nullptr;
    QAction *creditsAction = nullptr, *uninstallAction = nullptr, *licenseAction = nullptr;
    QTimer *animationTimer = nullptr, *slideTimer = nullptr;
    AboutAnimation m_animation;

    void nameControls();
    void loadImages();
    void showHiddenPicture(); // the panel slides off to the right and shows what lies behind it
    void hideHiddenPicture(); // back to the centre, once it has slid away
    void slidePanelAway();
    void openLicense();

    AppServices m_services;
    QImage m_canvas;
    bool m_dragging = false;
    QPoint m_last;
};
