/*
 * Shows a small frameless, always-on-top update popup in the top right corner of the screen. Three
 * timers drive it: one opens it with a grow animation just after construction, one counts the
 * shared countdown() down once a second and shrinks it closed at zero, and one polls the cursor to
 * colour the link. A left click on the link opens the download address, or the vendor home page
 * when that address is not a web address, through the injected openUrl, then closes the popup. The
 * popup can be dragged by any spot except the link.
 */
#include "services/gui/newversion.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

// A function-local static shared by every popup in the process; every running close timer
// decrements it.
qint64 &TNewVer::countdown()
{
    static qint64 value = 11;
    return value;
}

TNewVer::TNewVer(const QString &productName, const QString &latestVersion, const QString &downloadUrl,
                 const QString &vendorHome, std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : QFrame(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_downloadUrl(downloadUrl), m_vendorHome(vendorHome), m_openUrl(std::move(openUrl))
{
    // close() only hides the popup, so it must still be deleted by its parent or by whoever owns
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false); // closing only hides it
    setFrameShape(QFrame::Box);
    setFixedSize(320, 68);
    auto *image = new QLabel;
    image->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    image->setFixedSize(60, 60);
    image->setAlignment(Qt::AlignCenter);
    titleLabel = new QLabel(QStringLiteral("UPDATE AVAILABLE"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPointSize(10);
    titleLabel->setFont(bold);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    downloadLink = new QLabel(QStringLiteral("Click to download") + u' ' + productName + u' ' + latestVersion);
    // With plain text, any markup in the product name or version is shown literally.
    downloadLink->setTextFormat(Qt::PlainText); // the version comes from the vendor's answer
    QFont link = downloadLink->font();
    link.setUnderline(true);
    link.setPointSize(10);
    downloadLink->setFont(link);
    downloadLink->setWordWrap(true);
    downloadLink->setAlignment(Qt::AlignCenter);
    downloadLink->setCursor(Qt::PointingHandCursor);
    downloadLink->installEventFilter(this);
    closeButton = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString());
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setFixedSize(22, 22);
    closeButton->setFlat(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    // The button's own press never reaches mousePressEvent, so clicking it never starts a drag.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *middle = new QVBoxLayout;
    middle->addWidget(titleLabel);
    middle->addWidget(downloadLink, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(closeButton);
    right->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(image);
    row->addLayout(middle, 1);
    row->addLayout(right);

    // With no primary screen, the popup keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - width() - 5, 5); // the top right corner, 5 pixels in

    // A 1 ms timer fires only once the event loop runs, so opening happens after the constructor
    // returns; openAnimated() then stops it.
    openTimer = new QTimer(this);
    openTimer->setInterval(1);
    connect(openTimer, &QTimer::timeout, this, &TNewVer::openAnimated);
    closeTimer = new QTimer(this);
    closeTimer->setInterval(1000);
    connect(closeTimer, &QTimer::timeout, this, &TNewVer::countDownToClose);
    linkTimer = new QTimer(this);
    // The link's hover colour is polled every 100 ms rather than driven by enter and leave events.
    linkTimer->setInterval(100);
    connect(linkTimer, &QTimer::timeout, this, &TNewVer::followCursorOverLink);
    openTimer->start();
    closeTimer->start();
    linkTimer->start();
    nameControls();
}

void TNewVer::nameControls()
{
    const std::pair<QObject *, const char *> controls[] = {
        {titleLabel, "Label1"}, {downloadLink, "Label2"},  {closeButton, "Button1"},
        {openTimer, "TimerStart"}, {closeTimer, "TimerClose"}, {linkTimer, "TimerLink"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

void TNewVer::animate(bool open)
{
    const QRect full = geometry();
    const QRect centre(full.center(), QSize(1, 1)); // opens and closes from its centre, both ways
    // The animation belongs to the popup and deletes itself when it stops.
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(100);
    animation->setStartValue(open ? centre : full);
    animation->setEndValue(open ? full : centre);
    if (!open) {
        // After shrinking, the popup is hidden and then reset to its full rectangle, so a later
        // show() is not stuck at 1x1.
        connect(animation, &QPropertyAnimation::finished, this, [this, full] {
            close();
            setGeometry(full);
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TNewVer::openAnimated()
{
    openTimer->stop();
    // setFixedSize set the minimum to 320x68, which would clamp the animated geometry; lowering it
    // lets the popup start at 1x1. The maximum stays at 320x68.
    setMinimumSize(1, 1); // the opening grows it from one pixel in both directions
    show();
    animate(true);
    // Gives activation back to the parent window after the popup is shown.
    if (parentWidget())
        parentWidget()->activateWindow();
}

void TNewVer::countDownToClose()
{
    // The count starts at 11 and reaches 0 on the eleventh tick, about 11 seconds after
    // construction. If the popup was already closed, the timer just stops and no animation runs.
    if (--countdown() <= 0) {
        closeTimer->stop();
        if (isVisible())
            animate(false);
    }
}

void TNewVer::followCursorOverLink()
{
    const bool inside = downloadLink->rect().contains(downloadLink->mapFromGlobal(QCursor::pos()));
    QPalette p = downloadLink->palette();
    p.setColor(QPalette::WindowText, palette().color(inside ? QPalette::Highlight : QPalette::WindowText));
    downloadLink->setPalette(p);
}

void TNewVer::openDownload()
{
    const QUrl download(m_downloadUrl);
    const QString scheme = download.scheme().toLower();
    // only a web address from the vendor's answer is opened; anything else opens the home page
    if (!m_downloadUrl.isEmpty() && download.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")))
        m_openUrl(download);
    else
        m_openUrl(QUrl(m_vendorHome));
    close();
}

bool TNewVer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == downloadLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openDownload();
        // Returning true consumes the release, so the label gets no further handling.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TNewVer::mousePressEvent(QMouseEvent *event)
{
    // dragged by the form, its panels, the picture and the title; not by the link or the close button
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) == downloadLink)
        return;
    m_dragging = true;
    m_last = event->globalPosition().toPoint();
}

void TNewVer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint now = event->globalPosition().toPoint();
    // Moves the popup by the cursor's movement since the last event, which keeps the grab point
    // under the cursor.
    move(pos() + (now - m_last));
    m_last = now;
}

void TNewVer::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
