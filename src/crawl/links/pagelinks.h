#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <atomic>
#include <type_traits>

// The links a page holds, read with an HTML parser (libxml2's streaming HTML parser, fed the page
// text in pieces): every link-bearing attribute in document order (href of a, area and link; src of
// img, script, iframe, frame, embed, source, track, audio, video and image inputs; every srcset
// candidate; poster; data of object; cite; the URL of a meta refresh; data-src on any element), or
// the <loc> entries of a sitemap. Values come decoded by the parser; text, comments, scripts and
// styles are never links.
namespace PageLinks {

enum class Format : quint8 {
    None,    // not read for links (images, PDF, JSON, plain text, ...)
    Html,    // text/html, XHTML, or a body without a type that starts like HTML
    Sitemap, // an XML body whose root is <urlset> or <sitemapindex>
};

// How a body is read: by its Content-Type (the header's value; empty when none came), and, for XML
// or a body without a type, by how it starts.
Format formatOf(QByteArrayView contentType, QByteArrayView body);

struct Found
{
    QByteArray links; // every value in UTF-8, each followed by a NUL, in document order
    QString baseHref; // the first <base href>, decoded; null when the page has none
    QByteArray ids;   // when asked for: every id attribute and <a name>, each followed by a NUL
    bool stopped = false; // the run flag fell while the page was read: the list may be short

    // Each link in turn; an `each` that returns false ends the walk.
    template<typename Each> void forEach(Each &&each) const
    {
        for (qsizetype at = 0; at < links.size();) {
            const qsizetype end = links.indexOf('\0', at);
            if constexpr (std::is_same_v<decltype(each(QByteArrayView())), bool>) {
                if (!each(QByteArrayView(links).sliced(at, end - at)))
                    return;
            } else {
                each(QByteArrayView(links).sliced(at, end - at));
            }
            at = end + 1;
        }
    }
    template<typename Each> void forEachId(Each &&each) const
    {
        for (qsizetype at = 0; at < ids.size();) {
            const qsizetype end = ids.indexOf('\0', at);
            each(QByteArrayView(ids).sliced(at, end - at));
            at = end + 1;
        }
    }
};

// Reads the page text (UTF-8). Between pieces it looks at `running` (when given): once it is false
// the page is read on for a second at most, as a transfer may finish, then given up. With `withIds`
// the names a #fragment can point at are gathered too.
Found read(const QByteArray &text, Format format, const std::atomic<bool> *running = nullptr,
           qint64 stopGraceMs = 1000, bool withIds = false);

// The candidates' URLs of a srcset value, in order.
QList<QByteArrayView> srcsetUrls(QByteArrayView value);
// The URL of a meta refresh's content ("5; url=next.html"); empty when it names none.
QByteArrayView refreshUrl(QByteArrayView content);

} // namespace PageLinks
