#pragma once

#include <QList>
#include <QUrl>
#include <functional>

class QTreeView;
class ResultsModel;

// The results list's context commands on the selected rows, taken in list order.
class RowCommands
{
public:
    RowCommands(ResultsModel &model, QTreeView &view, std::function<void(const QUrl &)> openUrl);

    void copyUrls() const;        // the rows' URLs, one a line
    void copyFoundOnUrls() const; // the pages the rows were first found on (start lines have none)
    void openFirstUrl() const;    // the first selected row's URL, with the desktop's handler

private:
    QList<int> selectedRows() const;

    ResultsModel &m_model;
    QTreeView &m_view;
    std::function<void(const QUrl &)> m_openUrl;
};
