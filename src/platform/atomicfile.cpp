#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

namespace {
// Writes all of `bytes`; a short write is retried for the rest, so a full disk reports the system's
// reason ("No space left on device") instead of an unknown error.
bool writeAll(QIODevice &file, const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 n = file.write(data + written, size - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}
} // namespace

bool canWrite(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString reason = [&]() -> QString {
        if (info.isDir())
            return QStringLiteral("It is a folder.");
        if (info.exists())
            return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
        return ::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) == 0
                   ? QString()
                   : QString::fromLocal8Bit(std::strerror(errno));
    }();
    if (reason.isEmpty())
        return true;
    *error = QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), reason);
    return false;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeStream(path, [&bytes](QIODevice &file) { return writeAll(file, bytes.constData(), bytes.size()); }, error);
}

bool writeStream(const QString &path, const std::function<bool(QIODevice &)> &produce, QString *error)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat old = {};
    const bool exists = ::stat(nativePath.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) {
        // a FIFO, a terminal or a pipe behind /dev/stdout: opened and written as it is, never replaced
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), file.errorString());
            return false;
        }
        if (!produce(file)) {
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(shownPath(path), file.errorString());
            return false;
        }
        return true;
    }
    // the file that is replaced keeps its permission bits, all of them (a read-only file stays
    // read-only, a set-group-ID bit stays)
    const bool replacing = exists && S_ISREG(old.st_mode);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), file.errorString());
        return false;
    }
    if (!produce(file) || !file.commit()) {
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(shownPath(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (replacing)
        ::chmod(nativePath.constData(), old.st_mode & 07777);
    return true;
}

} // namespace AtomicFile
