#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Every file the program writes is replaced whole: the bytes go to a temporary file beside the target,
// which is then renamed over it, so a failed write leaves the previous file as it was. A target that
// is no regular file (a FIFO, a terminal, /dev/stdout) is written in place: it stays what it is.
namespace AtomicFile {

// The full path as shown in messages.
QString shownPath(const QString &path);
// Returns false with `error` naming the file and the reason.
bool write(const QString &path, const QByteArray &bytes, QString *error);
// The same for a file written piece by piece: `produce` writes to the device and returns false when
// a write failed (or it gave up: the previous file stays).
bool writeStream(const QString &path, const std::function<bool(QIODevice &)> &produce, QString *error);
// Whether `write` can be expected to succeed, asked before long work: false with `error` saying why
// (a folder, a missing or read-only folder, a read-only file).
bool canWrite(const QString &path, QString *error);

} // namespace AtomicFile
