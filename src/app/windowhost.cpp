/*
 * Passes each scan callback to the results model or to the window's two status labels: rows,
 * errors and statuses go to the model, the row count to the first label and the page being loaded
 * to the second. The progress object is optional and told only of the URL limit; the end of a run
 * clears the second label before calling the stored callback.
 */
#include "app/windowhost.h"

#include "app/apptexts.h"
#include "app/resultsmodel.h"
#include "app/scanprogress.h"

#include <QLabel>

WindowHost::WindowHost(ResultsModel &model, QLabel &panel0, QLabel &panel1, std::function<void()> endOfRun,
                       ScanProgress *progress)
    : m_model(model), m_panel0(panel0), m_panel1(panel1), m_endOfRun(std::move(endOfRun)), m_progress(progress)
{
}

void WindowHost::appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind)
{
    m_model.appendRows(captions, foundOnRow, kind);
}

void WindowHost::rowError(qint64 row, const QString &message)
{
    m_model.setError(row, message);
}

void WindowHost::addRowStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    m_model.addStatus(row, status, outcome);
}

void WindowHost::showRowCount(qint64 count)
{
    m_panel0.setText(AppTexts::TotalUrls + QString::number(count));
}

void WindowHost::showLoading(const QString &url)
{
    m_panel1.setText(AppTexts::Loading + url);
}

void WindowHost::maxUrlsReached(qint64 maxUrls)
{
    if (m_progress)
        m_progress->maxUrlsReached(maxUrls);
}

void WindowHost::endOfRun()
{
    m_panel1.clear();
    m_endOfRun();
}
