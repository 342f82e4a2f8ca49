/*
 * Finds captions by linear probing in a power-of-two table of row numbers, comparing the store's
 * bytes; slotOf serves both lookup and insertion, and its loop ends only because addLast keeps the
 * table at most half full.
 */
#include "crawl/scan/captionindex.h"

#include <QHash>

qsizetype CaptionIndex::slotOf(QByteArrayView caption) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = qHash(caption) & mask;
    for (;;) {
        const qint32 row = m_slots[slot];
        if (row < 0 || m_captions.utf8(row) == caption)
            return qsizetype(slot);
        slot = (slot + 1) & mask;
    }
}

qint64 CaptionIndex::rowOf(QByteArrayView caption) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[size_t(slotOf(caption))];
}

void CaptionIndex::addLast()
{
    // With 8 rows held in 16 slots, a ninth gives 18 > 16 and doubles the table first; an empty
    // table grows to 16.
    if (qsizetype(m_used + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const qint32 row = qint32(m_captions.count() - 1);
    const qsizetype slot = slotOf(m_captions.utf8(row));
    if (m_slots[size_t(slot)] >= 0)
        return; // the same caption twice: the first row stands for both
    m_slots[size_t(slot)] = row;
    ++m_used;
}

void CaptionIndex::grow()
{
    std::vector<qint32> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, -1);
    for (const qint32 row : old) {
        if (row >= 0)
            m_slots[size_t(slotOf(m_captions.utf8(row)))] = row;
    }
}
