#pragma once

class QWidget;

namespace WindowPlacement {

// Moves a top-level window (at its present size) to the middle of its screen's available area.
void centreOnScreen(QWidget *window);

} // namespace WindowPlacement
