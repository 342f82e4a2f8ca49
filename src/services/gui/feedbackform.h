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
    void Image1Click();
    void Image2Click();
    void BitBtn1Click();
    QString feedbackText() const;

    QFrame *Panel4 = nullptr, *Panel5 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(QFrame *chosen, QFrame *other);
    bool isSelected(QFrame *panel) const;

    Environment m_env;
};
