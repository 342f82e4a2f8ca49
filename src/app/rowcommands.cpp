/*
 * Turns the view's selection into list rows and acts on them. It can copy the rows' URLs or
 * found-on pages to the clipboard, or open one URL through the callback given at construction.
 * Selected view rows are mapped through the shown-rows model and sorted, so the output follows
 * list order whatever the view's sorting or filtering.
 */
#include "app/rowcommands.h"

#include "app/resultsmodel.h"
#include "app/shownrowsmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace {
void copyLines(const QString &text)
{
    // An empty result, such as nothing selected or no row with a found-on page, leaves the
    // clipboard unchanged.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
} // namespace

RowCommands::RowCommands(ResultsModel &model, ShownRowsModel &shown, QTreeView &view,
                         std::function<void(const QUrl &)> openUrl)
    : m_model(model), m_shown(shown), m_view(view), m_openUrl(std::move(openUrl))
{
}

QList<qint64> RowCommands::selectedRows() const
{
    QList<qint64> rows;
    for (const QModelIndex &index : m_view.selectionModel()->selectedRows())
        rows.append(m_shown.listRow(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowCommands::copyUrls() const
{
    QString text;
    for (const qint64 row : selectedRows())
        text += m_model.rows().at(row).caption() + QStringLiteral("\r\n");
    copyLines(text);
}

void RowCommands::copyFoundOnUrls() const
{
    QString text;
    for (const qint64 row : selectedRows()) {
        const QString page = m_model.rows().foundOn(row);
        if (!page.isEmpty())
            text += page + QStringLiteral("\r\n");
    }
    copyLines(text);
}

void RowCommands::openFirstUrl() const
{
    const QList<qint64> rows = selectedRows();
    if (!rows.isEmpty())
        open(rows.first());
}

void RowCommands::openRow(const QModelIndex &shown) const
{
    open(m_shown.listRow(shown.row()));
}

void RowCommands::open(qint64 row) const
{
    // Rows outside the list are ignored. TolerantMode lets a caption with small mistakes still
    // become a URL.
    if (m_model.rows().isValidRow(row))
        m_openUrl(QUrl(m_model.rows().at(row).caption(), QUrl::TolerantMode));
}
