#include "app/rowcommands.h"

#include "app/resultsmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace {
void copyLines(const QString &text)
{
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
} // namespace

RowCommands::RowCommands(ResultsModel &model, QTreeView &view, std::function<void(const QUrl &)> openUrl)
    : m_model(model), m_view(view), m_openUrl(std::move(openUrl))
{
}

QList<int> RowCommands::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view.selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowCommands::copyUrls() const
{
    QString text;
    for (int row : selectedRows())
        text += m_model.rows().at(row).caption + QStringLiteral("\r\n");
    copyLines(text);
}

void RowCommands::copyFoundOnUrls() const
{
    QString text;
    for (int row : selectedRows()) {
        const QString page = m_model.rows().foundOn(row);
        if (!page.isEmpty())
            text += page + QStringLiteral("\r\n");
    }
    copyLines(text);
}

void RowCommands::openFirstUrl() const
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        m_openUrl(QUrl(m_model.rows().at(rows.first()).caption, QUrl::TolerantMode));
}
