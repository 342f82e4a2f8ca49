/*
 * Presents a ResultsModel filtered by verdict and by a case-insensitive text, optionally sorted on
 * one column. m_sorted holds source rows in sort order, m_shown the accepted ones in display
 * order, and m_shownAt maps each source row back to its shown row or -1. m_placed counts source
 * rows already placed, and m_changed queues placed rows whose data changed. When sorted, or when
 * older rows wait, new and changed rows are merged in by a 250 ms timer. Filter, show and sort
 * changes go through relayout, which keeps persistent indexes on the same source row. When
 * passesThrough() holds, rows map one to one and signals are forwarded.
 */
#include "app/shownrowsmodel.h"

#include "app/resultsmodel.h"

#include <algorithm>

ShownRowsModel::ShownRowsModel(ResultsModel &source, QObject *parent) : QAbstractProxyModel(parent), m_source(source)
{
    QAbstractProxyModel::setSourceModel(&source);
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(250);
    connect(&m_placeTimer, &QTimer::timeout, this, &ShownRowsModel::placeChangesNow);
    // Insert and data signals are handled here rather than by QAbstractProxyModel, because the
    // mapping must change between the about-to and done signals.
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { sourceRowsAboutToBeInserted(first, last); });
    connect(&source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { sourceRowsInserted(first, last); });
    connect(&source, &QAbstractItemModel::dataChanged, this, &ShownRowsModel::sourceDataChanged);
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // All mappings are dropped between begin and end of the reset, so views never see stale rows.
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        m_sorted.clear();
        m_shown.clear();
        m_shownAt.clear();
        m_changed.clear();
        m_placed = 0;
        endResetModel();
    });
    connect(&source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

qint64 ShownRowsModel::listRow(int shownRow) const
{
    if (shownRow < 0 || shownRow >= rowCount())
        return -1;
    // m_shown is indexed by shown row; the range check above keeps it in bounds.
    return passesThrough() ? shownRow : m_shown[size_t(shownRow)];
}

qint64 ShownRowsModel::shownRowOf(qint64 listRow) const
{
    if (passesThrough())
        return listRow < m_source.rowCount() ? listRow : -1;
    // Source rows past m_shownAt, not yet placed, read as hidden (-1).
    return listRow >= 0 && listRow < qint64(m_shownAt.size()) ? m_shownAt[size_t(listRow)] : -1;
}

QModelIndex ShownRowsModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // Indexes from another model are refused, since their row numbers would not mean shown rows.
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return QModelIndex();
    const qint64 row = listRow(proxyIndex.row());
    return row < 0 ? QModelIndex() : m_source.index(int(row), proxyIndex.column());
}

QModelIndex ShownRowsModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const qint64 row = shownRowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(int(row), sourceIndex.column());
}

QModelIndex ShownRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ShownRowsModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ShownRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return passesThrough() ? m_source.rowCount() : int(m_shown.size());
}

int ShownRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source.columnCount();
}

bool ShownRowsModel::accepts(qint32 row) const
{
    const ResultRow &r = m_source.rows().at(row);
    // The verdict filter runs first and the text filter second; a row must pass both.
    switch (m_show) {
    case Show::All:
        break;
    case Show::Broken:
        if (RowVerdicts::of(r) != RowVerdict::Broken)
            return false;
        break;
    case Show::Redirected:
        if (RowVerdicts::of(r) != RowVerdict::Redirected)
            return false;
        break;
    case Show::Ok:
        if (RowVerdicts::of(r) != RowVerdict::Ok)
            return false;
        break;
    }
    if (m_text.isEmpty())
        return true;
    // the URL, the status and the reason
    return m_matcher.indexIn(QStringView(r.caption())) >= 0 || m_matcher.indexIn(ResultsModel::statusText(r)) >= 0
           || m_matcher.indexIn(r.error()) >= 0;
}

