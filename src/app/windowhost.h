#pragma once

#include "crawl/scan/scanhost.h"

#include <functional>

class ResultsModel;
class ScanProgress;
class QLabel;

// The window's side of a scan, run on the UI thread (the worker reaches it through a BlockingHost).
class WindowHost : public ScanHost
{
public:
    WindowHost(ResultsModel &model, QLabel &panel0, QLabel &panel1, std::function<void()> endOfRun,
               ScanProgress *progress = nullptr);

    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override;
    void rowError(qint64 row, const QString &message) override;
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override;
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void maxUrlsReached(qint64 maxUrls) override;
    void endOfRun() override;

private:
    ResultsModel &m_model;
    QLabel &m_panel0;
    QLabel &m_panel1;
    std::function<void()> m_endOfRun;
    ScanProgress *m_progress;
};
