#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <mutex>

// The bytes of bodies and page texts that the requests running ahead of the walk may hold at once; it
// does not grow with the number of requests. A request that would go beyond it waits, unless its row
// is the one the walk waits for: that one always goes on, so the walk never waits for a row that
// waits for memory.
class BodyBudget
{
public:
    explicit BodyBudget(qint64 limit) : m_limit(limit) {}

    // Waits until `bytes` more fit or `row` is the row the walk waits for. False, with nothing
    // reserved, once `cancel` is set or `running` is cleared.
    bool reserve(qint64 row, qint64 bytes, const std::atomic<bool> *cancel, const std::atomic<bool> *running);
    // Counts bytes that are already held (a page text made from a reserved body).
    void add(qint64 bytes);
    void release(qint64 bytes);
    // The row the walk waits for now (-1: none).
    void setWaitingRow(qint64 row);
    bool hasRoom() const;
    qint64 used() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    const qint64 m_limit;
    qint64 m_used = 0;
    qint64 m_waitingRow = -1;
};
