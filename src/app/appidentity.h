#pragma once

#include <QString>

// The program's names and version as its version block states them; a program file without one (a
// test runner) takes the build's own values.
struct AppIdentity
{
    QString companyName;
    QString productName;
    QString displayName; // "company - product": the window's title
    QString version;     // "major.minor"

    static AppIdentity ofProgram(const QString &executablePath);
};
