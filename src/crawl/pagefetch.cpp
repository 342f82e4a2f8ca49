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

QString pageTextFromBody(QByteArray body)
{
    // the page is held once at a time: the bytes go to the file and are read back into the same
    // buffer, the bytes are released once decoded, the decoded text once its line ends are set
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tmpXXXXXX"));
        if (!file.open())
            throw ScanError(file.errorString());
        const qsizetype size = body.size();
        if (file.write(body) != size || !file.flush())
            throw ScanError(file.errorString());
        body = QByteArray();
        if (!file.seek(0))
            throw ScanError(file.errorString());
        body = file.read(size);
        if (body.size() != size)
            throw ScanError(file.errorString());
    } // the file is removed here, on every path

    QString text = TextCodec::decode(body);
    body = QByteArray();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return TextTools::withCrLfLines(text);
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
    HttpResult result = HttpGet::get(url, options, context);
    if (result.stopped) {
        page.stopped = true;
        return page;
    }
    page.failed = result.failed;
    page.failure = result.failureMessage;
    page.finalUrl = result.finalUrl;
    try {
        page.text = pageTextFromBody(std::move(result.body));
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
