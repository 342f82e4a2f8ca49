#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QModelIndex;
class QTreeView;
class ResultsModel;
class ShownRowsModel;

// The results list's context commands on the selected rows, taken in list order.
class RowCommands
{
public:
    RowCommands(ResultsModel &model, ShownRowsModel &shown, QTreeView &view, std::function<void(const QUrl &)> openUrl);

    void copyUrls() const;        // the rows' URLs, one a line
    void copyFoundOnUrls() const; // the pages the rows were first found on (start lines have none)
    void openFirstUrl() const;    // the first selected row's URL, with the desktop's handler
    void openRow(const QModelIndex &shown) const; // a row of the view (Enter, double-click), the same way

private:
    QList<qint64> selectedRows() const;
    void open(qint64 row) const;

    ResultsModel &m_model;
    ShownRowsModel &m_shown;
    QTreeView &m_view;
    std::function<void(const QUrl &)> m_openUrl;
};
