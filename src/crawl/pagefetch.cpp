#include "crawl/pagefetch.h"

#include "crawl/httpget.h"
#include "crawl/pendingerrors.h"
#include "crawl/rowicons.h"
#include "crawl/scanerror.h"
#include "crawl/texttools.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QTemporaryFile>

namespace PageFetch {

QString pageTextFromBody(const QByteArray &body)
{
    QByteArray bytes;
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tmpXXXXXX"));
        if (!file.open())
            throw ScanError(file.errorString());
        if (file.write(body) != body.size() || !file.flush())
            throw ScanError(file.errorString());
        if (!file.seek(0))
            throw ScanError(file.errorString());
        bytes = file.readAll();
        if (bytes.size() != body.size())
            throw ScanError(file.errorString());
    } // the file is removed here, on every path

    QString text = TextCodec::decode(bytes);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    if (text.isEmpty())
        return text;
    const QStringList lines = TextTools::splitLines(text);
    QString joined;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    joined.reserve(size);
    for (const QString &line : lines) {
        joined += line;
        joined += QStringLiteral("\r\n");
    }
    return joined;
}

FetchedPage fetch(const QString &url, const ScanOptions &options, PendingErrors &errors)
{
    FetchedPage page = fetchPage(url, options);
    if (page.failed)
        errors.append(url, page.failure);
    if (page.escaped)
        throw ScanError(page.escapedMessage);
    return page;
}

FetchedPage fetchPage(const QString &url, const ScanOptions &options, const HttpGet::Context &context)
{
    FetchedPage page;
    const QString lower = TextTools::lowerAscii(url.left(7));
    if (lower.startsWith(QStringLiteral("mailto:"))) {
        page.status = QStringLiteral("EMAIL");
        return page;
    }
    if (lower.startsWith(QStringLiteral("tel:"))) {
        page.status = QStringLiteral("PHONE");
        return page;
    }
    page.requested = true;
    const HttpResult result = HttpGet::get(url, options, context);
    page.failed = result.failed;
    page.failure = result.failureMessage;
    page.finalUrl = result.finalUrl;
    try {
        page.text = pageTextFromBody(result.body);
    } catch (const ScanError &e) {
        page.escaped = true; // the row gets no status; the caller records the message
        page.escapedMessage = e.message();
        return page;
    }
    page.status = result.statusLine;
    page.icon = RowIcons::forResponseCode(result.responseCode);
    return page;
}

} // namespace PageFetch
