#include "crawl/resultrows.h"

void ResultRows::append(const QStringList &captions)
{
    // no exact reserve here: it would defeat the vector's growth and make appends quadratic
    for (const QString &caption : captions)
        m_rows.push_back(ResultRow{caption, RowIcons::kHtml, {}, RowIcons::kNone});
}

void ResultRows::addStatus(qint64 row, const QString &status, int icon)
{
    if (!isValidRow(row))
        return;
    ResultRow &r = m_rows[size_t(row)];
    r.status.append(status);
    r.statusIcon = icon;
}

void ResultRows::clearStatus(qint64 row)
{
    if (!isValidRow(row))
        return;
    ResultRow &r = m_rows[size_t(row)];
    r.status.clear();
    r.statusIcon = RowIcons::kNone;
}

QStringList ResultRows::captions() const
{
    QStringList out;
    out.reserve(qsizetype(m_rows.size()));
    for (const ResultRow &r : m_rows)
        out.append(r.caption);
    return out;
}
