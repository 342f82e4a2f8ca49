// The settings file: any content read without harm, and a value written reads back unchanged when it
// is one line, has no blanks or pair of quotes around it and fits the read limit.
#include "fuzzinput.h"
#include "platform/profilefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
bool keepsItsForm(const QString &value)
{
    if (value.size() > ProfileFile::kMaxValueLength || value.contains(u'\r') || value.contains(u'\n'))
        return false;
    if (!value.isEmpty() && (value.front().unicode() <= 32 || value.back().unicode() <= 32))
        return false;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return false;
    return !value.contains(QChar(0));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QList<QString> f = FuzzInput::fields(data, size, 2);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(f.at(0).toUtf8());
    }
    ProfileFile profile(path);
    (void)profile.readString(QStringLiteral("Settings"), QStringLiteral("StartURL"), QStringLiteral("default"));
    QString error;
    if (keepsItsForm(f.at(1)) && profile.writeString(QStringLiteral("Settings"), QStringLiteral("IgnoreURLs"), f.at(1), &error))
        FUZZ_CHECK(profile.readString(QStringLiteral("Settings"), QStringLiteral("IgnoreURLs"), QString()) == f.at(1));
    return 0;
}
