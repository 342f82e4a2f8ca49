/*
 * Packs one stream into a version-3 compound file: a 512-byte header, then numbered sectors
 * holding the FAT, any DIFAT sectors, one directory sector and the stream, in that order. The FAT
 * marks its own and the DIFAT's sectors, ends the directory's chain immediately, and chains the
 * stream sectors in sequence. Short streams are padded to the mini-stream cutoff, so no mini FAT
 * is written.
 */
#include "export/compoundfile.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr int kSector = 512;
constexpr int kIdsPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;
constexpr int kMiniCutoff = 4096;

void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }

// One 128-byte directory entry.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    // Names are cut to 31 characters so the terminating zero fits the 64-byte field; the stored
    // length counts that zero, so "Workbook" gives (8+1)*2 = 18.
    const qsizetype chars = qMin<qsizetype>(name.size(), 31);
    for (qsizetype i = 0; i < chars; ++i)
        put16(e, i * 2, name.at(i).unicode());
    put16(e, 64, name.isEmpty() ? 0 : quint16((chars + 1) * 2));
    e[66] = char(type);
    e[67] = 1; // black
    put32(e, 68, kFree); // left sibling
    put32(e, 72, kFree); // right sibling
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

namespace CompoundFile {

QByteArray build(const QString &streamName, QByteArray stream)
{
    if (stream.size() < kMiniCutoff)
        stream.append(QByteArray(kMiniCutoff - stream.size(), '\0'));
    const quint32 streamSectors = quint32((stream.size() + kSector - 1) / kSector);
    const quint32 dirSectors = 1;

    // the FAT must describe every sector, its own and the DIFAT's included
    quint32 fatSectors = 1, difatSectors = 0;
    // The FAT's size depends on the total sector count, which includes the FAT itself, so the loop
    // repeats until both counts settle. A 100 000-byte stream takes 196 sectors: the first pass
    // totals 198 and needs 2 FAT sectors, and the second totals 199 and still needs 2.
    for (;;) {
        const quint32 total = fatSectors + difatSectors + dirSectors + streamSectors;
        const quint32 neededFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        // The header lists 109 FAT sectors and each DIFAT sector lists 127 more, so 110 FAT
        // sectors need one DIFAT sector.
        const quint32 neededDifat = neededFat > kHeaderDifat ? (neededFat - kHeaderDifat + 126) / 127 : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    // sector layout: FAT, DIFAT, directory, stream
    const quint32 firstDifat = fatSectors;
    const quint32 dirStart = fatSectors + difatSectors;
    const quint32 streamStart = dirStart + dirSectors;
    const quint32 totalSectors = streamStart + streamSectors;

    // Sectors are numbered from the first one after the header, so FAT sector i is sector i,
    // matching the header's list below.
    std::vector<quint32> fat(size_t(fatSectors) * kIdsPerSector, kFree);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;
    fat[dirStart] = kEndOfChain;
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[streamStart + i] = i + 1 < streamSectors ? streamStart + i + 1 : kEndOfChain;

    QByteArray header(kSector, '\0');
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), signature, sizeof signature);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version 3
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 9);      // 512-byte sectors
    put16(header, 32, 6);      // 64-byte mini sectors
    put32(header, 44, fatSectors);
    put32(header, 48, dirStart);
    put32(header, 56, kMiniCutoff);
    put32(header, 60, kEndOfChain); // no mini FAT
    put32(header, 64, 0);
    put32(header, 68, difatSectors ? firstDifat : kEndOfChain);
    put32(header, 72, difatSectors);
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, quint32(i) < fatSectors ? quint32(i) : kFree);

    QByteArray out = header;
    out.reserve(qsizetype(totalSectors + 1) * kSector);
    QByteArray fatBytes(qsizetype(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, qsizetype(i) * 4, fat[i]);
    out += fatBytes;

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector
    quint32 listed = kHeaderDifat;
    for (quint32 d = 0; d < difatSectors; ++d) {
        QByteArray sector(kSector, '\0');
        for (int k = 0; k < 127; ++k, ++listed)
            put32(sector, k * 4, listed < fatSectors ? listed : kFree);
        put32(sector, 127 * 4, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        out += sector;
    }

    QByteArray dir;
    // The root's child is entry 1, the stream; with no mini stream, the root has no start sector
    // and a size of 0. The two empty entries complete the sector's four 128-byte slots.
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dir += directoryEntry(streamName, 2, kFree, streamStart, quint32(stream.size()));
    dir += directoryEntry(QString(), 0, kFree, 0, 0);
    dir += directoryEntry(QString(), 0, kFree, 0, 0);
    out += dir;

    out += stream;
    // Pads the file to whole sectors; the stream is already at least 4 096 bytes.
    const qsizetype tail = stream.size() % kSector;
    if (tail)
        out.append(QByteArray(kSector - tail, '\0'));
    return out;
}

} // namespace CompoundFile
