#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes is replaced whole: the bytes go to a temporary file beside the target,
// which is then renamed over it, so a failed write leaves the previous file as it was.
namespace AtomicFile {

// The full path as shown in messages.
QString shownPath(const QString &path);
// Returns false with `error` naming the file and the reason.
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace AtomicFile
