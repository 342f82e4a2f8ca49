/*
 * Reads version fields from a file by searching its bytes for a marker and parsing the
 * NUL-separated name=value entries that follow it. The marker is built at run time, and a hit
 * counts only when the first entry after it contains '='. Known names fill the matching
 * TEXEVersionData strings, and FixedFileVersion fills major and minor. Failing to open the file or
 * to find the block throws VersionInfoError.
 */
#include "platform/versionblock.h"

#include <QFile>
#include <QStringList>

namespace {
// Put together at run time, so the reader's own code never carries the marker it looks for.
QByteArray marker()
{
    QByteArray m("ORVANTA-VERSION-");
    m += "BLOCK-1";
    // The trailing NUL is part of the marker, so the first entry must follow a match directly.
    m += '\0';
    return m;
}
} // namespace

TEXEVersionData GetEXEVersionData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VersionInfoError(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    const QByteArray kMarker = marker();
    // A hit is skipped when the next 64 bytes, up to the first NUL, hold no '='; the search then
    // resumes one byte later.
    qsizetype at = bytes.indexOf(kMarker);
    // the block's first entry is "name=value"
    while (at >= 0 && !bytes.mid(at + kMarker.size(), 64).split('\0').value(0).contains('='))
        at = bytes.indexOf(kMarker, at + 1);
    if (at < 0)
        throw VersionInfoError("The specified resource type cannot be found in the image file.");

    TEXEVersionData data;
    QString *const fields[] = {&data.CompanyName, &data.FileDescription, &data.FileVersion, &data.InternalName,
                               &data.LegalCopyright, &data.LegalTrademarks, &data.OriginalFileName,
                               &data.ProductName, &data.ProductVersion, &data.Comments, &data.PrivateBuild,
                               &data.SpecialBuild};
    static const char *const names[] = {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                                        "LegalCopyright", "LegalTrademarks", "OriginalFileName", "ProductName",
                                        "ProductVersion", "Comments", "PrivateBuild", "SpecialBuild"};
    // Entries are read until an empty entry, a missing NUL terminator or the end of the bytes.
    qsizetype pos = at + kMarker.size();
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf('\0', pos);
        if (end <= pos)
            break; // an empty entry ends the block
        const QByteArray entry = bytes.mid(pos, end - pos);
        pos = end + 1;
        const qsizetype eq = entry.indexOf('=');
        // An entry without '=' is skipped; it does not end the block.
        if (eq < 0)
            continue;
        const QByteArray name = entry.left(eq);
        const QString value = QString::fromUtf8(entry.mid(eq + 1));
        if (name == "FixedFileVersion") {
            const QStringList parts = value.split(u'.');
            bool okMajor = false, okMinor = false;
            const uint major = parts.value(0).toUInt(&okMajor);
            const uint minor = parts.value(1).toUInt(&okMinor);
            if (okMajor && okMinor && major <= 65535 && minor <= 65535) {
                data.major = quint16(major);
                data.minor = quint16(minor);
            }
            continue;
        }
        // Names are compared case-sensitively. An unknown name is ignored, and a repeated name
        // keeps the last value.
        for (size_t i = 0; i < std::size(names); ++i) {
            if (name == names[i])
                *fields[i] = value;
        }
    }
    return data;
}
