#pragma once

#include "crawl/scan/rowkind.h"
#include "crawl/scan/rowoutcome.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

// One row of the results list: the URL, the status entries (the Status column shows the first) and how
// its request ended. The first entry is kept on its own: a row almost always has one entry, and a
// list for it would cost an allocation per row.
struct ResultRow
{
    ResultRow() = default;
    ResultRow(const ResultRow &other);
    ResultRow &operator=(const ResultRow &other);
    ResultRow(ResultRow &&) noexcept = default;
    ResultRow &operator=(ResultRow &&) noexcept = default;

    QString caption;
    RowOutcome outcome = RowOutcome::None; // how its request ended
    RowKind kind = RowKind::Link;
    qint32 foundOnRow = -1;                // the row of the page it was first found on; -1: a start line

    QString firstStatus() const { return m_firstStatus; }
    bool hasStatus() const { return m_statusCount > 0; }
    QStringList status() const;
    void addStatus(const QString &entry);
    void clearStatus();
    // Why the row failed: the text of its error entry without the "[url] " prefix; empty when none.
    QString error() const { return m_extras ? m_extras->error : QString(); }
    void setError(const QString &text);

private:
    struct Extras // what few rows have: second and later status entries, an error text
    {
        QStringList moreStatus;
        QString error;
    };
    QString m_firstStatus;
    std::unique_ptr<Extras> m_extras;
    qint32 m_statusCount = 0;
};

// The rows of the results list, in list order. Rows are only appended, and only Start empties it.
class ResultRows
{
public:
    qint64 count() const { return qint64(m_rows.size()); }
    const ResultRow &at(qint64 row) const { return m_rows[size_t(row)]; }
    bool isValidRow(qint64 row) const { return row >= 0 && row < count(); }

    // New last rows, found on the page of row `foundOnRow` (-1: start lines).
    void append(const QStringList &captions, qint64 foundOnRow = -1, RowKind kind = RowKind::Link);
    void setError(qint64 row, const QString &text);
    // The URL of the page the row was first found on; empty for a start line.
    QString foundOn(qint64 row) const;
    void clear() { m_rows.clear(); }
    // The fetch: one status entry appended and the status icon set.
    void addStatus(qint64 row, const QString &status, RowOutcome outcome);
    // The re-check: every status entry, the icon and the error text removed.
    void clearStatus(qint64 row);
    QStringList captions() const;

private:
    // a deque: a million rows grow without ever being copied to a larger block
    std::deque<ResultRow> m_rows;
};
