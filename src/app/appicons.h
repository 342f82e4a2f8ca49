#pragma once

#include "crawl/scan/rowoutcome.h"

#include <QIcon>

// The pictures of the image list entries the window uses, by their index.
namespace AppIcons {
QIcon icon(int index); // a null icon for an index without a picture
QIcon appIcon();       // the program's own icon

// Image list indices of the results list: every row's item picture, and the status picture of each
// way a request ends (-1: none).
constexpr int kRowItem = 53; // "html"
constexpr int statusIconIndex(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::Ok:
        return 54; // "check-icon"
    case RowOutcome::Failure:
        return 55; // "exclamation"
    case RowOutcome::Redirect:
        return 56; // "redirection"
    case RowOutcome::None:
        break;
    }
    return -1;
}
}
