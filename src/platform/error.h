#pragma once

#include <QString>
#include <stdexcept>

// The one error type of every layer: it carries the text a user reads (a mask fault, a file that
// could not be made, a spreadsheet that could not be saved, a vendor request that failed). Failures
// of the libraries below are turned into it where they enter.
class OrvantaError : public std::runtime_error
{
public:
    explicit OrvantaError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
