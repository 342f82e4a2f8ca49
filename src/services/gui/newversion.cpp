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
    setAttribute(Qt::WA_DeleteOnClose, false); // closing only hides it
    setFrameShape(QFrame::Box);
    setFixedSize(320, 68);
    auto *image = new QLabel;
    image->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    image->setFixedSize(60, 60);
    image->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral("UPDATE AVAILABLE"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = new QLabel(QStringLiteral("Click to download") + u' ' + productName + u' ' + latestVersion);
    Label2->setTextFormat(Qt::PlainText); // the version comes from the vendor's answer
    QFont link = Label2->font();
    link.setUnderline(true);
    link.setPointSize(10);
    Label2->setFont(link);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    Button1 = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString());
    Button1->setAccessibleName(QStringLiteral("Close"));
    Button1->setFixedSize(22, 22);
    Button1->setFlat(true);
    Button1->setCursor(Qt::PointingHandCursor);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    auto *middle = new QVBoxLayout;
    middle->addWidget(Label1);
    middle->addWidget(Label2, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Button1);
    right->addStretch();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(image);
    row->addLayout(middle, 1);
    row->addLayout(right);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - width() - 5, 5); // the top right corner, 5 pixels in

    TimerStart = new QTimer(this);
    TimerStart->setInterval(1);
    connect(TimerStart, &QTimer::timeout, this, &TNewVer::TimerStartTimer);
    TimerClose = new QTimer(this);
    TimerClose->setInterval(1000);
    connect(TimerClose, &QTimer::timeout, this, &TNewVer::TimerCloseTimer);
    TimerLink = new QTimer(this);
    TimerLink->setInterval(100);
    connect(TimerLink, &QTimer::timeout, this, &TNewVer::TimerLinkTimer);
    TimerStart->start();
    TimerClose->start();
    TimerLink->start();
}

void TNewVer::animate(bool open)
{
    const QRect full = geometry();
    const QRect centre(full.center(), QSize(1, 1)); // opens and closes from its centre, both ways
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(100);
    animation->setStartValue(open ? centre : full);
    animation->setEndValue(open ? full : centre);
    if (!open) {
        connect(animation, &QPropertyAnimation::finished, this, [this, full] {
            close();
            setGeometry(full);
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TNewVer::TimerStartTimer()
{
    TimerStart->stop();
    setMinimumSize(1, 1); // the opening grows it from one pixel in both directions
    show();
    animate(true);
    if (parentWidget())
        parentWidget()->activateWindow();
}

void TNewVer::TimerCloseTimer()
{
    if (--countdown() <= 0) {
        TimerClose->stop();
        if (isVisible())
            animate(false);
    }
}

void TNewVer::TimerLinkTimer()
{
    const bool inside = Label2->rect().contains(Label2->mapFromGlobal(QCursor::pos()));
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, palette().color(inside ? QPalette::Highlight : QPalette::WindowText));
    Label2->setPalette(p);
}

void TNewVer::Label2Click()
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
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TNewVer::mousePressEvent(QMouseEvent *event)
{
    // dragged by the form, its panels, the picture and the title; not by the link or the close button
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) == Label2)
        return;
    m_dragging = true;
    m_last = event->globalPosition().toPoint();
}

void TNewVer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint now = event->globalPosition().toPoint();
    move(pos() + (now - m_last));
    m_last = now;
}

void TNewVer::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
