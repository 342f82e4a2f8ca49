#pragma once

#include <QByteArray>
#include <QString>

// A compound file (version 3, 512-byte sectors) holding one stream under the root storage, as an
// Excel 97-2003 workbook carries its "Workbook" stream. Streams shorter than the 4 096-byte mini-stream
// cutoff are padded with zeros so that they live in ordinary sectors.
namespace CompoundFile {
QByteArray build(const QString &streamName, QByteArray stream);
}
