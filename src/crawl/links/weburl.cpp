#include "crawl/links/weburl.h"

#include "crawl/links/webhost.h"

#include <algorithm>

namespace WebUrl {

namespace {

enum class EncodeSet { Fragment, SpecialQuery, Path, Userinfo };

bool needsEscape(char32_t c, EncodeSet set)
{
    if (c < 0x20 || c > 0x7E)
        return true; // C0 controls and everything beyond ASCII
    const bool fragment = c == ' ' || c == '"' || c == '<' || c == '>';
    switch (set) {
    case EncodeSet::Fragment:
        return fragment || c == '`';
    case EncodeSet::SpecialQuery:
        return fragment || c == '#' || c == '\'';
    case EncodeSet::Path:
    case EncodeSet::Userinfo:
        break;
    }
    const bool path = fragment || c == '#' || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
    if (set == EncodeSet::Path)
        return path;
    return path || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= ']') || c == '|';
}

// Appends `text` with every character of the set written as %XX of its UTF-8 bytes; "%" itself is
// never in a set, so escapes already written stay as they are.
void appendEncoded(QString &out, QStringView text, EncodeSet set)
{
    static const char hex[] = "0123456789ABCDEF";
    qsizetype plain = 0;
    while (plain < text.size() && !needsEscape(text[plain].unicode(), set))
        ++plain;
    out += text.first(plain); // most values need no escape at all
    for (qsizetype i = plain; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            units = 2;
        }
        if (!needsEscape(c, set)) {
            out += QChar(char16_t(c));
            continue;
        }
        for (const char byte : text.sliced(i, units).toUtf8()) {
            out += u'%';
            out += QLatin1Char(hex[(uchar(byte) >> 4) & 0xF]);
            out += QLatin1Char(hex[uchar(byte) & 0xF]);
        }
        i += units - 1;
    }
}

bool isSlash(QChar c) { return c == u'/' || c == u'\\'; }

// "%2e" in any case at `at`
bool isEncodedDot(QStringView s, qsizetype at)
{
    return s[at] == u'%' && s[at + 1] == u'2' && (s[at + 2] == u'e' || s[at + 2] == u'E');
}

bool isSingleDot(QStringView s)
{
    return (s.size() == 1 && s[0] == u'.') || (s.size() == 3 && isEncodedDot(s, 0));
}

bool isDoubleDot(QStringView s)
{
    switch (s.size()) {
    case 2:
        return s[0] == u'.' && s[1] == u'.';
    case 4:
        return (s[0] == u'.' && isEncodedDot(s, 1)) || (isEncodedDot(s, 0) && s[3] == u'.');
    case 6:
        return isEncodedDot(s, 0) && isEncodedDot(s, 3);
    default:
        return false;
    }
}

// A path is held as it is written: each segment after a "/". Removing the last segment cuts at the
// last "/".
void removeLastSegment(QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0)
        path.truncate(slash);
}

// The path part of `text` (no leading slash, up to "?" or "#") laid onto `path`, dot segments
// applied; returns where the path ends.
qsizetype parsePath(const QString &text, qsizetype from, QString &path)
{
    path.reserve(path.size() + text.size() - from + 1); // grown once; escapes may still grow it
    qsizetype start = from;
    for (qsizetype i = from;; ++i) {
        const bool end = i >= text.size() || text[i] == u'?' || text[i] == u'#';
        if (!end && !isSlash(text[i]))
            continue;
        const QStringView segment = QStringView(text).sliced(start, i - start);
        if (isDoubleDot(segment)) {
            removeLastSegment(path);
            if (end)
                path += u'/';
        } else if (isSingleDot(segment)) {
            if (end)
                path += u'/';
        } else {
            path += u'/';
            appendEncoded(path, segment, EncodeSet::Path);
        }
        if (end)
            return i;
        start = i + 1;
    }
}

