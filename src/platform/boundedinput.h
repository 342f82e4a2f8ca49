#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

class QIODevice;

// Reading a whole input that may never end or never begin (a FIFO without a writer, a silent terminal,
// /dev/zero): in pieces, up to a limit, looking at the run flag at least every 50 ms, so a signal
// ends the wait.
namespace BoundedInput {

enum class Result { Read, TooLarge, Interrupted, Failed };

// The file at `path` (a regular file, a FIFO, a device).
Result readFile(const QString &path, qint64 maxBytes, const std::atomic<bool> *running, QByteArray *out, QString *error);
// An open device: standard input (read through its descriptor), or any other device (read at once).
Result readDevice(QIODevice &device, qint64 maxBytes, const std::atomic<bool> *running, QByteArray *out, QString *error);

} // namespace BoundedInput
