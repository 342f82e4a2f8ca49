/*
 * Counts body bytes held against a fixed limit under one lock: reserve blocks its caller, while
 * release and setWaitingRow wake every waiter to look again.
 */
#include "crawl/fetch/bodybudget.h"

#include <chrono>

bool BodyBudget::reserve(qint64 row, qint64 bytes, const std::atomic<bool> *cancel, const std::atomic<bool> *running)
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        if ((cancel && cancel->load()) || (running && !running->load()))
            return false;
        // Example: with limit 100 and 80 used, 30 more bytes wait, unless their row is the waiting
        // one, which goes on and takes the count to 110.
        if (m_used + bytes <= m_limit || row == m_waitingRow)
            break;
        // woken by a release or a new waiting row; the stop flags are looked at every 50 ms
        m_changed.wait_for(guard, std::chrono::milliseconds(50));
    }
    m_used += bytes;
    return true;
}

void BodyBudget::add(qint64 bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_used += bytes;
}

void BodyBudget::release(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_used -= bytes;
    }
    m_changed.notify_all();
}

void BodyBudget::setWaitingRow(qint64 row)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_waitingRow = row;
    }
    m_changed.notify_all();
}

bool BodyBudget::hasRoom() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Strictly below the limit, so a budget filled exactly, or overrun by the waiting row, has no
    // room.
    return m_used < m_limit;
}

qint64 BodyBudget::used() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_used;
}
