/*
 * Keeps the rows of the results list in a vector and stores each row's status entries cheaply: the
 * first entry sits inline, later ones go in a list that is allocated only when a second entry
 * arrives, and a count says how many there are. ResultRows checks the row index, then passes
 * status changes to the row and sets or resets its outcome with them.
 */
#include "crawl/resultrows.h"

// The extra-status list is deep-copied, so the two rows never share it.
ResultRow::ResultRow(const ResultRow &other)
    : caption(other.caption), outcome(other.outcome),
      m_firstStatus(other.m_firstStatus),
      m_moreStatus(other.m_moreStatus ? std::make_unique<QStringList>(*other.m_moreStatus) : nullptr),
      m_statusCount(other.m_statusCount)
{
}

ResultRow &ResultRow::operator=(const ResultRow &other)
{
    if (this != &other)
        *this = ResultRow(other);
    return *this;
}

QStringList ResultRow::status() const
{
    if (m_statusCount == 0)
        return {};
    QStringList out{m_firstStatus};
    if (m_moreStatus)
        out += *m_moreStatus;
    return out;
}

void ResultRow::addStatus(const QString &entry)
{
    // With three calls, the first entry is stored inline, the second creates the list, and the
    // third appends to it.
    if (m_statusCount++ == 0)
        m_firstStatus = entry;
    else if (m_moreStatus)
        m_moreStatus->append(entry);
    else
        m_moreStatus = std::make_unique<QStringList>(QStringList{entry});
}

void ResultRow::clearStatus()
{
    m_firstStatus.clear();
    m_moreStatus.reset();
    m_statusCount = 0;
}

void ResultRows::append(const QStringList &captions)
{
    // no exact reserve here: it would defeat the vector's growth and make appends quadratic
    for (const QString &caption : captions)
        m_rows.emplace_back().caption = caption;
}

void ResultRows::addStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    // An out-of-range row is ignored; a valid row's outcome becomes the latest one given.
    if (!isValidRow(row))
        return;
    ResultRow &r = m_rows[size_t(row)];
    r.addStatus(status);
    r.outcome = outcome;
}

void ResultRows::clearStatus(qint64 row)
{
    if (!isValidRow(row))
        return;
    ResultRow &r = m_rows[size_t(row)];
    r.clearStatus();
    r.outcome = RowOutcome::None;
}

QStringList ResultRows::captions() const
{
    QStringList out;
    out.reserve(qsizetype(m_rows.size()));
    for (const ResultRow &r : m_rows)
        out.append(r.caption);
    return out;
}
