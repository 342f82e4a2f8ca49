/*
 * Checks whether new files can be made in a folder by creating a probe file and deleting it again.
 * It also picks the temporary folder from TMPDIR.
 */
#include "platform/folderprobe.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FolderProbe {

bool canCreateFiles(const QString &folder)
{
    const QString slashed = folder.endsWith(u'/') ? folder : folder + u'/';
    const QByteArray probe = QFile::encodeName(slashed + QStringLiteral("chk.tmp"));
    // O_EXCL makes the open fail when chk.tmp already exists, so an existing file is never opened
    // or removed. That case counts as false.
    const int fd = ::open(probe.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

QString temporaryFolder()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QStringLiteral("/tmp") : named;
}

QString whyNoFiles(const QString &folder)
{
    const QString slashed = folder.endsWith(u'/') ? folder : folder + u'/';
    // mkstemp replaces the six X's in place with a unique suffix, so it needs a writable buffer
    // and never opens an existing file. On failure, errno holds the system's reason.
    QByteArray probe = QFile::encodeName(slashed + QStringLiteral("orvanta-probe-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}

} // namespace FolderProbe
