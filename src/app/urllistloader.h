#pragma once

#include "app/appservices.h"

#include <QList>
#include <QObject>
#include <QUrl>

class QPlainTextEdit;

// Fills the URL list from a text file: chosen with "Load URL List...", or dropped anywhere on the
// window. Each dropped file replaces the list, so the last one wins; a file that cannot be read shows
// a box and ends the drop.
class UrlListLoader : public QObject
{
public:
    UrlListLoader(QPlainTextEdit &urlList, const AppServices &services, QWidget *window);

    bool load(const QString &path); // false when the file could not be read (the box was shown)
    void loadDropped(const QList<QUrl> &files);
    void askAndLoad();              // the open dialog, then load

protected:
    // Files dropped on the window or any box are loaded here: the text boxes would otherwise take them
    // as text (their address inserted, or a mask added). Dragged text stays theirs.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit &m_urlList;
    AppServices m_services;
    QWidget *m_window;
};
