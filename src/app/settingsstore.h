#pragma once

#include "crawl/scan/optiontable.h"
#include "platform/profilefile.h"

#include <QString>

// settings.ini, section "Settings": beside the program when its folder is writable, else in the
// user's configuration folder under the company and product names. Every read reads the file, every
// write rewrites it at once. Values are stored so that they read back exactly: line breaks and
// backslashes are escaped, and a value with blanks at its ends or in quotes is quoted once more.
class SettingsStore
{
public:
    static constexpr const char *kSection = "Settings";

    // The folder the file goes into, with a trailing "/"; creates the fallback folders when needed.
    static QString locateFolder(const QString &programFolder, const QString &appDataFolder,
                                const QString &company, const QString &product);
    // True when a new probe file "chk.tmp" can be created in the folder (it is removed again).
    static bool IsFolderWritable(const QString &folder);

    explicit SettingsStore(const QString &folder);

    QString folder() const { return m_folder; }
    QString iniPath() const { return m_file.path(); }
    // The stored value, or `defaultValue` when the key is missing.
    QString read(const QString &key, const QString &defaultValue = QString()) const;
    bool write(const QString &key, const QString &value, QString *error);
    bool remove(); // deletes the file; false when it could not be deleted

    static QString encodeValue(const QString &value);
    static QString decodeValue(const QString &stored);

private:
    QString m_folder;
    ProfileFile m_file;
};
