#pragma once

#include "crawl/scan/resultrows.h"

#include <QString>

// What a row tells a person hunting broken links. A row is broken when it has an error entry (a
// status of 400-599, a failed request, a redirect chain that ended in a failure or at its limit);
// otherwise its status line decides. The window's counts and filter and the command-line summary
// share this one rule.
enum class RowVerdict : qint8 {
    Unchecked,  // not requested yet (or stopped before it was)
    Ok,         // 200-299
    Redirected, // 300-399, followed to nothing worse
    Broken,
    Other,      // e-mail and telephone rows, codes outside 200-599
};

namespace RowVerdicts {

RowVerdict of(const ResultRow &row);
inline bool isBroken(const ResultRow &row) { return !row.error().isEmpty(); }

// A short reason for a request that failed without a status line, for a cell of the list:
// "Connection refused", "Host not found", "Timed out", ... ; the message itself, cut at its first
// line, when it is of no known kind.
QString shortReason(const QString &failure);

} // namespace RowVerdicts
