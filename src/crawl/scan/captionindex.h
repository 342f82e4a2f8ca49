#pragma once

#include <QString>
#include <deque>
#include <vector>

// The duplicate test of admission: which captions the list already holds. It keeps only row
// numbers (an open-addressing table of 32-bit indices into the caption list), so a list of a million
// rows costs 8 MiB here instead of a second set of strings.
class CaptionIndex
{
public:
    explicit CaptionIndex(const std::deque<QString> &captions) : m_captions(captions) {}

    bool contains(const QString &caption) const { return rowOf(caption) >= 0; }
    // The row that holds the caption; -1 when none does.
    qint64 rowOf(const QString &caption) const;
    // Records the caption of the row just appended (the last of the list).
    void addLast();

private:
    qsizetype slotOf(const QString &caption) const; // where it stands, or the empty slot to take
    void grow();

    const std::deque<QString> &m_captions;
    std::vector<qint32> m_slots; // row numbers; -1: empty
    qsizetype m_used = 0;
};
