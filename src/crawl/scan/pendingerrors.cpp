/*
 * Each method holds the mutex for its whole body, so the text and the entry count always change
 * together.
 */
#include "crawl/scan/pendingerrors.h"

void PendingErrors::append(const QString &url, const QString &message)
{
    QMutexLocker locker(&m_lock);
    // A return goes between entries only: two appends give "[a] x\r[b] y", with none at the end.
    if (!m_text.isEmpty())
        m_text += u'\r';
    m_text += u'[' + url + QStringLiteral("] ") + message;
    ++m_entries;
}

qsizetype PendingErrors::entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

QString PendingErrors::text() const
{
    QMutexLocker locker(&m_lock);
    return m_text;
}

qsizetype PendingErrors::size() const
{
    QMutexLocker locker(&m_lock);
    return m_text.size();
}

void PendingErrors::clear()
{
    QMutexLocker locker(&m_lock);
    m_text.clear();
    m_entries = 0;
}
