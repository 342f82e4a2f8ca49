/*
 * Reads and writes keys of an INI-style file without keeping it in memory. readLines decodes the
 * whole file through TextCodec and splits it on any line ending. readString and writeString then
 * scan those lines with sectionName and isKeyLine. writeString holds a lock file for its whole
 * read-modify-write and hands the new text to AtomicFile::write, which replaces the file. Lines
 * that are neither section headers nor matching keys are kept as they are.
 */
#include "platform/profilefile.h"

#include "platform/atomicfile.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QLockFile>
#include <QStringList>

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = TextCodec::decode(file.readAll());
    // CR LF is replaced first and lone CRs after, so "a\r\nb" gives two lines rather than three
    // with an empty one between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line ending leaves one empty piece. It is dropped so that each rewrite does not add
    // another blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[Name]" with blanks around allowed; returns the name, or a null string for other lines.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool isKeyLine(const QString &line, const QString &key, QString *value)
{
    const qsizetype eq = line.indexOf(u'=');
    // Only the first '=' splits the line, so "a=b=c" has the value "b=c". The key is compared
    // trimmed and ignoring case.
    if (eq < 0 || line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

QString cleanValue(QString value)
{
    value = value.trimmed();
    // Quotes are dropped only when both ends hold the same one: 'x' becomes x, while 'x" is kept
    // as it is.
    if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.at(0)))
        value = value.mid(1, value.size() - 2);
    // The value is cut to 2047 characters after trimming and unquoting.
    return value.left(ProfileFile::kMaxValueLength);
}

} // namespace

ProfileFile::ProfileFile(const QString &path) : m_path(path) {}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool inSection = false;
    // The first matching key in a matching section wins. A header that repeats the section name
    // makes the following lines searchable again.
    for (const QString &line : readLines(m_path)) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && isKeyLine(line, key, &value))
            return cleanValue(value);
    }
    // The default is cut to the same length as a stored value.
    return defaultValue.left(kMaxValueLength);
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value, QString *error)
{
    const QString shown = AtomicFile::shownPath(m_path);
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock older than 10 s counts as stale and can be taken over; tryLock waits up to 5 s for
    // it.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        *error = lock.error() == QLockFile::LockFailedError
            ? QStringLiteral("Cannot write file \"%1\". It is locked by another program.").arg(shown)
            : QStringLiteral("Cannot write file \"%1\". The folder cannot be written.").arg(shown);
        return false;
    }
    QStringList lines = readLines(m_path);
    const QString entry = key + u'=' + value;
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = lines.size(); // one past its last line
    bool written = false;
    // Only the first section with a matching name is edited. The scan stops at the next header, or
    // at the first matching key, which is replaced in place.
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QString name = sectionName(lines.at(i));
        if (!name.isNull()) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (name.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = i;
            continue;
        }
        if (sectionStart >= 0 && isKeyLine(lines.at(i), key, nullptr)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        // A missing section is appended at the end of the file, followed by the key.
        if (sectionStart < 0) {
            lines.append(u'[' + section + u']');
            lines.append(entry);
        } else {
            // after the section's last non-blank line
            qsizetype at = sectionEnd;
            // Example: with the lines "[S]", "k=1", "", "[T]", sectionEnd is 3. The blank line
            // moves `at` back to 2, so the entry lands after "k=1" and before the blank line.
            while (at > sectionStart + 1 && lines.at(at - 1).trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    // Every line, the last one included, ends with CR LF; the text is UTF-8 without a byte-order
    // mark.
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // The lock is released when `lock` goes out of scope, which happens after the file has been
    // replaced.
    return AtomicFile::write(m_path, bytes, error);
}