int ShownRowsModel::compareRows(qint32 a, qint32 b) const
{
    const ResultRows &rows = m_source.rows();
    switch (m_sortColumn) {
    case ResultsModel::StatusColumn:
        return ResultsModel::statusText(rows.at(a)).compare(ResultsModel::statusText(rows.at(b)));
    case ResultsModel::FoundOnColumn: {
        const qint32 pageA = rows.at(a).foundOnRow();
        const qint32 pageB = rows.at(b).foundOnRow();
        if (pageA == pageB)
            return 0;
        // Rows with no page, those from start lines, come before any found-on page and compare
        // equal among themselves.
        if (pageA < 0 || pageB < 0)
            return pageA < 0 ? -1 : 1; // start lines first
        // UTF-8 bytes compare in the order of their characters
        return rows.captionUtf8(pageA).compare(rows.captionUtf8(pageB));
    }
    default:
        // Every other column sorts by the row's own caption bytes.
        return rows.captionUtf8(a).compare(rows.captionUtf8(b));
    }
}

bool ShownRowsModel::lessThan(qint32 a, qint32 b) const
{
    const int c = compareRows(a, b);
    if (c != 0)
        return m_order == Qt::AscendingOrder ? c < 0 : c > 0;
    // Ties break by list row even when descending, so the order is strict and total as std::sort
    // and std::merge need.
    return a < b; // equal keys stay in list order
}

