/*
 * Compiles a wildcard mask once, in the constructor, into fixed-width elements that each note
 * whether a "*" stood before them, closed by an End element. Matching walks elements and text
 * together and, on a mismatch, goes back only to the latest starred element with one more
 * character given to the star. A mask fault stops compiling and is kept as a 1-based position,
 * which errorMessage reports and matches throws.
 */
#include "crawl/links/urlmask.h"

#include "platform/error.h"
#include "crawl/links/texttools.h"

using TextTools::upperAscii;

namespace {
// Caps how many elements may carry skipTo; consecutive stars set the same flag, so "**b" uses one.
constexpr int kMaxStarredElements = 30;
}

UrlMask::UrlMask(const QString &mask) : m_mask(mask)
{
    compile();
}

QString UrlMask::errorMessage() const
{
    return QStringLiteral("'%1' is an invalid mask at (%2)").arg(m_mask).arg(m_errorPosition);
}

void UrlMask::compile()
{
    const qsizetype n = m_mask.size();
    bool skip = false;
    int starred = 0;
    // Appends one element; returns false (and records the 1-based position) when too many elements
    // follow a "*".
    auto write = [&](Element e, qsizetype index) {
        if (skip && ++starred > kMaxStarredElements) {
            m_errorPosition = index + 1;
            return false;
        }
        e.skipTo = skip;
        m_elements.push_back(e);
        skip = false;
        return true;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = m_mask.at(i).unicode();
        Element e;
        if (c == u'*') {
            skip = true;
            continue;
        }
        if (c == u'?') {
            // a "?" right after a "*" is absorbed by it
            if (!skip) {
                e.kind = Kind::Any;
                if (!write(e, i))
                    return;
            }
            continue;
        }
        if (c == u'[') {
            if (!scanSet(i, e) || !write(e, i))
                return;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(m_mask.at(i + 1).unicode())) {
            // A surrogate pair is one element that must meet the same two code units, compared
            // exactly.
            e.kind = Kind::Pair;
            e.first = c;
            e.second = m_mask.at(++i).unicode();
        } else {
            e.kind = Kind::Literal;
            // Stored upper-cased and compared with upper-cased text, so "a" and "A" match each
            // other; other characters match only themselves.
            e.first = upperAscii(c);
        }
        if (!write(e, i))
            return;
    }
    Element end;
    // End matches only at the text's end; when the mask ends in "*", its skipTo lets matches
    // succeed at once.
    write(end, n);
}

// Reads a set starting at the "[" at i; leaves i on its closing "]".
bool UrlMask::scanSet(qsizetype &i, Element &e)
{
    const qsizetype n = m_mask.size();
    e.kind = Kind::Set;
    ++i;
    if (i < n && m_mask.at(i) == u'!') {
        e.negate = true;
        ++i;
    }
    bool haveLast = false;
    char16_t last = 0;
    while (i < n && m_mask.at(i) != u']') {
        const char16_t c = m_mask.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(m_mask.at(i + 1).unicode())) {
            ++i; // a pair is never a member of a set
        } else if (c == u'-') {
            // A "-" with no member before it, as in "[-a]", fails at the dash's position.
            if (!haveLast) {
                m_errorPosition = i + 1;
                return false;
            }
            ++i;
            if (i >= n)
                break; // the set is not closed
            const char16_t high = upperAscii(m_mask.at(i).unicode());
            // Both ends are upper-cased, so "[a-f]" sets "A" to "F"; a range whose high end is
            // below the previous member, as in "[z-a]", adds nothing, and codes above 255 are
            // dropped.
            for (unsigned x = last; x <= high && x <= 255; ++x)
                e.members.set(x);
        } else {
            last = upperAscii(c);
            haveLast = true;
            if (last <= 255)
                e.members.set(last);
        }
        ++i;
    }
    if (i >= n || e.members.none()) {
        // An unclosed set fails one past the mask's end; an empty one, "a[]", fails at its "]",
        // position 3.
        m_errorPosition = qMin(i, n) + 1;
        return false;
    }
    return true;
}

bool UrlMask::elementMatches(const Element &e, const QString &text, qsizetype at) const
{
    const qsizetype n = text.size();
    switch (e.kind) {
    case Kind::End:
        return at == n;
    case Kind::Any:
        return at < n;
    case Kind::Literal:
        return at < n && upperAscii(text.at(at).unicode()) == e.first;
    case Kind::Pair:
        return at + 1 < n && text.at(at).unicode() == e.first && text.at(at + 1).unicode() == e.second;
    case Kind::Set: {
        if (at >= n)
            return false;
        const char16_t c = upperAscii(text.at(at).unicode());
        // Characters above 255 are never members, so a negated set accepts them.
        const bool member = c <= 255 && e.members.test(c);
        return member != e.negate;
    }
    }
    return false;
}

bool UrlMask::matches(const QString &text) const
{
    if (!isValid())
        throw OrvantaError(errorMessage());

    // Every element but the end consumes a fixed number of characters, so the last "*" is the only
    // point worth returning to: the match costs at most text length x element count.
    const qsizetype n = text.size();
    const qsizetype count = qsizetype(m_elements.size());
    qsizetype ti = 0;
    qsizetype ei = 0;
    qsizetype starElement = -1;
    qsizetype starText = 0;
    for (;;) {
        if (ei < count) {
            const Element &e = m_elements[size_t(ei)];
            // The star point is recorded only on first arrival; on a retry starElement already
            // equals ei and starText keeps its advanced value.
            if (e.skipTo && starElement != ei) {
                if (e.kind == Kind::End)
                    return true;
                starElement = ei;
                starText = ti;
            }
            if (elementMatches(e, text, ti)) {
                if (e.kind == Kind::End)
                    return true;
                ti += e.kind == Kind::Pair ? 2 : 1;
                ++ei;
                continue;
            }
        }
        // Trace "*.html" on "a.html": "." fails at 0, so the star takes "a" (starText 1) and the
        // rest runs to End. Once the star holds all the text, there is nothing left to retry.
        if (starElement < 0 || starText >= n)
            return false;
        ti = ++starText;
        ei = starElement;
    }
}
