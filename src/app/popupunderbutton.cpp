/*
 * Opens the menu under its button; because exec blocks until the menu closes, the close time is
 * kept with the button and menu in file-wide QPointers, which turn null if either object is
 * destroyed.
 */
#include "app/popupunderbutton.h"

#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<QPushButton> g_lastButton;
QPointer<QMenu> g_lastMenu;
quint32 g_closedAt = 0;

quint32 tickCount()
{
    return quint32(QDeadlineTimer::current().deadline()); // milliseconds of a monotonic clock
}
} // namespace

void PopupUnderButton(QPushButton *button, QMenu *menu)
{
    // The unsigned difference stays correct when the 32-bit tick wraps, and a match forgets the
    // pair, so a third click opens the menu again.
    if (button == g_lastButton && menu == g_lastMenu && quint32(tickCount() - g_closedAt) < 100) {
        g_lastButton = nullptr;
        g_lastMenu = nullptr;
        return;
    }
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    g_closedAt = tickCount();
    g_lastButton = button;
    g_lastMenu = menu;
}
