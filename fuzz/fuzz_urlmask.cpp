// The ignore masks: a mask (field 1) against a text (field 2). For ASCII masks without sets the
// result agrees with a plain matcher of "*" and "?" (a "?" right after a "*" is absorbed by it).
#include "platform/error.h"
#include "crawl/links/urlmask.h"
#include "fuzzinput.h"

#include <vector>

namespace {

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

char16_t folded(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool plainMatch(const QString &mask, const QString &text)
{
    // the "?"s and "*"s right after a "*" add nothing
    QString pattern;
    for (const QChar c : mask) {
        if (!pattern.isEmpty() && pattern.back() == u'*' && (c == u'?' || c == u'*'))
            continue;
        pattern += c;
    }
    const qsizetype m = pattern.size();
    const qsizetype n = text.size();
    std::vector<char> row(size_t(n + 1), 0), next(size_t(n + 1), 0);
    row[0] = 1;
    for (qsizetype j = 1; j <= n; ++j)
        row[size_t(j)] = 0;
    for (qsizetype i = 1; i <= m; ++i) {
        const char16_t p = pattern.at(i - 1).unicode();
        next[0] = p == u'*' ? row[0] : 0;
        for (qsizetype j = 1; j <= n; ++j) {
            if (p == u'*')
                next[size_t(j)] = row[size_t(j)] || next[size_t(j - 1)];
            else if (p == u'?')
                next[size_t(j)] = row[size_t(j - 1)];
            else
                next[size_t(j)] = row[size_t(j - 1)] && folded(p) == folded(text.at(j - 1).unicode());
        }
        row.swap(next);
    }
    return row[size_t(n)] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> f = FuzzInput::fields(data, size, 2);
    const QString &mask = f.at(0);
    const QString &text = f.at(1);
    const UrlMask compiled(mask);
    bool matched = false;
    try {
        matched = compiled.matches(text);
    } catch (const OrvantaError &) {
        FUZZ_CHECK(!compiled.isValid());
        return 0;
    }
    if (isPlainAscii(mask) && isPlainAscii(text) && !mask.contains(u'['))
        FUZZ_CHECK(matched == plainMatch(mask, text));
    return 0;
}
