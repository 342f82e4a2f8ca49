#pragma once

#include <QString>

// The rules Start applies to the URL list and the option boxes before a scan begins; shared by the
// window and the command-line program.
namespace StartRules {

QString pleaseEnterUrlText(); // "Please enter URL!"

// True when the URL list holds nothing above code 32.
bool isBlank(const QString &urlList);
// "http://" before the whole text when its first four characters are not exactly "http".
QString withHttpPrefix(const QString &urlList);
// A time-out box's text as a signed 32-bit decimal (blanks around it allowed); `ok` false otherwise.
qint64 parseTimeout(const QString &text, bool *ok);
// The conversion error a bad box raises: "'<text>' is not a valid integer value".
QString invalidIntegerText(const QString &text);

} // namespace StartRules
