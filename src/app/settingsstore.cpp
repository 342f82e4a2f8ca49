/*
 * Reads and writes single values in settings.ini's Settings section through a ProfileFile.
 * locateFolder picks the folder before a store is made: the program folder when writable, else a
 * company and product folder under the app data folder. write stores values through encodeValue
 * and read returns them through decodeValue, so line breaks and backslashes survive the ini
 * format. A key missing from the file is told apart from one stored empty.
 */
#include "app/settingsstore.h"

#include "platform/folderprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString withSlash(const QString &folder)
{
    // Makes "a" and "a/" give the same folder, so paths joined after it have exactly one
    // separator.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
const QString kSectionName = QString::fromLatin1(SettingsStore::kSection);
} // namespace

bool SettingsStore::IsFolderWritable(const QString &folder)
{
    return FolderProbe::canCreateFiles(folder);
}

QString SettingsStore::locateFolder(const QString &programFolder, const QString &appDataFolder,
                                    const QString &company, const QString &product)
{
    if (IsFolderWritable(programFolder))
        return withSlash(programFolder);
    // mkpath builds the company and product folders in one call.
    const QString productFolder = withSlash(appDataFolder) + company + u'/' + product;
    QDir().mkpath(productFolder); // failures show at the first write
    return productFolder + u'/';
}

SettingsStore::SettingsStore(const QString &folder)
    : m_folder(withSlash(folder)), m_file(withSlash(folder) + QStringLiteral("settings.ini"))
{
}

QString SettingsStore::encodeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // Backslash first doubled, then CR and LF spelled out: "a\nb" (a real line break) becomes the
    // six characters a, backslash, n, b.
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    // Blank ends or a value already in matching quotes would be trimmed or unquoted on reading, so
    // both get one extra pair: " x" is stored as "\" x\"".
    const bool blankEnds = !out.isEmpty() && (out.front().isSpace() || out.back().isSpace());
    const bool quoted = out.size() >= 2 && (out.front() == u'"' || out.front() == u'\'') && out.back() == out.front();
    if (blankEnds || quoted)
        out = u'"' + out + u'"'; // reading drops exactly this pair again
    return out;
}

QString SettingsStore::decodeValue(const QString &stored)
{
    // A value this store wrote has every backslash doubled or standing for a line break; one with any
    // other backslash was written by hand (a mask such as C:\new\*) and reads as it stands.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) != u'\\')
            continue;
        const QChar next = i + 1 < stored.size() ? stored.at(i + 1) : QChar();
        if (next != u'\\' && next != u'r' && next != u'n')
            return stored;
        ++i;
    }
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // Decodes each escape and skips its second character, so "\\\\n" decodes to a backslash
        // followed by n, not to a line break.
        if (c == u'\\' && i + 1 < stored.size()) {
            const QChar next = stored.at(i + 1);
            if (next == u'\\' || next == u'r' || next == u'n') {
                out += next == u'\\' ? QChar(u'\\') : next == u'r' ? QChar(u'\r') : QChar(u'\n');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    // A marker that the file is not expected to hold, so a key stored empty reads as "" and only a
    // missing key reads as defaultValue.
    const QString missing = QStringLiteral("\x01missing\x01");
    const QString stored = m_file.readString(kSectionName, key, missing);
    return stored == missing ? defaultValue : decodeValue(stored);
}

bool SettingsStore::write(const QString &key, const QString &value, QString *error)
{
    return m_file.writeString(kSectionName, key, encodeValue(value), error);
}

bool SettingsStore::remove()
{
    // QFile::remove also returns false when the file does not exist.
    return QFile::remove(iniPath());
}
