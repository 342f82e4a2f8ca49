#pragma once

#include "crawl/scan/rowverdict.h"

#include <QIcon>

// The pictures of the image list entries the window uses, by their index.
namespace AppIcons {
QIcon icon(int index); // a null icon for an index without a picture
QIcon appIcon();       // the program's own icon

// Image list indices of the results list: every row's item picture, and the status picture of each
// verdict (-1: none).
constexpr int kRowItem = 53; // "html"
constexpr int statusIconIndex(RowVerdict verdict)
{
    switch (verdict) {
    case RowVerdict::Ok:
        return 54; // "check-icon"
    case RowVerdict::Broken:
        return 55; // "exclamation"
    case RowVerdict::Redirected:
        return 56; // "redirection"
    case RowVerdict::Unchecked:
    case RowVerdict::Other:
        break;
    }
    return -1;
}
}
