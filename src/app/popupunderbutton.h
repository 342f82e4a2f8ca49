#pragma once

class QMenu;
class QPushButton;

// Shows a drop-down menu under a button. A click on the same button within 100 ms of that menu
// closing (the click that closed it) does not open it again at once.
void PopupUnderButton(QPushButton *button, QMenu *menu);
