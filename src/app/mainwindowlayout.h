#pragma once

#include "app/mainwindowcontrols.h"

class QAbstractItemModel;
class QMainWindow;

// Builds the main window as designed: its boxes and panels, the results list over `results`, the
// menus, the status bar and the timers, each control named by its component name. It wires nothing
// but the menus' own forwarding; the window's parts connect to the controls.
namespace MainWindowLayout {
MainWindowControls build(QMainWindow &window, const QString &vendorHost, QAbstractItemModel &results);

// parts of build, in their own files
void addMenus(QMainWindow &window, MainWindowControls &c);
void nameControls(const MainWindowControls &c);
} // namespace MainWindowLayout