// The query and fragment that follow the path, from `at` ("?" or "#" or the end).
void parseQueryAndFragment(const QString &text, qsizetype at, Url &url)
{
    if (at < text.size() && text[at] == u'?') {
        const qsizetype hash = text.indexOf(u'#', at + 1);
        const QStringView query = QStringView(text).sliced(at + 1, (hash < 0 ? text.size() : hash) - at - 1);
        url.query = QStringLiteral("");
        appendEncoded(url.query, query, EncodeSet::SpecialQuery);
        at = hash < 0 ? text.size() : hash;
    }
    if (at < text.size() && text[at] == u'#') {
        url.fragment = QStringLiteral("");
        appendEncoded(url.fragment, QStringView(text).sliced(at + 1), EncodeSet::Fragment);
    }
}

// The authority from `from` (after the slashes), then the path, query and fragment.
QString parseAuthorityAndRest(const QString &text, qsizetype from, Url &url)
{
    while (from < text.size() && isSlash(text[from]))
        ++from; // any number of slashes after the scheme
    qsizetype end = from;
    while (end < text.size() && !isSlash(text[end]) && text[end] != u'?' && text[end] != u'#')
        ++end;
    QStringView authority = QStringView(text).sliced(from, end - from);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const QStringView userinfo = authority.first(at);
        const qsizetype colon = userinfo.indexOf(u':');
        appendEncoded(url.username, colon < 0 ? userinfo : userinfo.first(colon), EncodeSet::Userinfo);
        if (colon >= 0)
            appendEncoded(url.password, userinfo.sliced(colon + 1), EncodeSet::Userinfo);
        authority = authority.sliced(at + 1);
    }
    // the port follows the last ":" outside brackets
    qsizetype colon = -1;
    bool inBrackets = false;
    for (qsizetype i = 0; i < authority.size(); ++i) {
        if (authority[i] == u'[')
            inBrackets = true;
        else if (authority[i] == u']')
            inBrackets = false;
        else if (authority[i] == u':' && !inBrackets) {
            colon = i;
            break;
        }
    }
    const QStringView hostText = colon < 0 ? authority : authority.first(colon);
    if (hostText.isEmpty())
        return QStringLiteral("no host");
    QString error;
    url.host = WebHost::parse(hostText.toString(), &error);
    if (url.host.isEmpty())
        return error;
    if (colon >= 0) {
        const QStringView portText = authority.sliced(colon + 1);
        qint64 port = 0;
        for (const QChar c : portText) {
            if (c < u'0' || c > u'9')
                return QStringLiteral("the port is not a number");
            port = port * 10 + (c.unicode() - u'0');
            if (port > 65535)
                return QStringLiteral("the port is above 65535");
        }
        const int defaultPort = url.scheme == QLatin1String("https") ? 443 : 80;
        url.port = portText.isEmpty() || port == defaultPort ? -1 : int(port);
    }
    qsizetype pathFrom = end;
    if (pathFrom < text.size() && isSlash(text[pathFrom]))
        ++pathFrom;
    const qsizetype rest = parsePath(text, pathFrom, url.path);
    parseQueryAndFragment(text, rest, url);
    return QString();
}

// A reference against a base of the same scheme: `text` from `from` is what follows the scheme, if any.
QString parseRelative(const QString &text, qsizetype from, const Url &base, Url &url)
{
    const qsizetype n = text.size() - from;
    if (n >= 2 && isSlash(text[from]) && isSlash(text[from + 1]))
        return parseAuthorityAndRest(text, from, url); // scheme-relative
    url.username = base.username;
    url.password = base.password;
    url.host = base.host;
    url.port = base.port;
    if (n == 0) {
        url.path = base.path;
        url.query = base.query;
        return QString();
    }
    const QChar c = text[from];
    if (c == u'?' || c == u'#') {
        url.path = base.path;
        if (c == u'#')
            url.query = base.query;
        parseQueryAndFragment(text, from, url);
        return QString();
    }
    if (isSlash(c)) {
        ++from; // an absolute path
    } else {
        // the base's path but its last segment, which gives way to the reference; made in one piece
        const qsizetype slash = base.path.lastIndexOf(u'/');
        url.path.reserve((slash < 0 ? base.path.size() : slash) + n + 1);
        url.path += slash < 0 ? QStringView(base.path) : QStringView(base.path).first(slash);
    }
    const qsizetype rest = parsePath(text, from, url.path);
    parseQueryAndFragment(text, rest, url);
    return QString();
}

