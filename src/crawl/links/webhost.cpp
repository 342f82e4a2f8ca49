/*
 * Turns the host part of a URL into its canonical text, or returns an empty string with a message
 * in *error, which must point to a string. A bracketed host is read as IPv6 into eight pieces and
 * rewritten in short form. Any other host is percent-decoded, lower-cased or passed through IDNA,
 * checked for characters a host cannot hold, and, when its last label is a number, read as IPv4
 * and rewritten in dotted decimal.
 */
#include "crawl/links/webhost.h"

#include <QByteArray>
#include <QUrl>
#include <array>
#include <optional>

namespace WebHost {

namespace {

// Gives -1 for any non-hex character, including the null QChar that ipv6Pieces reads past the end.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isForbiddenDomainCharacter(char16_t c)
{
    if (c <= 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case u'#': case u'%': case u'/': case u':': case u'<': case u'>': case u'?': case u'@':
    case u'[': case u'\\': case u']': case u'^': case u'|':
        return true;
    default:
        return false;
    }
}

// One part of an IPv4 address: decimal, octal after "0", hex after "0x"; nothing when it is no number.
std::optional<quint64> ipv4Number(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    int radix = 10;
    // "0x1F" is 31, "010" is octal 8, "09" is no number, "0" alone is decimal 0 and a bare "0x" is
    // 0.
    if (part.size() >= 2 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
        radix = 16;
        part = part.sliced(2);
    } else if (part.size() >= 2 && part[0] == u'0') {
        radix = 8;
        part = part.sliced(1);
    }
    quint64 value = 0;
    for (const QChar c : part) {
        const int digit = hexValue(c);
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        value = value * quint64(radix) + quint64(digit);
        if (value > 0xFFFFFFFFull)
            value = 0x100000000ull; // too large whatever follows; kept from growing further
    }
    return value;
}

// The labels of a domain, a trailing dot aside (as an IPv4 address may be written).
QStringView withoutTrailingDot(QStringView domain)
{
    return domain.endsWith(u'.') ? domain.chopped(1) : domain;
}

// Whether the last label (a trailing dot aside) is a number, which makes the host an IPv4 address.
bool endsInNumber(QStringView domain)
{
    const QStringView labels = withoutTrailingDot(domain);
    // For "example.com." the last label is "com"; a host ending in ".." leaves it empty, and that
    // is no number.
    const QStringView last = labels.sliced(labels.lastIndexOf(u'.') + 1);
    if (last.isEmpty())
        return false;
    bool digits = true;
    for (const QChar c : last)
        digits = digits && c >= u'0' && c <= u'9';
    if (digits)
        return true;
    // Beyond plain digits only a hex label counts: "0x1A" makes an address, while "1a" or "0xg"
    // leaves a name.
    return ipv4Number(last).has_value() && (last.startsWith(QLatin1String("0x")) || last.startsWith(QLatin1String("0X")));
}

QString parseIpv4(const QString &domain, QString *error)
{
    const QStringView labels = withoutTrailingDot(domain);
    const qsizetype count = labels.count(u'.') + 1;
    // Every label must also be a number, so "example.123" reaches this function and fails as an
    // invalid address.
    if (count > 4) {
        *error = QStringLiteral("an IPv4 address has more than four parts");
        return QString();
    }
    std::array<quint64, 4> numbers{};
    for (qsizetype i = 0, from = 0; i < count; ++i) {
        const qsizetype dot = labels.indexOf(u'.', from);
        const std::optional<quint64> n = ipv4Number(labels.sliced(from, (dot < 0 ? labels.size() : dot) - from));
        if (!n) {
            *error = QStringLiteral("invalid IPv4 address");
            return QString();
        }
        numbers[size_t(i)] = *n;
        from = dot + 1;
    }
    for (qsizetype i = 0; i + 1 < count; ++i) {
        if (numbers[size_t(i)] > 255) {
            *error = QStringLiteral("invalid IPv4 address");
            return QString();
        }
    }
    const quint64 last = numbers[size_t(count - 1)];
    // The last number fills every byte the others leave: below 2^32 with one part, below 2^24 with
    // two, below 256 with four.
    if (last >= (quint64(1) << (8 * (5 - count)))) {
        *error = QStringLiteral("invalid IPv4 address");
        return QString();
    }
    quint64 address = last;
    for (qsizetype i = 0; i + 1 < count; ++i)
        address += numbers[size_t(i)] << (8 * (3 - i));
    // dotted decimal, written by hand: this runs for every link to an address
    char text[16];
    char *out = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned byte = unsigned(address >> shift) & 0xFF;
        if (byte >= 100)
            *out++ = char('0' + byte / 100);
        if (byte >= 10)
            *out++ = char('0' + byte / 10 % 10);
        *out++ = char('0' + byte % 10);
        if (shift > 0)
            *out++ = '.';
    }
    const QLatin1StringView written(text, out - text);
    return domain == written ? domain : QString(written); // most addresses are written so already
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The eight pieces of an IPv6 address, with its "::" and an IPv4 tail; nothing when it is malformed.
std::optional<std::array<quint16, 8>> ipv6Pieces(QStringView in)
{
    std::array<quint16, 8> address{};
    int piece = 0;
    // compress is the piece index just after the zero piece a "::" reserves, or -1 until one is
    // seen.
    int compress = -1;
    qsizetype p = 0;
    const auto at = [&](qsizetype i) { return i < in.size() ? in[i] : QChar(); };
    if (at(p) == u':') {
        if (at(p + 1) != u':')
            return std::nullopt;
        p += 2;
        compress = ++piece;
    }
    while (p < in.size()) {
        if (piece == 8)
            return std::nullopt;
        // Single colons are consumed after each piece, so a colon at a piece start is the second
        // of a "::"; a second "::" fails.
        if (at(p) == u':') {
            if (compress != -1)
                return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        int value = 0;
        int length = 0;
        while (length < 4 && hexValue(at(p)) >= 0) {
            value = value * 16 + hexValue(at(p));
            ++p;
            ++length;
        }
        if (at(p) == u'.') {
            // The digits are re-read as a decimal IPv4 tail of four parts, two to a piece, without
            // leading zeros and at most 255 each; it needs two free pieces, hence piece > 6 fails.
            if (length == 0 || piece > 6)
                return std::nullopt;
            p -= length;
            int numbersSeen = 0;
            while (p < in.size()) {
                int part = -1;
                if (numbersSeen > 0) {
                    if (at(p) != u'.' || numbersSeen >= 4)
                        return std::nullopt;
                    ++p;
                }
                if (!isDigit(at(p)))
                    return std::nullopt;
                while (isDigit(at(p))) {
                    const int digit = at(p).unicode() - u'0';
                    if (part == 0)
                        return std::nullopt; // no leading zeros
                    part = part < 0 ? digit : part * 10 + digit;
                    if (part > 255)
                        return std::nullopt;
                    ++p;
                }
                address[size_t(piece)] = quint16(address[size_t(piece)] * 0x100 + part);
                ++numbersSeen;
                if (numbersSeen == 2 || numbersSeen == 4)
                    ++piece;
            }
            if (numbersSeen != 4)
                return std::nullopt;
            break;
        }
        if (at(p) == u':') {
            ++p;
            // A colon must be followed by more, so "1:2:" fails; any other character after a piece
            // fails too.
            if (p >= in.size())
                return std::nullopt;
        } else if (p < in.size()) {
            return std::nullopt;
        }
        address[size_t(piece)] = quint16(value);
        ++piece;
    }
    if (compress != -1) {
        // The pieces after the "::" are swapped to the end: "1::2" holds 1, 0, 2 in pieces 0 to 2
        // with compress 2, and the 2 moves to piece 7. Without "::", exactly eight pieces are
        // needed.
        int swaps = piece - compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[size_t(piece)], address[size_t(compress + swaps - 1)]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return std::nullopt;
    }
    return address;
}

// Lower-case hex pieces, the first longest run of two or more zero pieces written "::".
QString ipv6Text(const std::array<quint16, 8> &address)
{
    int bestStart = -1;
    int bestLength = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && address[size_t(j)] == 0)
            ++j;
        // A run must be longer than one piece, and a later run strictly longer, so 1:0:0:2:0:0:3:4
        // compresses the first run.
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    QString out = QStringLiteral("[");
    bool ignore0 = false;
    for (int i = 0; i < 8; ++i) {
        if (ignore0 && address[size_t(i)] == 0)
            continue;
        ignore0 = false;
        if (i == bestStart) {
            // A run at index 0 writes "::"; elsewhere the piece before already wrote its ":", so
            // 2001:db8:0:0:0:0:0:1 becomes "[2001:db8::1]".
            out += i == 0 ? QStringLiteral("::") : QStringLiteral(":");
            ignore0 = true;
            continue;
        }
        out += QString::number(address[size_t(i)], 16);
        if (i != 7)
            out += u':';
    }
    return out + u']';
}

} // namespace

QString parse(const QString &text, QString *error)
{
    if (text.startsWith(u'[')) {
        // A host of just "[" or "[]" fails here, since an empty address yields no pieces.
        const auto pieces = text.endsWith(u']') ? ipv6Pieces(QStringView(text).sliced(1, text.size() - 2))
                                                : std::nullopt;
        if (!pieces) {
            *error = QStringLiteral("invalid IPv6 address");
            return QString();
        }
        return ipv6Text(*pieces);
    }
    // "%XX" escapes decoded to bytes (a "%" without two hex digits stays), the bytes read as UTF-8
    const QString decoded = text.contains(u'%') ? QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8())) : text;
    bool ascii = true;
    for (const QChar c : decoded)
        ascii = ascii && c.unicode() < 0x80;
    // ASCII names are only lower-cased; others go through IDNA (UTS #46, non-transitional)
    const QString domain = ascii ? decoded.toLower() : QString::fromLatin1(QUrl::toAce(decoded, QUrl::IgnoreIDNWhitelist));
    if (domain.isEmpty()) {
        *error = QStringLiteral("invalid international domain name");
        return QString();
    }
    // The check runs on the decoded name, so "%2F" turns into "/" first and is caught here.
    for (const QChar c : domain) {
        if (isForbiddenDomainCharacter(c.unicode())) {
            *error = QStringLiteral("the host holds a character a host cannot hold (\"%1\")")
                         .arg(c.unicode() < 0x20 || c.unicode() == 0x7F ? QStringLiteral("control") : QString(c));
            return QString();
        }
    }
    if (endsInNumber(domain))
        return parseIpv4(domain, error);
    return domain;
}

} // namespace WebHost
