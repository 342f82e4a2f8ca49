#pragma once

#include <QAbstractProxyModel>
#include <QStringMatcher>
#include <QTimer>
#include <vector>

class ResultsModel;

// The rows the results list shows, in the order it shows them: the whole list in list order, or the
// rows that pass the filter bar (a verdict and a text), sorted by a column when the user asks. The
// list itself, the walk and the exports keep list order; only this view changes.
//
// Without a filter or a sort it passes everything straight through. Otherwise it keeps the shown
// rows as a vector of list rows; rows appended or changed by a running scan are gathered and
// placed a quarter of a second later, all at once, so a million rows stay fluid.
class ShownRowsModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum class Show { All, Broken, Redirected, Ok };

    explicit ShownRowsModel(ResultsModel &source, QObject *parent = nullptr);

    void setFilterText(const QString &text);
    void setShow(Show show);
    Show show() const { return m_show; }
    // A column < 0 is list order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Places the gathered changes now (the view does it on its own a moment later).
    void placeChangesNow();

    // The list row of a shown row.
    qint64 listRow(int shownRow) const;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

private:
    bool passesThrough() const { return m_sortColumn < 0 && m_show == Show::All && m_text.isEmpty(); }
    bool accepts(qint32 row) const;
    bool lessThan(qint32 a, qint32 b) const;
    int compareRows(qint32 a, qint32 b) const;
    qint64 shownRowOf(qint64 listRow) const;
    // Recomputes the shown rows between a layout's two signals, the selection and current row kept.
    template <typename Compute>
    void relayout(Compute &&compute);
    void filterAll();        // the shown rows from the sorted order (or list order)
    void sortAll();          // the sorted order of every row
    void placeChanges();     // gathered rows into the sorted order, then filterAll
    bool statusMatters() const { return m_show != Show::All || !m_text.isEmpty() || m_sortColumn == 1; }

    void sourceRowsAboutToBeInserted(int first, int last);
    void sourceRowsInserted(int first, int last);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    ResultsModel &m_source;
    QString m_text;
    QStringMatcher m_matcher;
    Show m_show = Show::All;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;

    std::vector<qint32> m_sorted;  // every placed list row in sort order (only while sorted)
    std::vector<qint32> m_shown;   // shown row -> list row (unless passing through)
    std::vector<qint32> m_shownAt; // list row -> shown row, -1 when hidden (unless passing through)
    qint64 m_placed = 0;           // list rows placed so far; later ones wait for the timer
    std::vector<qint32> m_changed; // placed rows whose status changed since
    QTimer m_placeTimer;
};
