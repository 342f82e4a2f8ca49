#pragma once

#include "crawl/scan/resultrows.h"

#include <QAbstractTableModel>

// The results list as a model: column 0 the URL with the "html" icon, column 1 the first status entry
// with the status icon. Appends are batched into one insert.
class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ResultRows &rows() const { return m_rows; }
    void appendRows(const QStringList &captions, qint64 foundOnRow = -1);
    void setError(qint64 row, const QString &message);
    void clear();
    void addStatus(qint64 row, const QString &status, RowOutcome outcome);
    void clearStatus(qint64 row);

private:
    ResultRows m_rows;
};
