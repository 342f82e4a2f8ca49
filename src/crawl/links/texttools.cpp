/*
 * Text helpers that work one code unit at a time with no locale rules: trimming, ASCII
 * lower-casing, line splitting and a case-blind byte search.
 */
#include "crawl/links/texttools.h"

namespace TextTools {

QString trimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    // When there is nothing to trim, the argument itself is returned and no copy is made.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString lowerAscii(const QString &text)
{
    QString out = text;
    // Writing through data() detaches out from text, so the caller's string stays unchanged.
    char16_t *data = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0, n = out.size(); i < n; ++i)
        data[i] = lowerAscii(data[i]);
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // A CR directly followed by LF is one break: "a\r\nb\n" gives "a" and "b", while
            // "\n\n" gives two empty lines.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

qsizetype indexOfAsciiLower(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const char first = needle.front();
    const qsizetype last = text.size() - needle.size();
    // Candidates come from an exact search for the first byte, which is why it must not be a
    // letter; at <= last keeps the whole needle inside the text.
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        qsizetype k = 1;
        while (k < needle.size() && lowerAscii(char16_t(uchar(text[at + k]))) == char16_t(uchar(needle[k])))
            ++k;
        if (k == needle.size())
            return at;
    }
    return -1;
}

} // namespace TextTools
