#include "crawl/links/plainlink.h"

#include <algorithm>

namespace PlainLink {

namespace {

bool isPrintableAscii(char16_t c) { return c > 0x20 && c < 0x7F; }

// Characters a path keeps as they are: "%" (escapes and encoded dots), "\" (a slash), "?" and "#"
// (the ends of the path) and those the path escapes are left to the parser.
bool isPlainInPath(char16_t c)
{
    if (!isPrintableAscii(c))
        return false;
    switch (c) {
    case u'%': case u'\\': case u'?': case u'#':
    case u'"': case u'<': case u'>': case u'^': case u'`': case u'{': case u'}':
        return false;
    default:
        return true;
    }
}

// Characters a query keeps as they are ("#" ends it).
bool isPlainInQuery(char16_t c)
{
    return isPrintableAscii(c) && c != u'#' && c != u'"' && c != u'<' && c != u'>' && c != u'\'';
}

// Characters a fragment keeps as they are.
bool isPlainInFragment(char16_t c)
{
    return isPrintableAscii(c) && c != u'"' && c != u'<' && c != u'>' && c != u'`';
}

char *writeLatin1(char *to, QStringView text)
{
    for (const QChar c : text)
        *to++ = char(c.unicode());
    return to;
}

} // namespace

bool write(QStringView link, QByteArrayView origin, QByteArrayView basePath, QByteArray &out, QString *fragment)
{
    // an empty link, a query or fragment alone, and "//host" depend on more of the base than its folder
    if (link.isEmpty() || link[0] == u'?' || link[0] == u'#' || (link[0] == u'/' && link.size() > 1 && link[1] == u'/'))
        return false;
    qsizetype pathEnd = 0;
    while (pathEnd < link.size() && isPlainInPath(link[pathEnd].unicode()))
        ++pathEnd;
    qsizetype queryEnd = pathEnd;
    if (queryEnd < link.size() && link[queryEnd] == u'?') {
        ++queryEnd;
        while (queryEnd < link.size() && isPlainInQuery(link[queryEnd].unicode()))
            ++queryEnd;
    }
    if (queryEnd < link.size()) {
        if (link[queryEnd] != u'#')
            return false;
        for (qsizetype i = queryEnd + 1; i < link.size(); ++i) {
            if (!isPlainInFragment(link[i].unicode()))
                return false;
        }
    }

    // written in place: at most the base and the link, and a "/" a dot segment may add
    out.resize(origin.size() + basePath.size() + link.size() + 1);
    char *const begin = out.data();
    char *to = std::copy(origin.begin(), origin.end(), begin);
    char *const pathStart = to;
    qsizetype from = 0;
    if (link[0] == u'/') {
        from = 1; // an absolute path
    } else {
        // the base's folder: its path but the last segment
        const qsizetype slash = basePath.lastIndexOf('/');
        const QByteArrayView folder = slash < 0 ? basePath : basePath.first(slash);
        to = std::copy(folder.begin(), folder.end(), to);
    }
    // each segment after a "/", "." and ".." applied as the parser applies them
    for (qsizetype start = from;;) {
        qsizetype end = start;
        while (end < pathEnd && link[end] != u'/')
            ++end;
        const QStringView segment = link.sliced(start, end - start);
        const bool last = end >= pathEnd;
        if (segment == u"..") {
            // the last segment removed: cut at its "/", never into the scheme and authority
            while (to > pathStart && *--to != '/') {
            }
            if (last)
                *to++ = '/';
        } else if (segment == u".") {
            if (last)
                *to++ = '/';
        } else {
            *to++ = '/';
            to = writeLatin1(to, segment);
        }
        if (last)
            break;
        start = end + 1;
    }
    to = writeLatin1(to, link.sliced(pathEnd, queryEnd - pathEnd)); // "?" and the query, if any
    if (fragment)
        *fragment = queryEnd < link.size() ? link.sliced(queryEnd + 1).toString() : QString();
    else
        to = writeLatin1(to, link.sliced(queryEnd));
    out.truncate(to - begin);
    return true;
}

} // namespace PlainLink
