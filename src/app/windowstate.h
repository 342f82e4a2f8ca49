#pragma once

class QMainWindow;
class QTreeView;
class SettingsStore;

// Where the window stood and how wide the list's columns were: written when the window closes,
// restored when it opens on a screen the stored place fits (else the window keeps its first place).
namespace WindowState {
void restore(QMainWindow &window, QTreeView &list, const SettingsStore &settings);
void save(const QMainWindow &window, const QTreeView &list, SettingsStore &settings);
} // namespace WindowState
