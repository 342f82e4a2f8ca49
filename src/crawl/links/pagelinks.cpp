#include "crawl/links/pagelinks.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <QElapsedTimer>
#include <cstring>
#include <mutex>

namespace PageLinks {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

QByteArrayView view(const xmlChar *text)
{
    return text ? QByteArrayView(reinterpret_cast<const char *>(text)) : QByteArrayView();
}

// Which attributes of an element carry a link; data-src counts on every element.
constexpr unsigned Href = 1, Src = 2, Srcset = 4, Poster = 8, Data = 16, Cite = 32;

unsigned linkAttributesOf(QByteArrayView e)
{
    // by length first: this runs for every element of every page
    switch (e.size()) {
    case 1:
        return e[0] == 'a' ? Href : e[0] == 'q' ? Cite : 0;
    case 3:
        return e == QByteArrayView("img") ? Src | Srcset : (e == QByteArrayView("del") || e == QByteArrayView("ins")) ? Cite : 0;
    case 4:
        return (e == QByteArrayView("area") || e == QByteArrayView("link")) ? Href : 0;
    case 5:
        if (e == QByteArrayView("video"))
            return Src | Poster;
        // an input's src counts only for type=image
        return (e == QByteArrayView("frame") || e == QByteArrayView("embed") || e == QByteArrayView("track")
                || e == QByteArrayView("audio") || e == QByteArrayView("input")) ? Src : 0;
    case 6:
        if (e == QByteArrayView("source"))
            return Src | Srcset;
        if (e == QByteArrayView("object"))
            return Data;
        return (e == QByteArrayView("script") || e == QByteArrayView("iframe")) ? Src : 0;
    case 10:
        return e == QByteArrayView("blockquote") ? Cite : 0;
    default:
        return 0;
    }
}

struct Reader
{
    Format format = Format::Html;
    bool withIds = false;
    Found found;
    bool inLoc = false;
    QByteArray loc;

    void add(QByteArrayView value)
    {
        found.links.append(value.data(), value.size());
        found.links.append('\0');
    }

    static QByteArrayView attribute(const xmlChar **atts, QByteArrayView name)
    {
        for (const xmlChar **a = atts; a && a[0]; a += 2) {
            if (view(a[0]) == name)
                return a[1] ? view(a[1]) : QByteArrayView("");
        }
        return QByteArrayView();
    }

    void startElement(QByteArrayView name, const xmlChar **atts)
    {
        if (format == Format::Sitemap) {
            if (name == QByteArrayView("loc")) {
                inLoc = true;
                loc.clear();
            }
            return;
        }
        if (!atts)
            return; // no attributes, no links
        if (withIds) {
            // what a fragment can name: any element's id, and the name of an <a>
            for (const xmlChar **a = atts; a[0]; a += 2) {
                const QByteArrayView attributeName = view(a[0]);
                if (a[1] && a[1][0] && (attributeName == QByteArrayView("id") || (attributeName == QByteArrayView("name") && name == QByteArrayView("a")))) {
                    found.ids.append(reinterpret_cast<const char *>(a[1]));
                    found.ids.append('\0');
                }
            }
        }
        if (name == QByteArrayView("base")) {
            const QByteArrayView href = attribute(atts, "href");
            if (found.baseHref.isNull() && !href.isNull())
                found.baseHref = QString::fromUtf8(href);
            return;
        }
        if (name == QByteArrayView("meta")) {
            if (equalsIgnoringCase(trimmed(attribute(atts, "http-equiv")), "refresh")) {
                const QByteArrayView url = refreshUrl(attribute(atts, "content"));
                if (!url.isEmpty())
                    add(url);
            }
        }
        unsigned wanted = linkAttributesOf(name);
        if (name == QByteArrayView("input") && !equalsIgnoringCase(trimmed(attribute(atts, "type")), "image"))
            wanted = 0;
        // the attributes in the order written; a value-less attribute names no link
        for (const xmlChar **a = atts; a && a[0]; a += 2) {
            if (!a[1])
                continue;
            const QByteArrayView attributeName = view(a[0]);
            const QByteArrayView value = view(a[1]);
            if (attributeName == QByteArrayView("data-src")
                || ((wanted & Href) && attributeName == QByteArrayView("href"))
                || ((wanted & Src) && attributeName == QByteArrayView("src"))
                || ((wanted & Poster) && attributeName == QByteArrayView("poster"))
                || ((wanted & Data) && attributeName == QByteArrayView("data"))
                || ((wanted & Cite) && attributeName == QByteArrayView("cite"))) {
                add(value);
            } else if ((wanted & Srcset) && attributeName == QByteArrayView("srcset")) {
                for (const QByteArrayView url : srcsetUrls(value))
                    add(url);
            }
        }
    }

    void endElement(QByteArrayView name)
    {
        if (format == Format::Sitemap && inLoc && name == QByteArrayView("loc")) {
            inLoc = false;
            add(loc);
            loc.clear();
        }
    }

