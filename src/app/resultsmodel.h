#pragma once

#include "crawl/scan/resultrows.h"
#include "crawl/scan/rowverdict.h"

#include <QAbstractTableModel>

// How many rows the list holds, and how many of them tell what.
struct RowCounts
{
    qint64 total = 0;
    qint64 checked = 0; // every row but the unchecked ones
    qint64 ok = 0;
    qint64 redirected = 0;
    qint64 broken = 0;
};

// The results list as a model, in list order: column 0 the URL with the "html" icon, column 1 the
// first status entry (or, for a request that failed without one, its short reason) with the
// verdict's icon, column 2 the page the URL was found on. Appends are batched into one insert; the
// counts follow every change, so reading them costs nothing.
class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { UrlColumn, StatusColumn, FoundOnColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ResultRows &rows() const { return m_rows; }
    const RowCounts &counts() const { return m_counts; }
    // What the Status cell of a row shows.
    static QString statusText(const ResultRow &row);

    void appendRows(const QStringList &captions, qint64 foundOnRow = -1, RowKind kind = RowKind::Link);
    void setError(qint64 row, const QString &message);
    void clear();
    void addStatus(qint64 row, const QString &status, RowOutcome outcome);
    void clearStatus(qint64 row);

private:
    template <typename Change>
    void changeRow(qint64 row, Change &&change);
    void count(RowVerdict verdict, int sign);

    ResultRows m_rows;
    RowCounts m_counts;
};
