#pragma once

#include <QChar>
#include <QLocale>

// The list separator of a locale: ";" where the decimal point is ",", else ",".
namespace ListSeparator {
QChar forLocale(const QLocale &locale);
QChar system();
} // namespace ListSeparator
