// Where the pieces of the boards lie, in pixels: the cells, grid lines and
// outline of the main window's board and of the solution window's grid, and
// the sum labels and wall segments around the main board. The engine names
// these pieces; only the windows know where they are drawn.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>
#include <array>

#include "engine/board/board.h"
#include "engine/gametypes/game_definition.h"
#include "ui/game/board_colours.h"

class QLineEdit;
class QWidget;

namespace pexo::ui {

class Shape;

// One 5 x 5 grid of digit boxes inside its outline.
struct GridLayout {
  QRect frame;                                   // the outline and the white paper inside it
  std::array<QRect, kBoardSize - 1> verticals;   // thin lines between the columns
  std::array<QRect, kBoardSize - 1> horizontals; // thin lines between the rows
  std::array<QRect, kCellCount> cells;           // the digit boxes, row by row
};

// The board page of the main window.
const GridLayout& MainBoardLayout();
// The solution window.
const GridLayout& SolutionGridLayout();

// The main board's sum labels and wall segments.
QRect SideLabelRect(Side side, int item);
QRect DiagonalLabelRect(std::string_view label);  // kDiagonal1Label or kDiagonal2Label
QRect WallRect(const WallShape& wall);

// What BuildCellGrid made.
struct CellGrid {
  Shape* outline = nullptr;  // "Shape1"
  std::array<QLineEdit*, kCellCount> cells{};
};

// Makes a grid of `layout` in `parent` in `colours`: the paper, the outline,
// the thin grey lines (named Shape2.. for the columns and Shape6.. for the
// rows when `nameLines`), then the digit boxes named `prefix` + cell code
// that take one digit, in `fontPixels`, disabled boxes showing revealed digits.
CellGrid BuildCellGrid(QWidget* parent, const GridLayout& layout, const QString& prefix, int fontPixels,
                       const BoardColours& colours, bool nameLines);

// A cell's colours with the background of the cell that has the keyboard
// focus, on both boards, so that the player sees at a glance where typing goes.
QPalette WithFocusBackground(QPalette palette, const BoardColours& colours);

}  // namespace pexo::ui
