#pragma once

#include <QtGlobal>

// How a row's request ended, as the engine reports it; the window chooses the picture for each.
enum class RowOutcome : qint8 {
    None,     // no answer, a code outside 200-599, an e-mail or telephone row, or a re-checked row
    Ok,       // 200-299
    Redirect, // 300-399
    Failure,  // 400-599
};

constexpr RowOutcome outcomeOfResponseCode(int code)
{
    if (code >= 200 && code <= 299)
        return RowOutcome::Ok;
    if (code >= 300 && code <= 399)
        return RowOutcome::Redirect;
    if (code >= 400 && code <= 599)
        return RowOutcome::Failure;
    return RowOutcome::None;
}
