#pragma once

#include <QByteArray>
#include <QString>

// The links most pages hold, written onto their base without parsing: a path of plain characters
// ("a.html", "./b/c.html", "../d.html", "/e.html"), with a query and a fragment of plain characters
// if any. The result is what the full URL parser writes for them; any other link is left to it.
namespace PlainLink {

// Writes the URL `link` names against a base whose scheme and authority are `origin`
// ("http://host:8080") and whose path is `basePath` ("/a/b.html"). With `fragment`, the fragment is
// handed out there instead of written (null when there is none). False, with nothing written, when the
// link is not of that plain form.
bool write(QStringView link, QByteArrayView origin, QByteArrayView basePath, QByteArray &out, QString *fragment);

} // namespace PlainLink
