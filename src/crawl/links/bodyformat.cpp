#include "crawl/links/pagelinks.h"

// How a body is read for links: by its content type, and by how it starts where the type says XML or
// no type came (as a browser sniffs an untyped body).
namespace PageLinks {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool startsWithIgnoringCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() && qstrnicmp(text.data(), prefix.size(), prefix.data(), prefix.size()) == 0;
}

// The body from its first character that is not a blank or a UTF-8 byte-order mark.
QByteArrayView content(QByteArrayView body)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    while (!body.isEmpty() && isBlank(body.front()))
        body = body.sliced(1);
    return body;
}

// The local name of an XML body's root element (declarations, comments and the doctype skipped),
// looked for in the body's first 64 KiB; empty when none is found there.
QByteArrayView xmlRootName(QByteArrayView body)
{
    QByteArrayView rest = content(body.first(qMin<qsizetype>(body.size(), 64 * 1024)));
    while (rest.startsWith('<')) {
        QByteArrayView close = "?>";
        if (rest.startsWith("<!--"))
            close = "-->";
        else if (rest.startsWith("<!") || rest.startsWith("<?"))
            close = rest.startsWith("<?") ? QByteArrayView("?>") : QByteArrayView(">");
        else {
            qsizetype end = 1;
            while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '>' && rest[end] != '/')
                ++end;
            QByteArrayView name = rest.sliced(1, end - 1);
            const qsizetype colon = name.lastIndexOf(':');
            return colon < 0 ? name : name.sliced(colon + 1);
        }
        const qsizetype at = rest.indexOf(close);
        if (at < 0)
            return QByteArrayView();
        rest = content(rest.sliced(at + close.size()));
    }
    return QByteArrayView();
}

Format xmlFormat(QByteArrayView body)
{
    const QByteArrayView root = xmlRootName(body);
    if (root == QByteArrayView("urlset") || root == QByteArrayView("sitemapindex"))
        return Format::Sitemap;
    if (root == QByteArrayView("html"))
        return Format::Html;
    return Format::None;
}

// Whether an untyped body starts the way HTML does: one of the tags a browser sniffs for, after blanks.
bool looksLikeHtml(QByteArrayView body)
{
    static const char *const starts[] = {"<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV",
                                         "<FONT", "<TABLE", "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P",
                                         "<!--"};
    const QByteArrayView text = content(body);
    for (const char *start : starts) {
        const QByteArrayView tag(start);
        if (startsWithIgnoringCase(text, tag) && text.size() > tag.size()
            && (text[tag.size()] == ' ' || text[tag.size()] == '>'))
            return true;
    }
    return false;
}

} // namespace

Format formatOf(QByteArrayView contentType, QByteArrayView body)
{
    const qsizetype semicolon = contentType.indexOf(';');
    QByteArray type = (semicolon < 0 ? contentType : contentType.first(semicolon)).toByteArray().trimmed().toLower();
    if (type.isEmpty()) {
        if (content(body).startsWith("<?xml"))
            return xmlFormat(body);
        return looksLikeHtml(body) ? Format::Html : Format::None;
    }
    if (type == "text/html" || type == "application/xhtml+xml")
        return Format::Html;
    if (type == "text/xml" || type == "application/xml" || type.endsWith("+xml"))
        return xmlFormat(body);
    return Format::None;
}

} // namespace PageLinks
