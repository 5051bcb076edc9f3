// The program's windows are drawn in Tahoma. Where the system lacks it,
// DejaVu Sans (from the project's set-up) stands in: it has the same
// proportions and a clearly bold face for the board's digits and labels.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;
class QWidget;

namespace pexo::ui {

void LoadProgramFonts();

// Tahoma at a size in pixels, as the windows are laid out.
QFont PixelFont(int pixels, bool bold = false);

// One cell of a 5 x 5 grid of digits: a borderless, centred one-digit box
// named `prefix` + the cell code, which it also carries as its Tag.
QLineEdit* MakeCellBox(QWidget* parent, const QString& prefix, int code, int fontPixels);
// The look of every cell box inside `grid` (which holds no other edit box):
// disabled boxes keep the window colour and show their digit in
// `disabledColor`. One style sheet for the whole grid, not one a box, keeps
// the windows quick to make.
void StyleCellBoxes(QWidget* grid, const QString& disabledColor);

}  // namespace pexo::ui
