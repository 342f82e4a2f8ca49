/*
 * Saves and restores the main window's place, its maximized state and the list's column widths as
 * comma-separated numbers in the settings store. restore applies each stored value only when it
 * parses and fits; save writes them back when the window closes.
 */
#include "app/windowstate.h"

#include "app/settingsstore.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QTreeView>

namespace {
// "a,b,c" as numbers; empty when any part is no number >= 0.
QList<int> numbers(const QString &text)
{
    QList<int> out;
    // Empty parts are skipped, so "1,,2" gives 1 and 2; one bad part discards all, so "10,x" gives
    // an empty list and nothing is applied.
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 0)
            return {};
        out.append(n);
    }
    return out;
}

QString joined(const QList<int> &values)
{
    QStringList parts;
    for (const int v : values)
        parts.append(QString::number(v));
    return parts.join(u',');
}
} // namespace

void WindowState::restore(QMainWindow &window, QTreeView &list, const SettingsStore &settings)
{
    const QList<int> widths = numbers(settings.read(SettingsKeys::ColumnWidths));
    // The last column fills the remaining width and is not restored; a stored 0 is skipped and
    // others are clamped, so 5 becomes 20 and 9000 becomes 4000.
    for (int column = 0; column < widths.size() && column < list.header()->count() - 1; ++column) {
        if (widths[column] > 0)
            list.setColumnWidth(column, qBound(20, widths[column], 4000));
    }

    const QList<int> place = numbers(settings.read(SettingsKeys::WindowPlace));
    if (place.size() == 4) {
        // The size is first raised to the window's minimum size hint, and the rectangle is used
        // only if one screen's available area holds all of it, so a place on a screen no longer
        // present is ignored.
        const QRect rect(place[0], place[1], qMax(place[2], window.minimumSizeHint().width()),
                         qMax(place[3], window.minimumSizeHint().height()));
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().contains(rect)) {
                window.setGeometry(rect);
                break;
            }
        }
    }
    // The maximized flag is added to the current state rather than replacing it.
    if (settings.read(SettingsKeys::WindowMaximized) == QLatin1String("1"))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowState::save(const QMainWindow &window, const QTreeView &list, SettingsStore &settings)
{
    QList<int> widths;
    for (int column = 0; column < list.header()->count() - 1; ++column) // the last one fills the rest
        widths.append(list.columnWidth(column));
    QString ignored; // the window is closing: a refused write has no one left to tell
    settings.write(SettingsKeys::ColumnWidths, joined(widths), &ignored);
    const bool maximized = window.isMaximized();
    settings.write(SettingsKeys::WindowMaximized, maximized ? QStringLiteral("1") : QStringLiteral("0"), &ignored);
    // While maximized the place is not written, so the stored place stays the last one from a
    // normal window.
    if (!maximized) {
        const QRect r = window.geometry();
        settings.write(SettingsKeys::WindowPlace, joined({r.x(), r.y(), r.width(), r.height()}), &ignored);
    }
}
