// The context menu that every window of the game carries: one item, "Pomoc",
// also reached with F1 from any control of the window.
#pragma once

class QAction;
class QWidget;

namespace pexo::ui {

// Creates `PopupMenu1` with its item `Pomoc1621` on `window` and returns the
// item, for the window to connect to its help topic.
QAction* AddHelpPopup(QWidget* window);

}  // namespace pexo::ui
