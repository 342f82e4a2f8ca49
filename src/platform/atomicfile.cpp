#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace AtomicFile {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    // the file that is replaced keeps its permission bits, all of them (a read-only file stays
    // read-only, a set-group-ID bit stays)
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat old = {};
    const bool replacing = ::stat(nativePath.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(shownPath(path), file.errorString());
        return false;
    }
    // a short write is retried once more for the rest, so a full disk reports the system's reason
    // ("No space left on device") instead of an unknown error
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(shownPath(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (replacing)
        ::chmod(nativePath.constData(), old.st_mode & 07777);
    return true;
}

} // namespace AtomicFile
