#pragma once

#include <QDialog>
#include <QIcon>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The feedback form: an optional praise or complaint choice, a message, an optional reply address.
class TFeedbackForm : public QDialog
{
    Q_OBJECT
public:
    struct Environment
    {
        QString appDisplayName, appVersion, appProductName;
        QIcon sendIcon;
        std::function<void()> beep;
        std::function<void(QWidget *, const QString &text, const QString &caption)> infoBox;
        std::function<void(QWidget *, const QString &text, const QString &caption)> errorBox;
        // sends the field list and returns the answer; throws on failure
        std::function<QString(const QStringList &fields)> send;
    };

    explicit TFeedbackForm(Environment environment, QWidget *parent = nullptr);

    static bool IsValidEmail(const QString &email);
    // The text sent: the choice, if any, on a line of its own, then the message with CR LF line breaks.
    QString feedbackText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each control carries its component name as objectName (Panel4, Memo1, Edit1, BitBtn1, ...).
    QFrame *likePanel = nullptr, *dislikePanel = nullptr;
    QLabel *greetingLabel = nullptr, *questionLabel = nullptr, *emailLabel = nullptr;
    QPlainTextEdit *messageEdit = nullptr;
    QLineEdit *emailEdit = nullptr;
    QPushButton *sendButton = nullptr;

    void nameControls();
    void chooseLike();
    void chooseDislike();
    void sendFeedback();
    void choose(QFrame *chosen, QFrame *other);
    bool isSelected(QFrame *panel) const;

    Environment m_env;
};
