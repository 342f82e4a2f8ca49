#pragma once

#include <QString>
#include <stdexcept>

// The version data a program file carries in its version block: a marked run of "name=value" texts
// that the build embeds in the executable, read back from any file.
struct TEXEVersionData
{
    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTrademarks,
        OriginalFileName, ProductName, ProductVersion, Comments, PrivateBuild, SpecialBuild;
    quint16 major = 65535, minor = 65535; // of the fixed file version; 65535 when it cannot be read
};

class VersionInfoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the version block of any file; raises VersionInfoError when the file has none or cannot be read.
TEXEVersionData GetEXEVersionData(const QString &path);
