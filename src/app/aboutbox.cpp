/*
 * Builds a fixed-size, application-modal tool dialog whose background is an image that
 * AboutAnimation repaints every 50 ms, with a raised black panel in front holding the logo, icon,
 * product text, two buttons and a link. Double-clicking the icon starts a 5 ms timer that slides
 * the panel right until it leaves the window, uncovering a second panel placed behind it;
 * double-clicking that picture brings the panel back. Mouse presses on the watched widgets drag
 * the whole dialog, and a primary-button release on the link opens the address kept in its
 * tooltip. The canvas is sized and laid out before the animation timer starts stepping it.
 */
#include "app/aboutbox.h"
#include "services/gui/windowplacement.h"

#include "app/popupunderbutton.h"
#include "app/appicons.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <utility>

// With no random source given, the global generator is used; bounded's upper limit is exclusive,
// so high + 1 keeps both ends included as AboutAnimation expects, e.g. (1, 3) yields 1, 2 or 3.
TAboutBox::TAboutBox(const QString &productName, const QString &version, const AppServices &services,
                     std::function<int(int, int)> random, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_animation(random ? std::move(random) : [](int low, int high) { return int(QRandomGenerator::global()->bounded(low, high + 1)); }),
      m_services(services)
{
    // The dialog deletes itself once closed, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(446, 374);
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("About %1").arg(productName));
    const QString white = QStringLiteral("color: white;");

    hiddenPanel = new QFrame(this);
    // Centres the 324 x 220 hidden panel in the 446 x 374 window: x = (446 - 324) / 2 = 61, y =
    // (374 - 220) / 2 = 77.
    hiddenPanel->setGeometry((width() - 324) / 2, (height() - 220) / 2, 324, 220);
    hiddenPanel->setStyleSheet(QStringLiteral("background: black;"));
    hiddenImage = new QLabel(hiddenPanel);
    hiddenImage->setGeometry(2, 0, 320, 220);
    hiddenImage->setScaledContents(true);
    // It stays hidden until showHiddenPicture, so the main panel alone is seen at first.
    hiddenPanel->hide();

    panel = new QFrame(this);
    // x = 48 is (446 - 350) / 2, the same centred x that hideHiddenPicture computes when it brings
    // the panel back.
    panel->setGeometry(48, 42, 350, 291);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setStyleSheet(QStringLiteral("QFrame { background: black; } QLabel { color: white; }"));
    logoImage = new QLabel(panel);
    logoImage->setGeometry(3, 3, 344, 105);
    logoImage->setScaledContents(true);
    auto *bevel = new QFrame(panel);
    bevel->setGeometry(9, 122, 34, 34);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    iconImage = new QLabel(panel);
    iconImage->setGeometry(10, 123, 32, 32);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setPixmap(AppIcons::appIcon().pixmap(32, 32));
    productLabel = new QLabel(productName + u' ' + version, panel);
    productLabel->setGeometry(49, 122, 290, 40);
    productLabel->setWordWrap(true);
    QFont big = productLabel->font();
    big.setPixelSize(16);
    productLabel->setFont(big);
    productLabel->setStyleSheet(white);
    okButton = new QPushButton(QStringLiteral("OK"), panel);
    okButton->setGeometry(49, 224, 122, 33);
    okButton->setFont(big);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    infoButton = new QPushButton(QStringLiteral("Info"), panel);
    infoButton->setGeometry(177, 224, 122, 33);
    infoButton->setFont(big);
    infoButton->setIcon(AppIcons::icon(52));
    // Right-to-left direction puts the button's icon after its text.
    infoButton->setLayoutDirection(Qt::RightToLeft);
    for (QPushButton *b : {okButton, infoButton})
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #263238; border: 1px solid #607d8b; }"));
    // The home address is kept as the link's tooltip, and the release handler in eventFilter opens
    // whatever the tooltip holds.
    const QString home = QStringLiteral("http://") + m_services.vendorHost + u'/';
    siteLink = new QLabel(m_services.vendorHost, panel);
    // 291 - 24 = 267 puts the link 24 pixels above the panel's bottom edge, across the panel's
    // full width.
    siteLink->setGeometry(0, 291 - 24, 350, 20);
    siteLink->setAlignment(Qt::AlignCenter);
    siteLink->setTextFormat(Qt::PlainText);
    siteLink->setStyleSheet(QStringLiteral("color: lime; text-decoration: underline;"));
    siteLink->setCursor(Qt::PointingHandCursor);
    siteLink->setToolTip(home);
    // The link needs the filter so that eventFilter sees its press and release.
    siteLink->installEventFilter(this);

    infoMenu = new QMenu(this);
    creditsAction = infoMenu->addAction(QStringLiteral("Acknowledgements..."));
    uninstallAction = infoMenu->addAction(QStringLiteral("How to uninstall..."));
    licenseAction = infoMenu->addAction(QStringLiteral("License..."));
    connect(creditsAction, &QAction::triggered, this, [this] {
        m_services.openUrl(QUrl(QStringLiteral("https://") + m_services.vendorHost + QStringLiteral("/blog/credits-and-acknowledgements/")));
    });
    connect(uninstallAction, &QAction::triggered, this, [this] {
        m_services.openUrl(QUrl(QStringLiteral("http://") + m_services.vendorHost + QStringLiteral("/blog/how-to-uninstall-merivax-software/")));
    });
    connect(licenseAction, &QAction::triggered, this, &TAboutBox::openLicense);
    // The Info button opens its menu below itself rather than through a menu attached to the
    // button.
    connect(infoButton, &QPushButton::clicked, this, [this] { PopupUnderButton(infoButton, infoMenu); });

    // The dialog and these children all pass their mouse events through eventFilter, which gives
    // dragging from any of them and the two double-click cases.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(panel), static_cast<QWidget *>(iconImage),
                       static_cast<QWidget *>(logoImage), static_cast<QWidget *>(productLabel), static_cast<QWidget *>(hiddenImage)})
        w->installEventFilter(this);

    loadImages();
    animationTimer = new QTimer(this);
    animationTimer->setInterval(50);
    // Each tick advances the animation on the canvas and schedules a repaint, which paintEvent
    // draws.
    connect(animationTimer, &QTimer::timeout, this, [this] {
        m_animation.step(m_canvas);
        update();
    });
    // The slide timer moves the panel 5 pixels every 5 ms while the hidden picture is being
    // uncovered.
    slideTimer = new QTimer(this);
    slideTimer->setInterval(5);
    connect(slideTimer, &QTimer::timeout, this, &TAboutBox::slidePanelAway);
    // The canvas matches the dialog's client size; it must exist before layout and before the
    // first tick.
    m_canvas = QImage(size(), QImage::Format_RGB32);
    // The step counter is shared by all About boxes, so it is reset here and layout re-seeds the
    // shared drop table for this box.
    AboutAnimation::stepCounter() = 0;
    // The animation is given the outer frame size, title bar and borders included, not the client
    // size of the canvas.
    m_animation.layout(m_canvas, frameGeometry().width(), frameGeometry().height());
    animationTimer->start();
    nameControls();
    WindowPlacement::centreOnScreen(this);
}

