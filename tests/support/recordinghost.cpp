/*
 * Each callback updates the shown state (rows, panel0, panel1) and appends a line to steps, so
 * tests check both result and call order.
 */
#include "support/recordinghost.h"

void RecordingHost::addRowStatus(qint64 row, const QString &status, RowOutcome outcome)
{
    rows.addStatus(row, status, outcome);
    steps.append(QStringLiteral("status %1 %2").arg(row).arg(status));
}

void RecordingHost::showRowCount(qint64 count)
{
    panel0 = QStringLiteral("Total URLs: ") + QString::number(count);
    steps.append(QStringLiteral("count %1").arg(count));
}

void RecordingHost::showLoading(const QString &url)
{
    panel1 = QStringLiteral("Loading: ") + url;
    steps.append(QStringLiteral("loading ") + url);
    // Fires after the step is recorded, so the hook already sees it in steps.
    if (onLoading)
        onLoading(url);
}

void RecordingHost::endOfRun()
{
    panel1.clear();
    steps.append(QStringLiteral("end"));
    ++endOfRunCalls;
}
