#include "crawl/scan/resultrows.h"

ResultRow::ResultRow(const ResultRow &other)
    : caption(other.caption), outcome(other.outcome), foundOnRow(other.foundOnRow),
      m_firstStatus(other.m_firstStatus),
      m_extras(other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr),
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
    if (m_extras)
        out += m_extras->moreStatus;
    return out;
}

void ResultRow::addStatus(const QString &entry)
{
    if (m_statusCount++ == 0)
        m_firstStatus = entry;
    else {
        if (!m_extras)
            m_extras = std::make_unique<Extras>();
        m_extras->moreStatus.append(entry);
    }
}

void ResultRow::setError(const QString &text)
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    m_extras->error = text;
}

void ResultRow::clearStatus()
{
    m_firstStatus.clear();
    m_extras.reset();
    m_statusCount = 0;
}

void ResultRows::append(const QStringList &captions, qint64 foundOnRow, RowKind kind)
{
    for (const QString &caption : captions) {
        ResultRow &row = m_rows.emplace_back();
        row.caption = caption;
        row.foundOnRow = qint32(foundOnRow);
        row.kind = kind;
    }
}

void ResultRows::setError(qint64 row, const QString &text)
{
    if (isValidRow(row))
        m_rows[size_t(row)].setError(text);
}

QString ResultRows::foundOn(qint64 row) const
{
    if (!isValidRow(row) || !isValidRow(m_rows[size_t(row)].foundOnRow))
        return QString();
    return m_rows[size_t(m_rows[size_t(row)].foundOnRow)].caption;
}

void ResultRows::addStatus(qint64 row, const QString &status, RowOutcome outcome)
{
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
    r.clearStatus(); // the error text goes with the status entries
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
