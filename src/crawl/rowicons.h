#pragma once

// Image indices of the row and status icons in the window's image list.
namespace RowIcons {
constexpr int kNone = -1;
constexpr int kHtml = 53;
constexpr int kCheck = 54;
constexpr int kExclamation = 55;
constexpr int kRedirection = 56;

constexpr int forResponseCode(int code)
{
    if (code >= 200 && code <= 299)
        return kCheck;
    if (code >= 300 && code <= 399)
        return kRedirection;
    if (code >= 400 && code <= 599)
        return kExclamation;
    return kNone;
}
} // namespace RowIcons
