#pragma once

#include <QString>
#include <QStringList>

// Small text rules the engine uses everywhere: trimming drops every character of code 32 or below at
// either end, and lower-casing for searches touches only the letters A to Z, so positions found in a
// lower-cased copy are positions in the original.
namespace TextTools {

QString trimControl(const QString &text);
QString lowerAscii(const QString &text);
inline char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
inline char16_t upperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Splits at CR LF, LF or CR. A line break at the very end does not open a further empty line.
QStringList splitLines(const QString &text);
// The first position at or after `from` where `needle` (lower case ASCII, not starting with a letter)
// stands in the text, letters A to Z of the text compared as lower case; -1 when there is none.
qsizetype indexOfAsciiLower(QByteArrayView text, QByteArrayView needle, qsizetype from);

} // namespace TextTools
