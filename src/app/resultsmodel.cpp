#include "app/resultsmodel.h"

#include "app/apptexts.h"
#include "app/appicons.h"

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.count());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_rows.isValidRow(index.row()))
        return QVariant();
    const ResultRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? row.caption : row.firstStatus();
    if (role == Qt::ToolTipRole) {
        // what the cell shows, where the link was found, and why it failed
        QStringList lines{index.column() == 0 ? row.caption : row.firstStatus()};
        const QString foundOn = m_rows.foundOn(index.row());
        if (!foundOn.isEmpty())
            lines.append(AppTexts::FoundOn + foundOn);
        if (!row.error().isEmpty())
            lines.append(row.error());
        return lines.join(u'\n');
    }
    if (role == Qt::DecorationRole) {
        const int icon = index.column() == 0 ? AppIcons::kRowItem : AppIcons::statusIconIndex(row.outcome);
        return icon < 0 ? QVariant() : QVariant(AppIcons::icon(icon));
    }
    return QVariant();
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? AppTexts::UrlColumn : AppTexts::StatusColumn;
}

void ResultsModel::appendRows(const QStringList &captions, qint64 foundOnRow)
{
    if (captions.isEmpty())
        return;
    const int first = int(m_rows.count());
    beginInsertRows(QModelIndex(), first, first + int(captions.size()) - 1);
    m_rows.append(captions, foundOnRow);
    endInsertRows();
}

void ResultsModel::setError(qint64 row, const QString &message)
{
    if (!m_rows.isValidRow(row))
        return;
    m_rows.setError(row, message);
    emit dataChanged(index(int(row), 0), index(int(row), 1), {Qt::ToolTipRole});
}

void ResultsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ResultsModel::addStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    if (!m_rows.isValidRow(row))
        return;
    m_rows.addStatus(row, status, outcome);
    emit dataChanged(index(int(row), 1), index(int(row), 1));
}

void ResultsModel::clearStatus(qint64 row)
{
    if (!m_rows.isValidRow(row))
        return;
    m_rows.clearStatus(row);
    emit dataChanged(index(int(row), 1), index(int(row), 1));
}
