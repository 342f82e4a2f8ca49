#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A fetched body made page text, in UTF-8: passed through a temporary file "tmp…" (always removed),
// decoded (UTF-8; when that fails, by its byte-order mark or else windows-1252), cut at the first NUL,
// and its lines ended by CR LF, a CR LF after the last one too (an empty body gives an empty text).
// The page is held once while it is decoded: the bytes are released once they are in the file, and
// the file is decoded in pieces straight into the text; a page in UTF-8 is held in its own bytes.
// Throws OrvantaError when the file cannot be made, written or read.
namespace PageText {

QByteArray fromBody(QByteArray body);

} // namespace PageText