    void characters(const xmlChar *text, int length)
    {
        if (inLoc)
            loc.append(reinterpret_cast<const char *>(text), length);
    }
};

void onStartElement(void *user, const xmlChar *name, const xmlChar **atts)
{
    static_cast<Reader *>(user)->startElement(view(name), atts);
}
void onEndElement(void *user, const xmlChar *name)
{
    static_cast<Reader *>(user)->endElement(view(name));
}
void onCharacters(void *user, const xmlChar *text, int length)
{
    static_cast<Reader *>(user)->characters(text, length);
}
void quietly(void *, const char *, ...) {}
void quietlyStructured(void *, xmlErrorPtr) {}

constexpr qsizetype kPiece = 256 * 1024;

// The push parser keeps every piece it was given; what it has read is let go here, so a large page
// is held once, by its text. Where the parser is looking ahead for the end of a token, its look-ahead
// position counts from the start of what it holds, and moves back by what was let go.
void letReadInputGo(htmlParserCtxtPtr parser)
{
    xmlParserInputPtr input = parser->input;
    if (!input || !input->buf)
        return;
    const qsizetype before = input->cur - input->base;
    xmlParserInputShrink(input);
    const qsizetype dropped = before - (input->cur - input->base);
    if (parser->checkIndex > 0)
        parser->checkIndex = parser->checkIndex > dropped ? parser->checkIndex - long(dropped) : 0;
}

} // namespace

Found read(const QByteArray &text, Format format, const std::atomic<bool> *running, qint64 stopGraceMs, bool withIds)
{
    Reader reader;
    reader.format = format;
    reader.withIds = withIds && format == Format::Html;
    if (text.isEmpty() || format == Format::None)
        return std::move(reader.found);
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    htmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC; // so the structured error handler below is the one used
    sax.startElement = onStartElement;
    if (format == Format::Sitemap) {
        // only a sitemap's text is read; on a page, text costs the parser less without a handler
        sax.endElement = onEndElement;
        sax.characters = onCharacters;
        sax.cdataBlock = onCharacters;
    }
    sax.warning = quietly;
    sax.error = quietly;
    sax.fatalError = quietly;
    sax.serror = quietlyStructured;

    htmlParserCtxtPtr parser = htmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (!parser)
        throw std::bad_alloc();
    // the text is UTF-8 already: a <meta charset> must not make the parser decode it again
    htmlCtxtUseOptions(parser, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                                   | HTML_PARSE_NODEFDTD | HTML_PARSE_IGNORE_ENC);
    // a tag still open at the end of the page is no tag, as in a browser: the parser never sees it
    const qsizetype lastOpen = text.lastIndexOf('<');
    const qsizetype end = lastOpen > text.lastIndexOf('>') ? lastOpen : text.size();
    // after a stop request the page is read on for as long as a transfer may finish, then given up
    QElapsedTimer sinceStop;
    for (qsizetype at = 0; at < end; at += kPiece) {
        if (running && !running->load()) {
            if (!sinceStop.isValid())
                sinceStop.start();
            if (sinceStop.elapsed() >= stopGraceMs) {
                reader.found.stopped = true;
                break;
            }
        }
        const qsizetype n = qMin(kPiece, end - at);
        htmlParseChunk(parser, text.constData() + at, int(n), 0);
        letReadInputGo(parser);
    }
    htmlParseChunk(parser, nullptr, 0, 1);
    htmlFreeParserCtxt(parser);
    if (reader.inLoc && !reader.loc.isEmpty())
        reader.add(reader.loc); // a sitemap cut short keeps its last entry
    return std::move(reader.found);
}

QList<QByteArrayView> srcsetUrls(QByteArrayView value)
{
    QList<QByteArrayView> urls;
    qsizetype p = 0;
    const qsizetype n = value.size();
    while (p < n) {
        while (p < n && (isBlank(value[p]) || value[p] == ','))
            ++p;
        if (p >= n)
            break;
        const qsizetype start = p;
        while (p < n && !isBlank(value[p]))
            ++p;
        QByteArrayView url = value.sliced(start, p - start);
        if (url.endsWith(',')) {
            while (url.endsWith(','))
                url.chop(1); // no descriptors follow
        } else {
            // the descriptors run to the next comma outside parentheses
            bool inParens = false;
            for (; p < n; ++p) {
                const char c = value[p];
                if (c == '(')
                    inParens = true;
                else if (c == ')')
                    inParens = false;
                else if (c == ',' && !inParens) {
                    ++p;
                    break;
                }
            }
        }
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

QByteArrayView refreshUrl(QByteArrayView content)
{
    qsizetype p = 0;
    const qsizetype n = content.size();
    const auto isDigit = [&](qsizetype i) { return i < n && content[i] >= '0' && content[i] <= '9'; };
    while (p < n && isBlank(content[p]))
        ++p;
    const qsizetype timeStart = p;
    while (isDigit(p))
        ++p;
    if (p == timeStart && !(p < n && content[p] == '.'))
        return QByteArrayView();
    while (p < n && (isDigit(p) || content[p] == '.'))
        ++p;
    if (p >= n)
        return QByteArrayView(); // a refresh of the page itself
    if (content[p] != ';' && content[p] != ',' && !isBlank(content[p]))
        return QByteArrayView();
    while (p < n && isBlank(content[p]))
        ++p;
    if (p < n && (content[p] == ';' || content[p] == ','))
        ++p;
    while (p < n && isBlank(content[p]))
        ++p;
    if (p >= n)
        return QByteArrayView();
    // "url=" is optional, in any case, with blanks around "="
    qsizetype q = p;
    if (n - q >= 3 && qstrnicmp(content.data() + q, 3, "url", 3) == 0) {
        q += 3;
        while (q < n && isBlank(content[q]))
            ++q;
        if (q < n && content[q] == '=') {
            ++q;
            while (q < n && isBlank(content[q]))
                ++q;
            p = q;
        }
    }
    char quote = 0;
    if (p < n && (content[p] == '"' || content[p] == '\'')) {
        quote = content[p];
        ++p;
    }
    QByteArrayView url = content.sliced(p);
    if (quote) {
        const qsizetype close = url.indexOf(quote);
        if (close >= 0)
            url = url.first(close);
    }
    return url;
}

} // namespace PageLinks