void TAboutBox::nameControls()
{
    // Pairs each control with the objectName it carries; the names are used as they stand.
    const std::pair<QObject *, const char *> controls[] = {
        {panel, "Panel1"},          {hiddenPanel, "PanelEgg"},     {iconImage, "Image1"},
        {logoImage, "Image2"},      {hiddenImage, "ImageEgg"},     {productLabel, "Label2"},
        {siteLink, "Label5"},       {okButton, "BitBtn1"},         {infoButton, "BitBtn2"},
        {infoMenu, "PopupMenu1"},   {creditsAction, "Credits1"},   {uninstallAction, "Howtouninstall1"},
        {licenseAction, "LicensePrivacyPolicy1"}, {animationTimer, "tmTimer"}, {slideTimer, "TimerEgg"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

void TAboutBox::loadImages()
{
    // Rendering the SVGs at the device pixel ratio keeps them sharp on high-density screens.
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(344, 105), ratio);
    logoImage->setPixmap(logo);
    // The picture is rendered at 320 x 214 and stretched by the label's scaled contents to its 320
    // x 220 area.
    hiddenImage->setPixmap(QIcon(QStringLiteral(":/icons/hidden.svg")).pixmap(QSize(320, 214), ratio));
}

void TAboutBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Background filling is off, so this copy of the canvas at the origin is the dialog's whole
    // background.
    p.drawImage(0, 0, m_canvas);
}

void TAboutBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A new canvas at the new size replaces the old one, and layout clears it and re-seeds the
    // drops that all boxes share.
    m_canvas = QImage(size(), QImage::Format_RGB32);
    m_animation.layout(m_canvas, frameGeometry().width(), frameGeometry().height());
}

void TAboutBox::showHiddenPicture()
{
    // A second double-click while the panel is still sliding is ignored.
    if (slideTimer->isActive())
        return;
    hiddenPanel->show();
    // Lowering the hidden panel keeps it beneath the main panel, so it shows only where the main
    // panel has moved off.
    hiddenPanel->lower();
    slideTimer->start();
}

void TAboutBox::slidePanelAway()
{
    // From x = 48 in a 446-wide window, 80 ticks bring x to 448, the first value past the width,
    // so the slide stops after about 400 ms.
    panel->move(panel->x() + 5, panel->y());
    if (width() < panel->x())
        slideTimer->stop();
}

void TAboutBox::hideHiddenPicture()
{
    // Until the slide has finished the picture cannot be hidden, so the panel never jumps back
    // mid-slide.
    if (slideTimer->isActive())
        return;
    hiddenPanel->hide();
    // Only x is restored, to the centred (446 - 350) / 2 = 48; y was never changed by the slide.
    panel->move((width() - panel->width()) / 2, panel->y());
}

void TAboutBox::openLicense()
{
    // The licence is looked up next to the program; when it is missing an error box is shown
    // instead of opening anything.
    const QString path = m_services.programFolder + QStringLiteral("/license.txt");
    if (QFile::exists(path))
        m_services.openLocalFile(path);
    else
        m_services.errorBox(this, QStringLiteral("File not found!"), QStringLiteral("License"));
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == iconImage)
            showHiddenPicture();
        else if (watched == hiddenImage)
            hideHiddenPicture();
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A press on the link, or with the right button, does not start a drag; the link acts on
        // release instead.
        if (watched == siteLink || me->button() == Qt::RightButton)
            break;
        m_dragging = true;
        // Global positions are used because the window moves under the cursor while dragging,
        // which would skew local ones.
        m_last = me->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint now = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            // The dialog moves by the cursor's change since the last move event, then that point
            // becomes the new reference.
            move(pos() + (now - m_last));
            m_last = now;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Any release on a watched widget ends a drag, whichever widget it started on.
        m_dragging = false;
        if (watched == siteLink && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_services.openUrl(QUrl(siteLink->toolTip())); // a click is the primary button's
        break;
    default:
        break;
    }
    // No case consumes the event; the base class's result decides whether it goes on to its
    // target.
    return QDialog::eventFilter(watched, event);
}
