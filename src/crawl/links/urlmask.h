#pragma once

#include <QString>
#include <bitset>
#include <vector>

// An ignore-URL mask: "*" any run, "?" one character, "[set]" and "[!set]", every other character
// itself (ASCII letters ignoring case). The whole text must match the whole mask. A mask is compiled
// once; testing a text against an invalid mask raises OrvantaError with the mask's fault position.
class UrlMask
{
public:
    explicit UrlMask(const QString &mask);

    bool isValid() const { return m_errorPosition == 0; }
    // Throws OrvantaError "'<mask>' is an invalid mask at (<position>)" when the mask is invalid.
    bool matches(const QString &text) const;
    QString errorMessage() const;

private:
    enum class Kind { Literal, Pair, Set, Any, End };
    struct Element
    {
        Kind kind = Kind::End;
        bool skipTo = false; // preceded by "*"
        bool negate = false;
        char16_t first = 0;
        char16_t second = 0;
        std::bitset<256> members;
    };

    void compile();
    bool scanSet(qsizetype &i, Element &element);
    bool elementMatches(const Element &e, const QString &text, qsizetype at) const;

    QString m_mask;
    std::vector<Element> m_elements;
    qsizetype m_errorPosition = 0; // 1-based; 0 for a valid mask
};
