#pragma once

#include "app/appservices.h"

#include <QList>
#include <QObject>
#include <QUrl>

class QPlainTextEdit;

// Fills the URL list from a text file: chosen with "Load URL List...", or dropped anywhere on the
// window. Each dropped file replaces the list, so the last one wins; a file that cannot be read shows
// a box and ends the drop. A web link dragged from a browser (an http or https address, or text that
// is one) is added to the list as a line of its own.
class UrlListLoader : public QObject
{
public:
    UrlListLoader(QPlainTextEdit &urlList, const AppServices &services, QWidget *window);

    bool load(const QString &path); // false when the file could not be read (the box was shown)
    void loadDropped(const QList<QUrl> &files);
    void addWebLinks(const QList<QUrl> &links);
    void askAndLoad();              // the open dialog, then load

protected:
    // Files and web links dropped on the window or any box are handled here: the text boxes would
    // otherwise take them as text (their address inserted, or a mask added). Other dragged text stays
    // theirs, but for a web link written as text dropped on the URL list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit &m_urlList;
    AppServices m_services;
    QWidget *m_window;
};
