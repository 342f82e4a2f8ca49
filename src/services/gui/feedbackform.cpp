#include "services/gui/feedbackform.h"
#include "services/gui/windowplacement.h"

#include "crawl/texttools.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kLike = QStringLiteral("I like it!");
const QString kDislike = QStringLiteral("I dislike it!");

QFrame *choicePanel(const QString &text, QStyle::StandardPixmap picture, QWidget *style)
{
    auto *panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setAccessibleName(text);
    auto *image = new QLabel;
    image->setPixmap(style->style()->standardIcon(picture).pixmap(32, 32));
    auto *label = new QLabel(text);
    QFont f = label->font();
    f.setPointSize(12);
    label->setFont(f);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(image);
    row->addWidget(label, 1);
    return panel;
}
} // namespace

TFeedbackForm::TFeedbackForm(Environment environment, QWidget *parent) : QDialog(parent), m_env(std::move(environment))
{
    setWindowTitle(m_env.appProductName + QStringLiteral(" feedback"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(525, 326); // a fixed border

    Panel4 = choicePanel(kLike, QStyle::SP_DialogYesButton, this);
    Panel5 = choicePanel(kDislike, QStyle::SP_DialogNoButton, this);
    Panel5->setFixedWidth(256);
    Panel4->installEventFilter(this);
    Panel5->installEventFilter(this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(Panel4, 1);
    choices->addWidget(Panel5);

    Label1 = new QLabel(QStringLiteral("We would really appreciate your feedback."));
    QFont f12 = Label1->font();
    f12.setPointSize(12);
    Label1->setFont(f12);
    Label2 = new QLabel(QStringLiteral("What did you like or dislike?"));
    QFont f10b = Label2->font();
    f10b.setPointSize(10);
    f10b.setBold(true);
    Label2->setFont(f10b);
    QFont f10 = Label1->font();
    f10.setPointSize(10);
    Memo1 = new QPlainTextEdit;
    Memo1->setFont(f10);
    Memo1->setAccessibleName(QStringLiteral("What did you like or dislike?"));
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (Memo1->toPlainText().size() > 10000) { // at most 10 000 characters
            QSignalBlocker block(Memo1);
            Memo1->setPlainText(Memo1->toPlainText().left(10000));
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    Label3 = new QLabel(QStringLiteral("Include my e-mail:"));
    Label3->setFont(f10);
    Edit1 = new QLineEdit;
    Edit1->setFont(f10);
    Edit1->setMaxLength(100);
    Label3->setBuddy(Edit1);
    Edit1->setAccessibleName(QStringLiteral("Include my e-mail"));
    auto *mailRow = new QHBoxLayout;
    mailRow->addWidget(Label3);
    mailRow->addWidget(Edit1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Send"));
    BitBtn1->setFixedSize(172, 33);
    BitBtn1->setIcon(m_env.sendIcon);
    BitBtn1->setFont(f12);
    connect(BitBtn1, &QPushButton::clicked, this, &TFeedbackForm::BitBtn1Click);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Memo1, 1);
    layout->addLayout(mailRow);
    layout->addLayout(buttonRow);
    setTabOrder(Memo1, Edit1);
    setTabOrder(Edit1, BitBtn1);
    Memo1->setFocus();
    WindowPlacement::centreOnScreen(this);
}

bool TFeedbackForm::IsValidEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
    return !email.isEmpty() && pattern.match(email).hasMatch();
}

bool TFeedbackForm::isSelected(QFrame *panel) const
{
    return panel->backgroundRole() == QPalette::Highlight;
}

void TFeedbackForm::choose(QFrame *chosen, QFrame *other)
{
    if (!isSelected(chosen)) {
        chosen->setBackgroundRole(QPalette::Highlight);
        chosen->setForegroundRole(QPalette::HighlightedText);
        chosen->setFrameShadow(QFrame::Sunken);
    }
    if (isSelected(other)) {
        other->setBackgroundRole(QPalette::Button);
        other->setForegroundRole(QPalette::WindowText);
        other->setFrameShadow(QFrame::Raised);
    }
}

void TFeedbackForm::Image1Click() { choose(Panel4, Panel5); }
void TFeedbackForm::Image2Click() { choose(Panel5, Panel4); }

bool TFeedbackForm::eventFilter(QObject *watched, QEvent *event)
{
    // a click is the primary button's: another button chooses nothing
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Panel4)
            Image1Click();
        else if (watched == Panel5)
            Image2Click();
    }
    return QDialog::eventFilter(watched, event);
}

QString TFeedbackForm::feedbackText() const
{
    QString text;
    if (isSelected(Panel4))
        text = kLike + u'\r';
    else if (isSelected(Panel5))
        text = kDislike + u'\r';
    // the memo's line breaks go on the wire as CR LF, as a Windows memo hands them over
    QString memo = TextTools::trimControl(Memo1->toPlainText());
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.replace(u'\r', u'\n');
    memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text + memo;
}

void TFeedbackForm::BitBtn1Click()
{
    const QString feedback = feedbackText();
    if (TextTools::trimControl(Memo1->toPlainText()).isEmpty()) {
        Memo1->setFocus();
        m_env.beep();
        return;
    }
    const QString email = TextTools::trimControl(Edit1->text());
    if (!email.isEmpty() && !IsValidEmail(email)) {
        Edit1->setFocus();
        m_env.errorBox(this, QStringLiteral("Invalid e-mail address!"), QStringLiteral("Failure"));
        return;
    }
    QStringList fields{QStringLiteral("cmd=feedback"), QStringLiteral("appname=") + m_env.appDisplayName,
                       QStringLiteral("version=") + m_env.appVersion, QStringLiteral("feedback=") + feedback};
    if (!email.isEmpty())
        fields.append(QStringLiteral("email=") + email);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString answer;
    try {
        answer = m_env.send(fields);
    } catch (...) {
        answer.clear(); // reported below as not delivered
    }
    QApplication::restoreOverrideCursor();
    if (TextTools::trimControl(answer) == QStringLiteral("OK")) {
        m_env.infoBox(this, QStringLiteral("Your feedback is received.\r\rThank you!"), QStringLiteral("Success"));
        close();
    } else {
        m_env.errorBox(this, QStringLiteral("Something went wrong. Your feedback could not be delivered.\r\rPlease try again later."),
                       QStringLiteral("Failure"));
    }
}
