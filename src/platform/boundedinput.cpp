#include "platform/boundedinput.h"

#include <QFile>
#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace BoundedInput {

namespace {
QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Reads the descriptor to its end, waiting for data in slices of 50 ms.
Result readDescriptor(int fd, qint64 maxBytes, const std::atomic<bool> *running, QByteArray *out, QString *error)
{
    out->clear();
    char piece[65536];
    for (;;) {
        if (running && !running->load())
            return Result::Interrupted;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 50);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            *error = systemReason(errno);
            return Result::Failed;
        }
        if (ready == 0)
            continue; // nothing yet (a FIFO no writer has opened is silent, not ended)
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            *error = systemReason(errno);
            return Result::Failed;
        }
        if (n == 0)
            return Result::Read;
        if (out->size() + n > maxBytes)
            return Result::TooLarge;
        out->append(piece, n);
    }
}
} // namespace

Result readFile(const QString &path, qint64 maxBytes, const std::atomic<bool> *running, QByteArray *out, QString *error)
{
    // without O_NONBLOCK, opening a FIFO waits for a writer and no signal could end that wait
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = systemReason(errno);
        return Result::Failed;
    }
    const Result result = readDescriptor(fd, maxBytes, running, out, error);
    ::close(fd);
    return result;
}

Result readDevice(QIODevice &device, qint64 maxBytes, const std::atomic<bool> *running, QByteArray *out, QString *error)
{
    if (auto *file = qobject_cast<QFileDevice *>(&device); file && file->handle() >= 0)
        return readDescriptor(file->handle(), maxBytes, running, out, error);
    *out = device.read(maxBytes + 1);
    return out->size() > maxBytes ? Result::TooLarge : Result::Read;
}

} // namespace BoundedInput
