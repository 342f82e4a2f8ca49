#pragma once

#include "crawl/rowicons.h"

#include <QString>
#include <QStringList>
#include <vector>

// One row of the results list: the URL, the "html" item icon, the status entries (the Status column
// shows the first) and the status icon.
struct ResultRow
{
    QString caption;
    int itemIcon = RowIcons::kHtml;
    QStringList status;
    int statusIcon = RowIcons::kNone;

    QString firstStatus() const { return status.isEmpty() ? QString() : status.first(); }
};

// The rows of the results list, in list order. Rows are only appended, and only Start empties it.
class ResultRows
{
public:
    qint64 count() const { return qint64(m_rows.size()); }
    const ResultRow &at(qint64 row) const { return m_rows[size_t(row)]; }
    bool isValidRow(qint64 row) const { return row >= 0 && row < count(); }

    void append(const QStringList &captions);
    void clear() { m_rows.clear(); }
    // The fetch: one status entry appended and the status icon set.
    void addStatus(qint64 row, const QString &status, int icon);
    // The re-check: every status entry and the icon removed.
    void clearStatus(qint64 row);
    QStringList captions() const;

private:
    std::vector<ResultRow> m_rows;
};
