#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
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
    return true;
}

} // namespace AtomicFile
