#include "crawl/links/plainlink.h"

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

void appendLatin1(QByteArray &out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *to = out.data() + at;
    for (const QChar c : text)
        *to++ = char(c.unicode());
}

// The path's last segment removed: cut at its last "/", never into what comes before `pathStart`.
void removeLastSegment(QByteArray &out, qsizetype pathStart)
{
    for (qsizetype i = out.size() - 1; i >= pathStart; --i) {
        if (out[i] == '/') {
            out.truncate(i);
            return;
        }
    }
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

    out.clear();
    out.reserve(origin.size() + basePath.size() + link.size() + 1);
    out.append(origin);
    const qsizetype pathStart = out.size();
    qsizetype from = 0;
    if (link[0] == u'/') {
        from = 1; // an absolute path
    } else {
        // the base's folder: its path but the last segment
        const qsizetype slash = basePath.lastIndexOf('/');
        out.append(slash < 0 ? basePath : basePath.first(slash));
    }
    // each segment after a "/", "." and ".." applied as the parser applies them
    for (qsizetype start = from;;) {
        qsizetype end = start;
        while (end < pathEnd && link[end] != u'/')
            ++end;
        const QStringView segment = link.sliced(start, end - start);
        const bool last = end >= pathEnd;
        if (segment == u"..") {
            removeLastSegment(out, pathStart);
            if (last)
                out += '/';
        } else if (segment == u".") {
            if (last)
                out += '/';
        } else {
            out += '/';
            appendLatin1(out, segment);
        }
        if (last)
            break;
        start = end + 1;
    }
    appendLatin1(out, link.sliced(pathEnd, queryEnd - pathEnd)); // "?" and the query, if any
    if (fragment)
        *fragment = queryEnd < link.size() ? link.sliced(queryEnd + 1).toString() : QString();
    else
        appendLatin1(out, link.sliced(queryEnd));
    return true;
}

} // namespace PlainLink
