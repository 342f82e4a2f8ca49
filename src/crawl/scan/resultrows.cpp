/*
 * ResultRow reads its row's record straight from the list's private storage and does no bounds
 * check of its own, so its row index must be valid. ResultRows keeps each row as a compact record
 * in a deque. Each distinct first status line is interned once in a text table whose slot 0 stands
 * for no status. The rarer later statuses and error texts go into a separate deque, reached by a
 * one-based index.
 */
#include "crawl/scan/resultrows.h"

QString ResultRow::caption() const
{
    return m_rows->caption(m_row);
}

RowOutcome ResultRow::outcome() const
{
    return m_rows->m_rows[size_t(m_row)].outcome;
}

RowKind ResultRow::kind() const
{
    return m_rows->m_rows[size_t(m_row)].kind;
}

qint32 ResultRow::foundOnRow() const
{
    return m_rows->m_rows[size_t(m_row)].foundOnRow;
}

QString ResultRow::firstStatus() const
{
    // Slot 0 of the text table is empty, so a row with no status gives an empty string here.
    return m_rows->m_statusTexts[m_rows->m_rows[size_t(m_row)].status];
}

bool ResultRow::hasStatus() const
{
    return m_rows->m_rows[size_t(m_row)].status != 0;
}

QStringList ResultRow::status() const
{
    const ResultRows::Stored &row = m_rows->m_rows[size_t(m_row)];
    if (row.status == 0)
        return {};
    QStringList out{m_rows->m_statusTexts[row.status]};
    if (const ResultRows::Extras *extras = m_rows->extrasOf(row))
        out += extras->moreStatus;
    return out;
}

QString ResultRow::error() const
{
    const ResultRows::Extras *extras = m_rows->extrasOf(m_rows->m_rows[size_t(m_row)]);
    return extras ? extras->error : QString();
}

// m_ownCaptions is declared before m_captions, so the pointer is taken from a store that is
// already built.
ResultRows::ResultRows() : m_ownCaptions(std::make_unique<CaptionStore>()), m_captions(m_ownCaptions.get()) {}

ResultRows::ResultRows(CaptionStore &captions) : m_captions(&captions) {}

ResultRows::Extras &ResultRows::extrasOf(Stored &row)
{
    // An extras slot is made on first need: the first row that needs one gets m_extras[0] and
    // stores 1. The deque keeps references to earlier slots valid as it grows.
    if (row.extras == 0) {
        m_extras.emplace_back();
        row.extras = quint32(m_extras.size());
    }
    return m_extras[row.extras - 1];
}

quint32 ResultRows::statusIndex(const QString &status)
{
    const auto found = m_statusIndexes.constFind(status);
    if (found != m_statusIndexes.cend())
        return *found;
    m_statusTexts.push_back(status);
    const auto index = quint32(m_statusTexts.size() - 1);
    m_statusIndexes.insert(status, index);
    return index;
}

void ResultRows::append(const QStringList &captions, qint64 foundOnRow, RowKind kind)
{
    for (const QString &caption : captions)
        m_captions->append(caption);
    appendLent(captions.size(), foundOnRow, kind);
}

void ResultRows::appendLent(qint64 count, qint64 foundOnRow, RowKind kind)
{
    for (qint64 i = 0; i < count; ++i)
        m_rows.push_back(Stored{qint32(foundOnRow), 0, 0, RowOutcome::None, kind});
}

void ResultRows::setError(qint64 row, const QString &text)
{
    if (isValidRow(row))
        extrasOf(m_rows[size_t(row)]).error = text;
}

QString ResultRows::foundOn(qint64 row) const
{
    if (!isValidRow(row) || !isValidRow(m_rows[size_t(row)].foundOnRow))
        return QString();
    return caption(m_rows[size_t(row)].foundOnRow);
}

void ResultRows::clear()
{
    m_rows.clear();
    m_extras.clear();
    // Slot 0 stays, so an index of 0 still means no status, and the next new status line is
    // interned at 1 again.
    m_statusTexts.resize(1);
    m_statusIndexes.clear();
    // A lent caption store belongs to whoever lent it, and it is not emptied here.
    if (m_ownCaptions)
        m_ownCaptions->clear();
}

void ResultRows::addStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    if (!isValidRow(row))
        return;
    Stored &r = m_rows[size_t(row)];
    // Only the first status is interned. Later ones go to the row's extras as plain text, and each
    // call's outcome replaces the one before.
    if (r.status == 0)
        r.status = statusIndex(status);
    else
        extrasOf(r).moreStatus.append(status);
    r.outcome = outcome;
}

void ResultRows::clearStatus(qint64 row)
{
    if (!isValidRow(row))
        return;
    Stored &r = m_rows[size_t(row)];
    // the error text goes with the status entries; the row's place for them is kept for its next ones
    if (r.extras)
        m_extras[r.extras - 1] = Extras();
    r.status = 0;
    r.outcome = RowOutcome::None;
}

QStringList ResultRows::captions() const
{
    return m_captions->texts();
}
