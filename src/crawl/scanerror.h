#pragma once

#include <QString>
#include <stdexcept>

// The engine's error: carries the text a user reads (a mask fault, a file that could not be made).
class ScanError : public std::runtime_error
{
public:
    explicit ScanError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
