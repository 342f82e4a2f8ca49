/*
 * Builds and runs a modal feedback dialog. Two clickable panels offer an optional like or dislike
 * choice, and a message box and an optional e-mail field complete the form. The only selection
 * state is the panel's background role: the event filter turns clicks into choose(), and
 * feedbackText() reads that role back. sendFeedback() checks the inputs, posts the fields through
 * the injected Environment::send, and reports the outcome through the injected boxes. Sound,
 * message boxes and the network all come from Environment, so the form does no input or output of
 * its own.
 */
#include "services/gui/feedbackform.h"
#include "services/gui/windowplacement.h"

#include "crawl/links/texttools.h"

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
#include <utility>

namespace {
// These texts are shown on the panels and are also written into the sent text, so changing them
// changes what the receiver gets.
const QString kLike = QStringLiteral("I like it!");
const QString kDislike = QStringLiteral("I dislike it!");

// The widget passed as `style` only supplies the style that draws the standard icon, scaled to
// 32x32.
QFrame *choicePanel(const QString &text, QStyle::StandardPixmap picture, QWidget *style)
{
    auto *panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without this fill, the background role that choose() switches would not show.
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
    // After a successful send, close() also deletes the dialog, so nothing may use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(525, 326); // a fixed border

    likePanel = choicePanel(kLike, QStyle::SP_DialogYesButton, this);
    dislikePanel = choicePanel(kDislike, QStyle::SP_DialogNoButton, this);
    dislikePanel->setFixedWidth(256);
    // Clicks on the panels reach eventFilter(), which turns them into a choice.
    likePanel->installEventFilter(this);
    dislikePanel->installEventFilter(this);
    auto *choices = new QHBoxLayout;
    choices->addWidget(likePanel, 1);
    choices->addWidget(dislikePanel);

    greetingLabel = new QLabel(QStringLiteral("We would really appreciate your feedback."));
    QFont f12 = greetingLabel->font();
    f12.setPointSize(12);
    greetingLabel->setFont(f12);
    questionLabel = new QLabel(QStringLiteral("What did you like or dislike?"));
    QFont f10b = questionLabel->font();
    f10b.setPointSize(10);
    f10b.setBold(true);
    questionLabel->setFont(f10b);
    // This font is built from the greeting's font, which is already 12 pt, and then set to 10 pt.
    QFont f10 = greetingLabel->font();
    f10.setPointSize(10);
    messageEdit = new QPlainTextEdit;
    messageEdit->setFont(f10);
    messageEdit->setAccessibleName(QStringLiteral("What did you like or dislike?"));
    // Caps the message at 10 000 characters. The signal blocker keeps the setPlainText call from
    // running this slot again, and the cursor moves to the end because replacing the text resets
    // it.
    connect(messageEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (messageEdit->toPlainText().size() > 10000) { // at most 10 000 characters
            QSignalBlocker block(messageEdit);
            messageEdit->setPlainText(messageEdit->toPlainText().left(10000));
            messageEdit->moveCursor(QTextCursor::End);
        }
    });
    emailLabel = new QLabel(QStringLiteral("Include my e-mail:"));
    emailLabel->setFont(f10);
    emailEdit = new QLineEdit;
    emailEdit->setFont(f10);
    emailEdit->setMaxLength(100);
    emailLabel->setBuddy(emailEdit);
    emailEdit->setAccessibleName(QStringLiteral("Include my e-mail"));
    auto *mailRow = new QHBoxLayout;
    mailRow->addWidget(emailLabel);
    mailRow->addWidget(emailEdit, 1);
    sendButton = new QPushButton(QStringLiteral("Send"));
    sendButton->setFixedSize(172, 33);
    sendButton->setIcon(m_env.sendIcon);
    sendButton->setFont(f12);
    connect(sendButton, &QPushButton::clicked, this, &TFeedbackForm::sendFeedback);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(sendButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(greetingLabel);
    layout->addWidget(questionLabel);
    layout->addWidget(messageEdit, 1);
    layout->addLayout(mailRow);
    layout->addLayout(buttonRow);
    setTabOrder(messageEdit, emailEdit);
    setTabOrder(emailEdit, sendButton);
    messageEdit->setFocus();
    nameControls();
    // The dialog's size is fixed earlier, so centring uses its final size.
    WindowPlacement::centreOnScreen(this);
}

void TFeedbackForm::nameControls()
{
    // Pairs each control with the objectName it carries.
    const std::pair<QObject *, const char *> controls[] = {
        {likePanel, "Panel4"}, {dislikePanel, "Panel5"}, {greetingLabel, "Label1"}, {questionLabel, "Label2"},
        {emailLabel, "Label3"}, {messageEdit, "Memo1"},  {emailEdit, "Edit1"},      {sendButton, "BitBtn1"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

bool TFeedbackForm::IsValidEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
    return !email.isEmpty() && pattern.match(email).hasMatch();
}

bool TFeedbackForm::isSelected(QFrame *panel) const
{
    // The background role is the only record of the choice.
    return panel->backgroundRole() == QPalette::Highlight;
}

void TFeedbackForm::choose(QFrame *chosen, QFrame *other)
{
    // Both guards make a repeated click on the same panel change nothing. Choosing one panel
    // clears the other, so at most one is selected, and once a choice is made there is no way back
    // to none.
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

void TFeedbackForm::chooseLike() { choose(likePanel, dislikePanel); }
void TFeedbackForm::chooseDislike() { choose(dislikePanel, likePanel); }

bool TFeedbackForm::eventFilter(QObject *watched, QEvent *event)
{
    // a click is the primary button's: another button chooses nothing
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The base result is returned, so the click still reaches the panel.
        if (watched == likePanel)
            chooseLike();
        else if (watched == dislikePanel)
            chooseDislike();
    }
    return QDialog::eventFilter(watched, event);
}

QString TFeedbackForm::feedbackText() const
{
    QString text;
    // The choice line ends with a lone CR, not CR LF.
    if (isSelected(likePanel))
        text = kLike + u'\r';
    else if (isSelected(dislikePanel))
        text = kDislike + u'\r';
    // the memo's line breaks go on the wire as CR LF, as a Windows memo hands them over
    QString memo = TextTools::trimControl(messageEdit->toPlainText());
    // CR LF is folded to LF first so it is not doubled, then each lone CR becomes LF, then each LF
    // becomes CR LF. For example, "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.replace(u'\r', u'\n');
    memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text + memo;
}

void TFeedbackForm::sendFeedback()
{
    const QString feedback = feedbackText();
    // An empty message only beeps and moves the focus back; a panel choice alone is not enough to
    // send.
    if (TextTools::trimControl(messageEdit->toPlainText()).isEmpty()) {
        messageEdit->setFocus();
        m_env.beep();
        return;
    }
    const QString email = TextTools::trimControl(emailEdit->text());
    // The e-mail is optional. It is checked only when something other than control characters was
    // typed.
    if (!email.isEmpty() && !IsValidEmail(email)) {
        emailEdit->setFocus();
        m_env.errorBox(this, QStringLiteral("Invalid e-mail address!"), QStringLiteral("Failure"));
        return;
    }
    QStringList fields{QStringLiteral("cmd=feedback"), QStringLiteral("appname=") + m_env.appDisplayName,
                       QStringLiteral("version=") + m_env.appVersion, QStringLiteral("feedback=") + feedback};
    if (!email.isEmpty())
        fields.append(QStringLiteral("email=") + email);
    // send() runs synchronously and any exception is caught, so the cursor is always restored.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString answer;
    try {
        answer = m_env.send(fields);
    } catch (...) {
        answer.clear(); // reported below as not delivered
    }
    QApplication::restoreOverrideCursor();
    // Only an answer that is exactly "OK" after trimming counts as delivered; an empty answer or
    // an exception takes the failure branch.
    if (TextTools::trimControl(answer) == QStringLiteral("OK")) {
        m_env.infoBox(this, QStringLiteral("Your feedback is received.\r\rThank you!"), QStringLiteral("Success"));
        close();
    } else {
        m_env.errorBox(this, QStringLiteral("Something went wrong. Your feedback could not be delivered.\r\rPlease try again later."),
                       QStringLiteral("Failure"));
    }
}