template <typename Compute>
void ShownRowsModel::relayout(Compute &&compute)
{
    // Each persistent index's source row is recorded before compute. Afterwards it moves to that
    // row's new shown row, or becomes invalid if the row is filtered out. If shown row 3 was
    // source row 17 and sorting puts 17 first, a selection on row 3 moves to row 0.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> listRows;
    listRows.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        listRows.push_back(listRow(index.row()));
    compute();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const qint64 shown = shownRowOf(listRows[size_t(i)]);
        after.append(shown < 0 ? QModelIndex() : createIndex(int(shown), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ShownRowsModel::sortAll()
{
    const qint32 count = qint32(m_source.rowCount());
    // Starts from list order 0..count-1 and sorts it fully with lessThan.
    m_sorted.resize(size_t(count));
    for (qint32 row = 0; row < count; ++row)
        m_sorted[size_t(row)] = row;
    std::sort(m_sorted.begin(), m_sorted.end(), [this](qint32 a, qint32 b) { return lessThan(a, b); });
}

void ShownRowsModel::filterAll()
{
    const qint32 count = qint32(m_source.rowCount());
    // Every source row is now placed, so pending changes are dropped with the rebuild.
    m_placed = count;
    m_changed.clear();
    m_shown.clear();
    m_shownAt.clear();
    if (passesThrough()) {
        // In pass-through mode none of the mappings are used, so they are left empty.
        m_sorted.clear();
        return;
    }
    // Every source row starts hidden; take records the accepted ones in both directions.
    m_shownAt.assign(size_t(count), -1);
    const auto take = [this](qint32 row) {
        if (accepts(row)) {
            m_shownAt[size_t(row)] = qint32(m_shown.size());
            m_shown.push_back(row);
        }
    };
    if (m_sortColumn >= 0) {
        for (const qint32 row : m_sorted)
            take(row);
    } else {
        for (qint32 row = 0; row < count; ++row)
            take(row);
    }
}

void ShownRowsModel::placeChanges()
{
    if (m_sortColumn >= 0) {
        // the changed rows leave their places, then they and the new rows are merged back in
        const qint32 count = qint32(m_source.rowCount());
        // m_changed may name a row more than once; the moving flags take each one once.
        std::vector<char> moving(size_t(count), 0);
        std::vector<qint32> fresh;
        for (const qint32 row : m_changed) {
            // Rows at or past m_placed are not in m_sorted yet; the loop below adds them as fresh.
            if (row < m_placed && !moving[size_t(row)]) {
                moving[size_t(row)] = 1;
                fresh.push_back(row);
            }
        }
        for (qint32 row = qint32(m_placed); row < count; ++row)
            fresh.push_back(row);
        std::sort(fresh.begin(), fresh.end(), [this](qint32 a, qint32 b) { return lessThan(a, b); });
        std::vector<qint32> staying;
        staying.reserve(size_t(count));
        for (const qint32 row : m_sorted) {
            if (!moving[size_t(row)])
                staying.push_back(row);
        }
        m_sorted.clear();
        m_sorted.reserve(size_t(count));
        // Both runs are ordered by the same lessThan, so merging gives the full order without
        // re-sorting staying rows. For m_sorted [2,0,1] with row 0 changed and row 3 new, staying
        // [2,1] merges with the sorted fresh [0,3].
        std::merge(staying.begin(), staying.end(), fresh.begin(), fresh.end(), std::back_inserter(m_sorted),
                   [this](qint32 a, qint32 b) { return lessThan(a, b); });
    }
    // Unsorted, list order needs no merging, so only the filter is rebuilt.
    filterAll();
}

void ShownRowsModel::placeChangesNow()
{
    m_placeTimer.stop();
    // Returns when nothing waits, so a timer tick with no pending rows sends no layout signals.
    if (passesThrough() || (m_changed.empty() && m_placed == m_source.rowCount()))
        return;
    relayout([this] { placeChanges(); });
}

void ShownRowsModel::setFilterText(const QString &text)
{
    if (text == m_text)
        return;
    relayout([&] {
        m_text = text;
        // An empty text makes accepts skip matching, so only the verdict filter applies.
        m_matcher = QStringMatcher(text, Qt::CaseInsensitive);
        // placeChanges, not filterAll alone, so rows waiting for the timer are merged into the
        // sort first.
        placeChanges();
    });
}

void ShownRowsModel::setShow(Show show)
{
    if (show == m_show)
        return;
    relayout([&] {
        m_show = show;
        placeChanges();
    });
}

void ShownRowsModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column, such as -1 from a view, means list order.
    if (column >= columnCount())
        column = -1;
    // With no sort column the order makes no difference, so -1 to -1 never relayouts.
    if (column == m_sortColumn && (column < 0 || order == m_order))
        return;
    relayout([&] {
        m_sortColumn = column;
        m_order = order;
        if (column >= 0)
            sortAll();
        filterAll();
    });
}

void ShownRowsModel::sourceRowsAboutToBeInserted(int first, int last)
{
    // Only pass-through rows map one to one, so only then can the insertion be forwarded as is.
    if (passesThrough())
        beginInsertRows(QModelIndex(), first, last);
}

void ShownRowsModel::sourceRowsInserted(int first, int last)
{
    if (passesThrough()) {
        m_placed = last + 1;
        endInsertRows();
        return;
    }
    // New rows start hidden until they are placed.
    m_shownAt.resize(size_t(last) + 1, -1);
    // Sorted rows need a merge, and unsorted rows cannot be appended while older rows wait
    // unplaced; both wait for placeChanges.
    if (m_sortColumn >= 0 || m_placed != first) {
        m_placeTimer.start(); // merged into the sorted order a moment later, with the rows after them
        return;
    }
    // in list order, the new rows that pass go after the last shown one
    std::vector<qint32> passing;
    for (qint32 row = first; row <= last; ++row) {
        if (accepts(row))
            passing.push_back(row);
    }
    // The new rows count as placed even when none passes.
    m_placed = last + 1;
    if (passing.empty())
        return;
    // Appending keeps list order: with 5 shown rows, rows 10 and 12 of a new 10..12 passing become
    // shown rows 5 and 6.
    const int at = int(m_shown.size());
    beginInsertRows(QModelIndex(), at, at + int(passing.size()) - 1);
    for (const qint32 row : passing) {
        m_shownAt[size_t(row)] = qint32(m_shown.size());
        m_shown.push_back(row);
    }
    endInsertRows();
}

void ShownRowsModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (passesThrough()) {
        // index() here is this model's, valid because rows map one to one.
        emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const qint64 shown = shownRowOf(row);
        if (shown >= 0)
            emit dataChanged(index(int(shown), topLeft.column()), index(int(shown), bottomRight.column()), roles);
        // Only placed rows are queued; unplaced ones are filtered and sorted when they are placed
        // anyway.
        if (statusMatters() && row < m_placed) {
            m_changed.push_back(row);
            // The timer is not restarted while running, so steady changes are placed at least
            // every 250 ms.
            if (!m_placeTimer.isActive())
                m_placeTimer.start();
        }
    }
}
