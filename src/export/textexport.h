#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <atomic>

class ResultRows;

// The TXT and CSV export lines and files: UTF-8 with a byte-order mark, CR LF after every line,
// written to a temporary file and renamed over the target, so a failed write leaves the old file whole.
namespace TextExport {

QStringList txtLines(const ResultRows &rows);
// The URL (quoted when it holds the separator; inner quotes left as they are), the separator, and the
// first status entry when the row has one.
QString csvLine(const QString &caption, const QStringList &status, QChar separator, QChar quote = u'"');
QStringList csvLines(const ResultRows &rows, QChar separator, QChar quote = u'"');

// Returns false with `error` naming the file and the reason; once `running` falls, the writing stops
// and the previous file stays.
bool writeFile(const QString &path, const QStringList &lines, QString *error, const std::atomic<bool> *running = nullptr);

} // namespace TextExport
