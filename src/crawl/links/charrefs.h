#pragma once

#include <QString>

// Character references in attribute values, decoded once as a browser decodes them: decimal and
// hexadecimal references (the ";" may be missing) and the named references of the HTML standard. A
// legacy name written without ";" stays text when a "=", letter or digit follows it, so a query such
// as "?a=1&copy=2" keeps its form.
namespace CharRefs {

QString decodeAttribute(const QString &value);

} // namespace CharRefs
