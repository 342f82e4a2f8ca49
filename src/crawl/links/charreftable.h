#pragma once

#include <cstddef>

// The named character references of the HTML standard, sorted by name (code unit order). A name that
// ends in ";" needs it; the few legacy names without ";" are listed a second time without it.
namespace CharRefTable {

struct Entry
{
    const char16_t *name;
    const char16_t *value; // one or two code points
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;

} // namespace CharRefTable
