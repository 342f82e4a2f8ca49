/*
 * Keeps a status label in step with a ResultsModel's running counts and the scan clock. Two timers
 * call refresh: a one-second tick while a scan runs, so the elapsed time moves, and a 100 ms
 * single shot that model changes start, so a burst of changes costs one redraw. scanStarted,
 * maxUrlsReached and scanEnded set the clock, the frozen time and the Max URLs note that refresh
 * reads.
 */
#include "app/scanprogress.h"

#include "app/apptexts.h"
#include "app/resultsmodel.h"

#include <QLabel>

ScanProgress::ScanProgress(ResultsModel &model, QLabel &label, QObject *parent)
    : QObject(parent), m_model(model), m_label(label)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &ScanProgress::refresh);
    m_follow.setSingleShot(true);
    m_follow.setInterval(100);
    connect(&m_follow, &QTimer::timeout, this, &ScanProgress::refresh);
    // The follow timer is started only when idle, never restarted, so a steady stream of changes
    // still refreshes every 100 ms instead of being pushed back.
    const auto follow = [this] {
        if (!m_follow.isActive())
            m_follow.start();
    };
    connect(&model, &QAbstractItemModel::dataChanged, this, follow);
    connect(&model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(&model, &QAbstractItemModel::modelReset, this, follow);
}

void ScanProgress::scanStarted()
{
    m_maxUrls = 0;
    m_elapsedMs = 0;
    m_clock.start();
    m_tick.start();
    refresh();
}

void ScanProgress::maxUrlsReached(qint64 maxUrls)
{
    m_maxUrls = maxUrls;
}

void ScanProgress::scanEnded()
{
    // Keeps the time taken; once the clock is invalidated, refresh shows this frozen value.
    if (m_clock.isValid())
        m_elapsedMs = m_clock.elapsed();
    m_clock.invalidate();
    m_tick.stop();
    refresh();
}

void ScanProgress::refresh()
{
    m_follow.stop();
    const RowCounts &n = m_model.counts();
    // Before any scan m_elapsedMs is -1, so an empty model clears the label; after scanStarted
    // even zero counts are shown.
    if (n.total == 0 && m_elapsedMs < 0) {
        m_label.clear();
        return;
    }
    QStringList parts{AppTexts::checkedOf(n.checked, n.total), AppTexts::Broken + QString::number(n.broken),
                      AppTexts::Redirected + QString::number(n.redirected)};
    const qint64 ms = m_clock.isValid() ? m_clock.elapsed() : m_elapsedMs;
    if (ms >= 0)
        parts.append(AppTexts::elapsed(ms / 1000));
    if (m_maxUrls > 0)
        parts.append(AppTexts::StoppedAtMaxUrls + QString::number(m_maxUrls));
    m_label.setText(parts.join(AppTexts::CountsSeparator));
}
