#pragma once

#include "crawl/scan/captionstore.h"

#include <QByteArrayView>
#include <vector>

// The duplicate test of admission: which captions the list already holds. It keeps only row
// numbers (an open-addressing table of 32-bit indices into the caption list), so a list of a million
// rows costs 8 MiB here instead of a second set of strings.
class CaptionIndex
{
public:
    explicit CaptionIndex(const CaptionStore &captions) : m_captions(captions) {}

    // The row that holds the caption (UTF-8); -1 when none does.
    qint64 rowOf(QByteArrayView caption) const;
    // Records the caption of the row just appended (the last of the list).
    void addLast();

private:
    qsizetype slotOf(QByteArrayView caption) const; // where it stands, or the empty slot to take
    void grow();

    const CaptionStore &m_captions;
    std::vector<qint32> m_slots; // row numbers; -1: empty
    qsizetype m_used = 0;
};
