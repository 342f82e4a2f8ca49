#pragma once

#include <QMutex>
#include <QString>

// The error text of the Errors tab: entries "[" + URL + "] " + message joined by single carriage
// returns. Written by the scan worker and the UI thread; every append and read holds the lock.
class PendingErrors
{
public:
    void append(const QString &url, const QString &message);
    QString text() const;
    qsizetype size() const;
    qsizetype entries() const; // how many entries were appended
    void clear();

private:
    mutable QMutex m_lock;
    QString m_text;
    qsizetype m_entries = 0;
};
