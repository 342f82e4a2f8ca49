#pragma once

#include <QString>

// An INI file with the semantics of private profile files: section and key names compared ignoring
// case; a value is the text after the first "=", blanks around it removed and one pair of surrounding
// quotes dropped, at most 2047 characters. Every read reads the file; every write rewrites it at once,
// through a temporary file renamed over it, under a lock file so two instances never lose each other's
// keys. Values must not hold line breaks (the settings store encodes them).
class ProfileFile
{
public:
    explicit ProfileFile(const QString &path);

    static constexpr qsizetype kMaxValueLength = 2047;

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Returns false with `error` naming the file and the reason when the file cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value, QString *error);

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
