/*
 * Holds the fixed pixel geometry of the main board and of the solution grid, and builds a grid's
 * widgets from it. Each grid layout is computed on first use and kept in a function-local static.
 * BuildCellGrid creates the paper and the outline, then the thin inner lines, then one validated
 * digit box per cell. Side labels, diagonal labels and cage walls come from separate lookups into
 * fixed coordinate tables.
 */
#include "ui/game/board_layout.h"

#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>

#include "ui/app/fonts.h"
#include "ui/game/shape.h"

namespace pexo::ui {
namespace {

// Converts an int index to std::size_t for std::array subscripts.
constexpr std::size_t At(int k) { return static_cast<std::size_t>(k); }

// The sum labels are all this size.
constexpr int kLabelWidth = 34, kLabelHeight = 25;

// The lines the walls run along: the x of the vertical lines and the y of
// the horizontal ones, 4 pixels thick. A segment runs from its line over the
// whole cell to the far side of the next line, so segments meet at the
// corners without gaps.
constexpr std::array<int, kWallLines> kWallLineX = {44, 97, 152, 207, 261, 317};
constexpr std::array<int, kWallLines> kWallLineY = {66, 113, 160, 208, 255, 303};
constexpr int kWallThickness = 4;

GridLayout MakeMainBoardLayout() {
  // Uneven sizes: column c spans cellX[c] to cellX[c] + cellW[c] - 1. For example, column 0 is 48
  // to 96, and the line after it is at 100.
  constexpr std::array<int, kBoardSize> cellX = {48, 101, 156, 211, 265};
  constexpr std::array<int, kBoardSize> cellW = {49, 51, 51, 50, 52};
  constexpr std::array<int, kBoardSize> cellY = {70, 117, 165, 212, 259};
  constexpr std::array<int, kBoardSize> cellH = {42, 43, 42, 43, 43};
  constexpr std::array<int, kBoardSize - 1> lineX = {100, 154, 209, 263};
  constexpr std::array<int, kBoardSize - 1> lineY = {115, 162, 209, 256};
  GridLayout layout;
  // The cells sit one pixel inside this frame.
  layout.frame = QRect(47, 69, 271, 234);
  for (int i = 0; i < kBoardSize - 1; ++i) {
    // Each inner line is one pixel thick and runs across the frame.
    layout.verticals[At(i)] = QRect(lineX[At(i)], 69, 1, 233);
    layout.horizontals[At(i)] = QRect(47, lineY[At(i)], 270, 1);
  }
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardSize; ++c)
      layout.cells[At(r * kBoardSize + c)] = QRect(cellX[At(c)], cellY[At(r)], cellW[At(c)], cellH[At(r)]);
  return layout;
}

GridLayout MakeSolutionGridLayout() {
  constexpr std::array<int, kBoardSize> cellX = {15, 69, 123, 177, 231};
  constexpr std::array<int, kBoardSize> cellY = {17, 64, 110, 157, 203};
  GridLayout layout;
  layout.frame = QRect(11, 13, 271, 234);
  for (int i = 1; i < kBoardSize; ++i) {
    // Columns have a regular 54-pixel pitch, so the lines start 65, 119. Rows are 47 apart, and
    // the third line on is one pixel higher, giving 60, 107, 153, 200.
    layout.verticals[At(i - 1)] = QRect(11 + i * 54, 13, 1, 234);
    layout.horizontals[At(i - 1)] = QRect(11, 13 + i * 47 - (i > 2 ? 1 : 0), 271, 1);
  }
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardSize; ++c)
      layout.cells[At(r * kBoardSize + c)] = QRect(cellX[At(c)], cellY[At(r)], 49, 41);
  return layout;
}

}  // namespace

const GridLayout& MainBoardLayout() {
  // Built on the first call and shared afterwards.
  static const GridLayout layout = MakeMainBoardLayout();
  return layout;
}

const GridLayout& SolutionGridLayout() {
  static const GridLayout layout = MakeSolutionGridLayout();
  return layout;
}

