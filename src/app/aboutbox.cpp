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

TAboutBox::TAboutBox(const QString &productName, const QString &version, const AppServices &services,
                     std::function<int(int, int)> random, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      animation(random ? std::move(random) : [](int low, int high) { return int(QRandomGenerator::global()->bounded(low, high + 1)); }),
      m_services(services)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(446, 374);
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral("About %1").arg(productName));
    const QString white = QStringLiteral("color: white;");

    PanelEgg = new QFrame(this);
    PanelEgg->setGeometry((width() - 324) / 2, (height() - 220) / 2, 324, 220);
    PanelEgg->setStyleSheet(QStringLiteral("background: black;"));
    ImageEgg = new QLabel(PanelEgg);
    ImageEgg->setGeometry(2, 0, 320, 220);
    ImageEgg->setScaledContents(true);
    PanelEgg->hide();

    Panel1 = new QFrame(this);
    Panel1->setGeometry(48, 42, 350, 291);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setStyleSheet(QStringLiteral("QFrame { background: black; } QLabel { color: white; }"));
    Image2 = new QLabel(Panel1);
    Image2->setGeometry(3, 3, 344, 105);
    Image2->setScaledContents(true);
    auto *bevel = new QFrame(Panel1);
    bevel->setGeometry(9, 122, 34, 34);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(10, 123, 32, 32);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(AppIcons::appIcon().pixmap(32, 32));
    Label2 = new QLabel(productName + u' ' + version, Panel1);
    Label2->setGeometry(49, 122, 290, 40);
    Label2->setWordWrap(true);
    QFont big = Label2->font();
    big.setPixelSize(16);
    Label2->setFont(big);
    Label2->setStyleSheet(white);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setGeometry(49, 224, 122, 33);
    BitBtn1->setFont(big);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = new QPushButton(QStringLiteral("Info"), Panel1);
    BitBtn2->setGeometry(177, 224, 122, 33);
    BitBtn2->setFont(big);
    BitBtn2->setIcon(AppIcons::icon(52));
    BitBtn2->setLayoutDirection(Qt::RightToLeft);
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #263238; border: 1px solid #607d8b; }"));
    const QString home = QStringLiteral("http://") + m_services.vendorHost + u'/';
    Label5 = new QLabel(m_services.vendorHost, Panel1);
    Label5->setGeometry(0, 291 - 24, 350, 20);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setStyleSheet(QStringLiteral("color: lime; text-decoration: underline;"));
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(home);
    Label5->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    Credits1 = PopupMenu1->addAction(QStringLiteral("Acknowledgements..."));
    Howtouninstall1 = PopupMenu1->addAction(QStringLiteral("How to uninstall..."));
    LicensePrivacyPolicy1 = PopupMenu1->addAction(QStringLiteral("License..."));
    connect(Credits1, &QAction::triggered, this, [this] {
        m_services.openUrl(QUrl(QStringLiteral("https://") + m_services.vendorHost + QStringLiteral("/blog/credits-and-acknowledgements/")));
    });
    connect(Howtouninstall1, &QAction::triggered, this, [this] {
        m_services.openUrl(QUrl(QStringLiteral("http://") + m_services.vendorHost + QStringLiteral("/blog/how-to-uninstall-merivax-software/")));
    });
    connect(LicensePrivacyPolicy1, &QAction::triggered, this, &TAboutBox::LicensePrivacyPolicy1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PopupUnderButton(BitBtn2, PopupMenu1); });

    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Image1),
                       static_cast<QWidget *>(Image2), static_cast<QWidget *>(Label2), static_cast<QWidget *>(ImageEgg)})
        w->installEventFilter(this);

    loadImages();
    tmTimer = new QTimer(this);
    tmTimer->setInterval(50);
    connect(tmTimer, &QTimer::timeout, this, [this] {
        animation.step(m_canvas);
        update();
    });
    TimerEgg = new QTimer(this);
    TimerEgg->setInterval(5);
    connect(TimerEgg, &QTimer::timeout, this, &TAboutBox::TimerEggTimer);
    m_canvas = QImage(size(), QImage::Format_RGB32);
    AboutAnimation::stepCounter() = 0;
    animation.layout(m_canvas, frameGeometry().width(), frameGeometry().height());
    tmTimer->start();
    WindowPlacement::centreOnScreen(this);
}

void TAboutBox::loadImages()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(344, 105), ratio);
    Image2->setPixmap(logo);
    ImageEgg->setPixmap(QIcon(QStringLiteral(":/icons/hidden.svg")).pixmap(QSize(320, 214), ratio));
}

void TAboutBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas);
}

void TAboutBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_canvas = QImage(size(), QImage::Format_RGB32);
    animation.layout(m_canvas, frameGeometry().width(), frameGeometry().height());
}

void TAboutBox::Image1DblClick()
{
    if (TimerEgg->isActive())
        return;
    PanelEgg->show();
    PanelEgg->lower();
    TimerEgg->start();
}

void TAboutBox::TimerEggTimer()
{
    Panel1->move(Panel1->x() + 5, Panel1->y());
    if (width() < Panel1->x())
        TimerEgg->stop();
}

void TAboutBox::ImageEggDblClick()
{
    if (TimerEgg->isActive())
        return;
    PanelEgg->hide();
    Panel1->move((width() - Panel1->width()) / 2, Panel1->y());
}

void TAboutBox::LicensePrivacyPolicy1Click()
{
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
        if (watched == Image1)
            Image1DblClick();
        else if (watched == ImageEgg)
            ImageEggDblClick();
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == Label5 || me->button() == Qt::RightButton)
            break;
        m_dragging = true;
        m_last = me->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint now = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            move(pos() + (now - m_last));
            m_last = now;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        if (watched == Label5 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_services.openUrl(QUrl(Label5->toolTip())); // a click is the primary button's
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
