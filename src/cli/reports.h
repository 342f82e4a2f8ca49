#pragma once

#include "crawl/scan/resultrows.h"
#include "crawl/scan/runsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <atomic>

class QIODevice;

// Machine-readable reports of one run: JSON (the run and every row), JUnit XML (one test suite per page
// the links were found on, one test case per row, a failure for each row with an error entry) and
// Markdown (a summary and the broken links by page). All UTF-8.
namespace Reports {

struct Run
{
    QStringList startUrls;
    RunSettings settings;
    QDateTime started, ended;
    qint64 rowsChecked = 0;
    qint64 errorEntries = 0;
    bool interrupted = false;
};

// Each writes its report to the device as it goes: false when a write failed, or when `running` fell
// (a stop request while the report is written).
bool json(const Run &run, const ResultRows &rows, QIODevice &out, const std::atomic<bool> *running = nullptr);
bool junit(const Run &run, const ResultRows &rows, QIODevice &out, const std::atomic<bool> *running = nullptr);
bool markdown(const Run &run, const ResultRows &rows, QIODevice &out, const std::atomic<bool> *running = nullptr);

// The terminal's summary: the broken rows grouped by the page they were first found on ("Start URLs", or
// "On " and the page), each with its status line or the reason of its failure, in row order of the pages.
QString brokenByPage(const ResultRows &rows);

// The report formats, by the name --format takes (and an output name's extension suggests).
bool isReportFormat(const QString &format);
bool write(const QString &format, const Run &run, const ResultRows &rows, QIODevice &out,
           const std::atomic<bool> *running = nullptr);

} // namespace Reports
