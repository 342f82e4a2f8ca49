#pragma once

#include <QByteArray>
#include <QString>

// How the program reads text files and fetched bodies: strict UTF-8 (a leading byte-order mark
// skipped); failing that, the encoding the byte-order mark names (UTF-16 LE or BE), else the ANSI
// code page (windows-1252). Bytes that no decoding accepts are replaced instead of failing.
namespace TextCodec {

QString decode(const QByteArray &bytes);
// Strict UTF-8 only; `ok` tells whether the bytes were valid.
QString decodeUtf8Strict(const QByteArray &bytes, bool *ok);

} // namespace TextCodec
