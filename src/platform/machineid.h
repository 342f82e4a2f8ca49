#pragma once

#include <QByteArray>
#include <QString>

namespace MachineId {

// The file that holds the system's identifier of this machine.
inline QString systemFile() { return QStringLiteral("/etc/machine-id"); }
// The identifier in the file (surrounding blanks removed), or empty.
QByteArray read(const QString &file = systemFile());

} // namespace MachineId
