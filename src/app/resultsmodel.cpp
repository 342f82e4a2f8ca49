/*
 * Shows the list rows as a flat three-column table and keeps the verdict counts in step with every
 * row change. Each change to an existing row goes through changeRow. changeRow takes the row's old
 * verdict out of the counts, applies the change, adds the new verdict, and then signals the row's
 * URL and Status cells. Appends go through one begin/end insert and clear goes through a model
 * reset, so attached views see consistent row numbers.
 */
#include "app/resultsmodel.h"

#include "app/apptexts.h"
#include "app/appicons.h"

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children in a flat table, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_rows.count());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ResultsModel::statusText(const ResultRow &row)
{
    const QString status = row.firstStatus();
    // A row that has a status keeps showing it even after an error. Only a row with no status but
    // with an error shows the error's short reason, and a row with neither shows an empty cell.
    if (status.isEmpty() && !row.error().isEmpty())
        return RowVerdicts::shortReason(row.error());
    return status;
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    // Indexes outside the list give an empty value instead of reading past the rows.
    if (!index.isValid() || !m_rows.isValidRow(index.row()))
        return QVariant();
    const ResultRow &row = m_rows.at(index.row());
    const auto text = [&] {
        switch (index.column()) {
        case UrlColumn:
            return row.caption();
        case StatusColumn:
            return statusText(row);
        // Any other column, in practice FoundOnColumn, shows the page the row was found on.
        default:
            return m_rows.foundOn(index.row());
        }
    };
    if (role == Qt::DisplayRole)
        return text();
    if (role == Qt::ToolTipRole) {
        // what the cell shows, where the link was found, and why it failed
        QStringList lines{text()};
        const QString foundOn = m_rows.foundOn(index.row());
        // The Found On line is skipped in the Found On column, which already shows that page. For
        // example, a URL cell's tooltip has the caption, then "Found on" with the page, then the
        // error.
        if (!foundOn.isEmpty() && index.column() != FoundOnColumn)
            lines.append(AppTexts::FoundOn + foundOn);
        if (!row.error().isEmpty())
            lines.append(row.error());
        return lines.join(u'\n');
    }
    if (role == Qt::DecorationRole && index.column() != FoundOnColumn) {
        // The URL column always uses the row-item icon. The Status column asks for the verdict's
        // icon, and a negative index means no decoration.
        const int icon = index.column() == UrlColumn ? AppIcons::kRowItem : AppIcons::statusIconIndex(RowVerdicts::of(row));
        return icon < 0 ? QVariant() : QVariant(AppIcons::icon(icon));
    }
    return QVariant();
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text is given, so rows have no header labels.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case UrlColumn:
        return AppTexts::UrlColumn;
    case StatusColumn:
        return AppTexts::StatusColumn;
    default:
        return AppTexts::FoundOnColumn;
    }
}

void ResultsModel::count(RowVerdict verdict, int sign)
{
    // sign is -1 to remove a verdict and +1 to add one. Unchecked rows touch no count, and Other
    // rows add only to checked. So checked can exceed ok + redirected + broken.
    switch (verdict) {
    case RowVerdict::Unchecked:
        return;
    case RowVerdict::Ok:
        m_counts.ok += sign;
        break;
    case RowVerdict::Redirected:
        m_counts.redirected += sign;
        break;
    case RowVerdict::Broken:
        m_counts.broken += sign;
        break;
    case RowVerdict::Other:
        break;
    }
    m_counts.checked += sign;
}

template <typename Change>
void ResultsModel::changeRow(qint64 row, Change &&change)
{
    if (!m_rows.isValidRow(row))
        return;
    // For example, a row going from Ok to Broken moves one from ok to broken and leaves checked
    // unchanged; a row going from Unchecked to Ok adds one to both ok and checked.
    count(RowVerdicts::of(m_rows.at(row)), -1);
    change();
    count(RowVerdicts::of(m_rows.at(row)), +1);
    // Only the URL through Status cells of this row are signalled; the Found On cell is not
    // included.
    emit dataChanged(index(int(row), UrlColumn), index(int(row), StatusColumn));
}

void ResultsModel::appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind)
{
    // An empty batch returns before beginInsertRows, which needs a range whose last row is not
    // before its first.
    if (captions.isEmpty())
        return;
    const int first = int(m_rows.count());
    // For example, with 10 rows and 3 captions, rows 10 to 12 are announced.
    beginInsertRows(QModelIndex(), first, first + int(captions.size()) - 1);
    m_rows.append(captions, foundOnRow, kind);
    // total is set before endInsertRows, so anything reacting to the insert already reads the new
    // total.
    m_counts.total = m_rows.count();
    endInsertRows();
}

void ResultsModel::setError(qint64 row, const QString &message)
{
    changeRow(row, [&] { m_rows.setError(row, message); });
}

void ResultsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // The counts are zeroed inside the reset, so views and counts both see an empty list when it
    // ends.
    m_counts = RowCounts();
    endResetModel();
}

void ResultsModel::addStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    changeRow(row, [&] { m_rows.addStatus(row, status, outcome); });
}

void ResultsModel::clearStatus(qint64 row)
{
    changeRow(row, [&] { m_rows.clearStatus(row); });
}