// Left and right labels share the row's y, top and bottom the column's x. `item` must be 0 to
// kSideItems - 1.
QRect SideLabelRect(Side side, int item) {
  constexpr std::array<int, kSideItems> rowY = {80, 126, 174, 223, 271};
  constexpr std::array<int, kSideItems> columnX = {59, 113, 169, 223, 279};
  switch (side) {
    case Side::Left: return QRect(13, rowY[At(item)], kLabelWidth, kLabelHeight);
    case Side::Right: return QRect(326, rowY[At(item)], kLabelWidth, kLabelHeight);
    case Side::Top: return QRect(columnX[At(item)], 40, kLabelWidth, kLabelHeight);
    case Side::Bottom: break;
  }
  // Bottom, and any value outside the enum, land in the bottom row at y 306.
  return QRect(columnX[At(item)], 306, kLabelWidth, kLabelHeight);
}

QRect DiagonalLabelRect(std::string_view label) {
  // Any label other than kDiagonal1Label goes to the right corner at x 333.
  return QRect(label == kDiagonal1Label ? 8 : 333, 31, kLabelWidth, kLabelHeight);
}

QRect WallRect(const WallShape& wall) {
  if (wall.horizontal) {
    const int c = wall.cell;
    return QRect(kWallLineX[At(c - 1)], kWallLineY[At(wall.line)],
                 kWallLineX[At(c)] + kWallThickness - kWallLineX[At(c - 1)], kWallThickness);
  }
  const int r = wall.cell, x = wall.line;
  return QRect(kWallLineX[At(x - 1)], kWallLineY[At(r - 1)], kWallThickness,
               kWallLineY[At(r)] + kWallThickness - kWallLineY[At(r - 1)]);
}

CellGrid BuildCellGrid(QWidget* parent, const GridLayout& layout, const QString& prefix, int fontPixels,
                       const BoardColours& colours, bool nameLines) {
  CellGrid grid;
  // Inside the outline the board is all paper, so the narrow gaps between
  // the digit boxes and the grid lines read as part of the cells.
  auto* paper = new Shape(Shape::Kind::Filled, 0, parent, colours.paper);
  paper->setGeometry(layout.frame);
  grid.outline = new Shape(Shape::Kind::Outline, 2, parent, colours.lines);
  grid.outline->setObjectName(QStringLiteral("Shape1"));
  grid.outline->setGeometry(layout.frame);

  // The inner lines are one-pixel grey in both colour sets.
  const QColor thin(0x80, 0x80, 0x80);
  for (int i = 0; i < kBoardSize - 1; ++i) {
    auto* v = new Shape(Shape::Kind::Filled, 1, parent, thin);
    // Verticals are named from Shape2 and the horizontals right after them, for example Shape6 to
    // Shape9 when there are four of each. With nameLines false they stay unnamed.
    if (nameLines) v->setObjectName(QStringLiteral("Shape%1").arg(2 + i));
    v->setGeometry(layout.verticals[At(i)]);
    auto* h = new Shape(Shape::Kind::Filled, 1, parent, thin);
    if (nameLines) h->setObjectName(QStringLiteral("Shape%1").arg(2 + kBoardSize - 1 + i));
    h->setGeometry(layout.horizontals[At(i)]);
  }

  // One validator, owned by the parent, is shared by every box; it accepts a single digit 0 to 9.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]")), parent);
  for (int i = 0; i < kCellCount; ++i) {
    QLineEdit* box =
        MakeCellBox(parent, prefix, CodeOfIndex(i), fontPixels, colours.paper, colours.digit, colours.revealed);
    box->setValidator(digits);
    box->setGeometry(layout.cells[At(i)]);
    grid.cells[At(i)] = box;
  }
  return grid;
}

QPalette WithFocusBackground(QPalette palette, const BoardColours& colours) {
  // Only the Active and Inactive groups get the focus colour; Disabled keeps the palette's base.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base, colours.focus);
  return palette;
}

}  // namespace pexo::ui
