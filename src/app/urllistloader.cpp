/*
 * Loads a text file into the URL list and turns drops on the window into file loads or added web
 * addresses. The constructor installs this object as an event filter on the window and on its
 * drop-accepting children, so eventFilter sees drag events before those widgets do. Dropped URLs
 * are split there into local files, which go to loadDropped and then load one by one, and http or
 * https links, which addWebLinks appends as lines. load decodes the bytes, evens out line ends and
 * replaces the whole list text; askAndLoad reaches it through the open dialog.
 */
#include "app/urllistloader.h"

#include "app/apptexts.h"
#include "platform/textcodec.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>

UrlListLoader::UrlListLoader(QPlainTextEdit &urlList, const AppServices &services, QWidget *window)
    : m_urlList(urlList), m_services(services), m_window(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Only children that exist now and already accept drops get the filter; a widget added or made
    // drop-accepting later is not watched.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool UrlListLoader::load(const QString &path)
{
    QFile file(path);
    const bool folder = QFileInfo(path).isDir();
    // A folder is reported with its own reason rather than whatever open would say about it.
    if (folder || !file.open(QIODevice::ReadOnly)) {
        const QString reason = folder ? QStringLiteral("It is a folder") : file.errorString();
        m_services.errorBox(m_window, defaultErrorText(QStringLiteral("Cannot open file \"%1\". %2")
                                                           .arg(QFileInfo(path).absoluteFilePath(), reason)),
                            AppTexts::Title);
        return false;
    }
    QString text = TextCodec::decode(file.readAll());
    // "\r\n" must go first so a Windows line end becomes one newline, not two; then any lone "\r"
    // follows: "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Only one final newline is dropped, so the editor has no empty last line: "a\n" gives "a",
    // while "a\n\n" gives "a\n".
    if (text.endsWith(u'\n'))
        text.chop(1);
    m_urlList.setPlainText(text); // its change event saves "StartURL"
    return true;
}

void UrlListLoader::loadDropped(const QList<QUrl> &files)
{
    for (const QUrl &url : files) {
        // A file that fails stops the remaining ones; files loaded before it have already replaced
        // the list, so the last good one stays shown.
        if (url.isLocalFile() && !load(url.toLocalFile()))
            return;
    }
}

namespace {
bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // A host is required, so "http:page" is refused; the scheme is compared in lower case, so
    // "HTTPS" passes.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A dragged text that is one web address and nothing else.
QUrl webLinkText(const QMimeData &data)
{
    if (!data.hasText())
        return QUrl();
    const QString text = data.text().trimmed();
    // Any whitespace refuses the text, so two addresses or a sentence around one are left to the
    // text box.
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return QUrl();
    // StrictMode makes QUrl refuse a malformed address instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    return isWebLink(url) ? url : QUrl();
}
} // namespace

void UrlListLoader::addWebLinks(const QList<QUrl> &links)
{
    for (const QUrl &link : links) {
        const QString line = link.toString(QUrl::FullyEncoded);
        // An empty list takes the line as its whole text, so no empty first line is left;
        // otherwise appendPlainText starts a new paragraph.
        if (m_urlList.toPlainText().isEmpty())
            m_urlList.setPlainText(line);
        else
            m_urlList.appendPlainText(line); // a line of its own, after the last
    }
}

void UrlListLoader::askAndLoad()
{
    const QString path = m_services.openFileName(m_window, AppTexts::LoadUrlList, AppTexts::AnyFileFilter);
    // An empty path means the dialog was cancelled, so nothing changes.
    if (!path.isEmpty())
        load(path);
}

bool UrlListLoader::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Enter and move are accepted as well as the drop so the cursor shows that a drop is possible;
    // only Drop does anything.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData &data = *drop->mimeData();
        // Any URL payload is taken here and the event is consumed, even when none of its URLs is a
        // file or web link, so the widget never inserts it as text.
        if (data.hasUrls()) {
            if (type == QEvent::Drop) {
                QList<QUrl> files;
                QList<QUrl> links;
                for (const QUrl &url : data.urls()) {
                    if (url.isLocalFile())
                        files.append(url);
                    else if (isWebLink(url))
                        links.append(url);
                }
                loadDropped(files);
                addWebLinks(links);
            }
            drop->acceptProposedAction();
            return true;
        }
        // A QPlainTextEdit receives drops through its viewport, so both the editor and its
        // viewport count as the URL list.
        const bool onUrlList = watched == &m_urlList || watched == m_urlList.viewport();
        if (onUrlList && !webLinkText(data).isEmpty()) {
            if (type == QEvent::Drop)
                addWebLinks({webLinkText(data)});
            drop->acceptProposedAction();
            return true;
        }
    }
    // Everything else, other dragged text included, goes on to the widget.
    return QObject::eventFilter(watched, event);
}
