#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

// The URLs of the results list in list order, each held once in UTF-8: packed one after the other in
// blocks of 1 MiB, each behind its length, with one 64-bit place per row. A row costs its URL's bytes
// and about ten more.
class CaptionStore
{
public:
    qint64 count() const { return qint64(m_places.size()); }
    QByteArrayView utf8(qint64 row) const;
    QString text(qint64 row) const { return QString::fromUtf8(utf8(row)); }
    QStringList texts() const; // every URL, in list order
    void append(QByteArrayView utf8);
    void append(const QString &text) { append(QByteArrayView(text.toUtf8())); }
    void clear();

private:
    char *reserve(qsizetype bytes, quint64 *place); // room at the end of a block

    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_open = -1; // the block being filled
    qsizetype m_openUsed = 0;
    std::deque<quint64> m_places; // block number in the high 32 bits, offset in the low 32
};
