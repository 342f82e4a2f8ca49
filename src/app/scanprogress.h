#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QLabel;
class ResultsModel;

// The status bar's counts: checked of total, broken, redirected and the time the scan has taken,
// live while it runs (read from the model's running counts, so a million rows cost nothing), and a
// word when Max URLs ended the scan.
class ScanProgress : public QObject
{
public:
    ScanProgress(ResultsModel &model, QLabel &label, QObject *parent = nullptr);

    void scanStarted();
    void maxUrlsReached(qint64 maxUrls);
    void scanEnded();
    // Writes the label now (it follows the model's changes on its own, a moment later).
    void refresh();

private:
    ResultsModel &m_model;
    QLabel &m_label;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = -1; // -1: no scan yet
    qint64 m_maxUrls = 0;    // > 0: the scan stopped at this many rows
    QTimer m_tick;           // the clock, while a scan runs
    QTimer m_follow;         // one refresh for a burst of model changes
};
