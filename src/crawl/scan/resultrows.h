#pragma once

#include "crawl/scan/captionstore.h"
#include "crawl/scan/rowkind.h"
#include "crawl/scan/rowoutcome.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

class ResultRows;

// One row of the results list as read from it: the URL, the status entries (the Status column shows
// the first) and how its request ended. It reads the list, so it is valid while the list is.
class ResultRow
{
public:
    ResultRow(const ResultRows &rows, qint64 row) : m_rows(&rows), m_row(row) {}

    QString caption() const;
    RowOutcome outcome() const; // how its request ended
    RowKind kind() const;
    qint32 foundOnRow() const;  // the row of the page it was first found on; -1: a start line
    QString firstStatus() const;
    bool hasStatus() const;
    QStringList status() const;
    // Why the row failed: the text of its error entry without the "[url] " prefix; empty when none.
    QString error() const;

private:
    const ResultRows *m_rows;
    qint64 m_row;
};

// The rows of the results list, in list order. Rows are only appended, and only Start empties it.
// A row costs 16 bytes here beside its URL: a status line is held once for all rows that have it,
// and what few rows have (more status entries, an error text) is kept apart.
class ResultRows
{
public:
    ResultRows();
    // Rows whose captions someone else appends to `captions` before announcing them by appendLent.
    explicit ResultRows(CaptionStore &captions);
    ResultRows(const ResultRows &) = delete;
    ResultRows &operator=(const ResultRows &) = delete;

    qint64 count() const { return qint64(m_rows.size()); }
    ResultRow at(qint64 row) const { return ResultRow(*this, row); }
    bool isValidRow(qint64 row) const { return row >= 0 && row < count(); }
    QString caption(qint64 row) const { return m_captions->text(row); }
    QByteArrayView captionUtf8(qint64 row) const { return m_captions->utf8(row); }

    // New last rows, found on the page of row `foundOnRow` (-1: start lines).
    void append(const QStringList &captions, qint64 foundOnRow = -1, RowKind kind = RowKind::Link);
    // The same for rows whose captions were appended to the lent caption list already.
    void appendLent(qint64 count, qint64 foundOnRow, RowKind kind);
    void setError(qint64 row, const QString &text);
    // The URL of the page the row was first found on; empty for a start line.
    QString foundOn(qint64 row) const;
    void clear();
    // The fetch: one status entry appended and the status icon set.
    void addStatus(qint64 row, const QString &status, RowOutcome outcome);
    // The re-check: every status entry, the icon and the error text removed.
    void clearStatus(qint64 row);
    QStringList captions() const;

private:
    friend class ResultRow;
    struct Stored
    {
        qint32 foundOnRow = -1;
        quint32 status = 0; // the first status entry: its place in m_statusTexts; 0: none
        quint32 extras = 0; // its place in m_extras + 1; 0: none
        RowOutcome outcome = RowOutcome::None;
        RowKind kind = RowKind::Link;
    };
    struct Extras // what few rows have: second and later status entries, an error text
    {
        QStringList moreStatus;
        QString error;
    };
    Extras &extrasOf(Stored &row);
    const Extras *extrasOf(const Stored &row) const { return row.extras ? &m_extras[row.extras - 1] : nullptr; }
    quint32 statusIndex(const QString &status);

    std::unique_ptr<CaptionStore> m_ownCaptions;
    CaptionStore *m_captions;
    // a deque: a million rows grow without ever being copied to a larger block
    std::deque<Stored> m_rows;
    std::vector<QString> m_statusTexts{QString()};
    QHash<QString, quint32> m_statusIndexes;
    std::deque<Extras> m_extras;
};
