#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class SpreadsheetApplication;

namespace XlsExport {

// The fields of one delimited line: the separator is the only delimiter, the double quote the only
// quote (a doubled one inside quotes stands for one); nothing is trimmed; a trailing separator adds
// an empty field; an empty line has no field.
QStringList SplitDelimited(QChar separator, const QString &line);

using ApplicationFactory = std::function<std::shared_ptr<SpreadsheetApplication>(const QString &programId)>;

// Writes the lines as a spreadsheet: line i fills row i, its fields columns 1, 2, ... Throws
// OrvantaError on failure, or when `running` falls (after closing the workbook; nothing is saved then).
// Returns a note for the user when cell texts had to be cut or left out, else an empty text.
QString SaveAsXLS(const QStringList &lines, QChar separator, const QString &fileName,
                  const ApplicationFactory &factory = {}, const std::atomic<bool> *running = nullptr);

} // namespace XlsExport
