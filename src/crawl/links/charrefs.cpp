/*
 * Decodes character references in an attribute value. decodeAttribute scans for each "&", hands
 * "&#" to decodeNumeric and anything else to decodeNamed, and copies the text between references
 * unchanged. Each decoder appends to a scratch string and returns how many input characters it
 * used, or 0 to leave the "&" as text. Named references are found by binary search in
 * CharRefTable, so the table's code-unit order is a precondition. appendCodePoint maps invalid
 * code points to U+FFFD and maps 0x80 to 0x9F through kC1Replacements.
 */
#include "crawl/links/charrefs.h"

#include "crawl/links/charreftable.h"

#include <algorithm>
#include <cstring>

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiHex(char16_t c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isAsciiAlnum(char16_t c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int hexValue(char16_t c)
{
    if (isAsciiDigit(c))
        return c - u'0';
    // This is called only on hex digits. OR-ing with 0x20 lowers an ASCII capital, so 'B' gives
    // 'b' and the value 11.
    return (c | 0x20) - u'a' + 10;
}

// What the references 0x80 to 0x9F stand for: the characters of windows-1252 at those bytes.
constexpr char16_t kC1Replacements[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendCodePoint(QString &out, char32_t cp)
{
    // Zero, values beyond U+10FFFF and surrogates become U+FFFD. Values from 0x80 to 0x9F take
    // kC1Replacements[cp - 0x80], so 0x85 takes the entry at index 5.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    else if (cp >= 0x80 && cp <= 0x9F)
        cp = kC1Replacements[cp - 0x80];
    out += QString::fromUcs4(&cp, 1);
}

// A numeric reference starting at `at` (the "&"); returns the characters it used, 0 when it is none.
qsizetype decodeNumeric(const QString &text, qsizetype at, QString &out)
{
    qsizetype i = at + 2; // after "&#"
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < text.size() && (hex ? isAsciiHex(text[i].unicode()) : isAsciiDigit(text[i].unicode())); ++i) {
        const char16_t c = text[i].unicode();
        // value never exceeds 0x10FFFF, so value * 16 + 15 cannot overflow. Once the value is too
        // large, the remaining digits are still used, and "&#99999999;" yields one U+FFFD.
        const char32_t next = hex ? value * 16 + char32_t(hexValue(c)) : value * 10 + char32_t(c - u'0');
        if (next > 0x10FFFF)
            tooLarge = true;
        else
            value = next;
    }
    // "&#;", or "&#x" with no digits after it, stays text.
    if (i == digitsStart)
        return 0;
    if (i < text.size() && text[i] == u';')
        ++i;
    appendCodePoint(out, tooLarge ? char32_t(0x110000) : value);
    return i - at;
}

const CharRefTable::Entry *findName(QStringView name)
{
    const auto *begin = CharRefTable::kEntries;
    const auto *end = begin + CharRefTable::kEntryCount;
    const auto *it = std::lower_bound(begin, end, name, [](const CharRefTable::Entry &e, QStringView n) {
        return QStringView(e.name).compare(n) < 0;
    });
    return (it != end && QStringView(it->name) == name) ? it : nullptr;
}

// A named reference starting at `at`; returns the characters it used, 0 when it stays text.
qsizetype decodeNamed(const QString &text, qsizetype at, QString &out)
{
    constexpr qsizetype kLongestName = 32;
    qsizetype end = at + 1;
    // The run holds at most 32 letters and digits.
    while (end < text.size() && end - at <= kLongestName && isAsciiAlnum(text[end].unicode()))
        ++end;
    const QStringView run = QStringView(text).mid(at + 1, end - at - 1);
    if (run.isEmpty())
        return 0;
    if (end < text.size() && text[end] == u';') {
        // A run ended by ";" is looked up with the ";" included, and the whole reference, ";"
        // included, is used.
        if (const auto *entry = findName(QStringView(text).mid(at + 1, end - at))) {
            out += QStringView(entry->value);
            return end - at + 1;
        }
    }
    // the longest legacy name (written without ";") that begins the run
    for (qsizetype length = run.size(); length > 0; --length) {
        const auto *entry = findName(run.left(length));
        if (!entry)
            continue;
        const qsizetype after = at + 1 + length;
        // A letter or digit after the match means the match was shorter than the run. The
        // reference then stays text, and no shorter name is tried.
        if (after < text.size() && (text[after] == u'=' || isAsciiAlnum(text[after].unicode())))
            return 0; // in an attribute value this is text, not a reference
        out += QStringView(entry->value);
        // The count of used characters includes the "&".
        return length + 1;
    }
    return 0;
}

} // namespace

namespace CharRefs {

QString decodeAttribute(const QString &value)
{
    qsizetype amp = value.indexOf(u'&');
    if (amp < 0)
        return value;
    QString out;
    out.reserve(value.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        out += QStringView(value).mid(copied, amp - copied);
        QString decoded;
        const bool numeric = amp + 1 < value.size() && value[amp + 1] == u'#';
        const qsizetype used = numeric ? decodeNumeric(value, amp, decoded) : decodeNamed(value, amp, decoded);
        if (used > 0) {
            out += decoded;
            copied = amp + used;
        } else {
            out += u'&';
            // Only the "&" is passed over, so in "&&amp;" the second reference still decodes.
            copied = amp + 1;
        }
        amp = value.indexOf(u'&', copied);
    }
    out += QStringView(value).mid(copied);
    return out;
}

} // namespace CharRefs
