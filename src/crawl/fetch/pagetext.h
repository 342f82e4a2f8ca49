#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A fetched body made page text, in UTF-8: decoded (UTF-16 by its byte-order mark, or by the zero
// bytes beside its first characters; else UTF-8; when that fails, windows-1252, else UTF-8 with the
// bad bytes replaced), cut at the first NUL, and its lines ended by CR LF, a CR LF after the last one
// too (an empty body gives an empty text). A page over 4 MiB passes through a temporary file "tmp…"
// (always removed), so it is held once while it is decoded; when no such file can be made, in the
// system's temporary folder or in /tmp, it is decoded from memory. Throws OrvantaError when a
// temporary file cannot be read back.
namespace PageText {

QByteArray fromBody(QByteArray body);

} // namespace PageText
