/*
 * Reads the file whole and trims surrounding whitespace; a file that cannot be opened gives an
 * empty array.
 */
#include "platform/machineid.h"

#include <QFile>

namespace MachineId {

QByteArray read(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll().trimmed();
}

} // namespace MachineId
