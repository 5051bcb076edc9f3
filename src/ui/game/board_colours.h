// The colours of both boards (the main window's and the solution window's),
// for a light and for a dark system palette. Each digit, mark and frame
// keeps a contrast of at least 4.5:1 (kReadableContrast) against the paper
// of the cells and against the background of the cell with the focus.
#pragma once

#include <QColor>

class QPalette;

namespace pexo::ui {

struct BoardColours {
  QColor paper;      // the cells and the paper between them
  QColor focus;      // the background of the cell with the keyboard focus
  QColor digit;      // the player's digits and the solution's
  QColor revealed;   // revealed digits, on both boards
  QColor highlight;  // the highlighted digit and the outlines of a sum's cells
  QColor conflict;   // digits and cages drawn as conflicts
  QColor hint;       // the hint's frame
  QColor marks;      // pencil marks
  QColor lines;      // the board's outline and the walls of the cages
};

// The light set, or the dark one when the palette's base (the background of
// edit boxes) is dark, so that a dark desktop gets a dark board.
const BoardColours& BoardColoursFor(const QPalette& palette);
// The light set, also for what stays light on a dark desktop.
const BoardColours& LightBoardColours();

}  // namespace pexo::ui