bool isAsciiAlpha(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme in lower case and the position after its ":", or an empty scheme.
QString schemeOf(const QString &text, qsizetype &after)
{
    if (text.isEmpty() || !isAsciiAlpha(text[0]))
        return QString();
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u':') {
            after = i + 1;
            return text.left(i).toLower();
        }
        if (!isAsciiAlpha(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return QString();
    }
    return QString();
}

} // namespace

QString stripped(const QString &input)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
    while (begin < end && input[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && input[end - 1].unicode() <= 0x20)
        --end;
    bool inside = false;
    for (qsizetype i = begin; i < end && !inside; ++i)
        inside = input[i] == u'\t' || input[i] == u'\n' || input[i] == u'\r';
    if (!inside) // most values are clean already: no copy (a value is cleaned again when it is parsed)
        return begin == 0 && end == input.size() ? input : input.mid(begin, end - begin);
    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = input[i];
        if (c != u'\t' && c != u'\n' && c != u'\r')
            out += c;
    }
    return out;
}

namespace {
// A parsed part is ASCII (everything else is escaped), so its bytes are its characters.
void appendAscii(QByteArray &out, const QString &part)
{
    const qsizetype at = out.size();
    out.resize(at + part.size());
    char *to = out.data() + at;
    for (const QChar c : part) {
        if (c.unicode() >= 0x80) { // never from the parser; kept right all the same
            out.truncate(at);
            out += part.toUtf8();
            return;
        }
        *to++ = char(c.unicode());
    }
}
} // namespace

QByteArray Url::hrefUtf8() const
{
    // one allocation: this runs for every link of every page
    char port[8];
    qsizetype portLength = 0;
    if (this->port >= 0) {
        for (int rest = this->port; rest > 0 || portLength == 0; rest /= 10)
            port[portLength++] = char('0' + rest % 10);
        std::reverse(port, port + portLength);
    }
    const bool userinfo = !username.isEmpty() || !password.isEmpty();
    QByteArray out;
    out.reserve(scheme.size() + 3 + (userinfo ? username.size() + password.size() + 2 : 0) + host.size()
                + (portLength ? portLength + 1 : 0) + path.size() + (query.isNull() ? 0 : query.size() + 1)
                + (fragment.isNull() ? 0 : fragment.size() + 1));
    appendAscii(out, scheme);
    out += "://";
    if (userinfo) {
        appendAscii(out, username);
        if (!password.isEmpty()) {
            out += ':';
            appendAscii(out, password);
        }
        out += '@';
    }
    appendAscii(out, host);
    if (portLength) {
        out += ':';
        out.append(port, portLength);
    }
    appendAscii(out, path);
    if (!query.isNull()) {
        out += '?';
        appendAscii(out, query);
    }
    if (!fragment.isNull()) {
        out += '#';
        appendAscii(out, fragment);
    }
    return out;
}

QString Url::href() const
{
    return QString::fromUtf8(hrefUtf8());
}

Result parse(const QString &rawInput, const Url *base)
{
    const QString input = stripped(rawInput);
    Result result;
    Url &url = result.url;
    qsizetype after = 0;
    const QString scheme = schemeOf(input, after);
    if (!scheme.isEmpty()) {
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            result.error = QStringLiteral("not an http or https URL");
            return result;
        }
        url.scheme = scheme;
        // "http:page.html" on an http page is relative to it; on any other page it names a host
        if (base && base->isValid() && base->scheme == scheme)
            result.error = parseRelative(input, after, *base, url);
        else
            result.error = parseAuthorityAndRest(input, after, url);
    } else if (base && base->isValid()) {
        url.scheme = base->scheme;
        result.error = parseRelative(input, 0, *base, url);
    } else {
        result.error = QStringLiteral("no scheme");
    }
    if (!result.error.isEmpty())
        result.url = Url();
    return result;
}

} // namespace WebUrl
