#pragma once

#include "crawl/scan/resultrows.h"
#include "crawl/scan/scanhost.h"

#include <QStringList>

// A ScanHost over a plain row list that also records every status step, for tests.
class RecordingHost : public ScanHost
{
public:
    void appendRows(const QStringList &captions, qint64 foundOnRow, RowKind kind) override { rows.append(captions, foundOnRow, kind); }
    void rowError(qint64 row, const QString &message) override { rows.setError(row, message); }
    void addRowStatus(qint64 row, const QString &status, RowOutcome outcome) override;
    void showRowCount(qint64 count) override;
    void showLoading(const QString &url) override;
    void maxUrlsReached(qint64 maxUrls) override { steps.append(QStringLiteral("max %1").arg(maxUrls)); }
    void endOfRun() override;

    ResultRows rows;
    QString panel0;
    QString panel1;
    QStringList steps; // "count N", "loading URL", "status ROW TEXT", "max N", "end"
    int endOfRunCalls = 0;
    // called after each "Loading: " step, for tests that act in the middle of a row
    std::function<void(const QString &url)> onLoading;
};
