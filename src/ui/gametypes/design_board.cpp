/*
 * Draws and edits a 5×5 game-type design: cage colours, thin grid lines, walls, an outline of the
 * current cage, marked problem cells, one letter per cage, pattern dots and a keyboard cursor.
 * Setters store their value and repaint. Mouse and keys never change the design directly. They
 * move the cursor and emit signals, and the owner applies the change and passes the result back
 * through setDesign. In pattern mode, clicks and Enter toggle reveals and the cage keys do
 * nothing.
 */
#include "ui/gametypes/design_board.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "engine/board/board.h"
#include "ui/app/fonts.h"
#include "ui/app/handler_guard.h"
#include "ui/game/board_colours.h"

namespace pexo::ui {

namespace {

// A 4 px wall pen centred on the outer line at 2 spans pixels 0 to 4, so the outer walls are not
// clipped at the widget edge.
constexpr int kMargin = 2;  // room for the outer walls
constexpr int kWallWidth = 4;

}  // namespace

QColor CageColour(char letter) {
  // 'A' to 'Z' map to 0 to 25 and 'a' to 'z' to 26 to 51. For example, 'C' gives 2 and hue 274,
  // and 'b' gives 27 and 3699 % 360 = 99.
  const int index = letter >= 'a' ? letter - 'a' + 26 : letter - 'A';
  // Hues a golden angle apart, so that cages drawn one after another differ.
  const int hue = (index * 137) % 360;
  return QColor::fromHsl(hue, 150, 215);
}

DesignBoard::DesignBoard(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  setFont(PixelFont(12, true));
  // The design starts with a cage map in which every cell is kNoCage, so a fresh board paints all
  // white.
  design_.cages.emplace();
  design_.cages->fill(kNoCage);
}

QSize DesignBoard::sizeHint() const { return {5 * kCellSize + 2 * kMargin, 5 * kCellSize + 2 * kMargin}; }

void DesignBoard::setDesign(const GameTypeDesign& design) {
  design_ = design;
  update();
}

void DesignBoard::setMarked(std::vector<int> cells) {
  marked_ = std::move(cells);
  update();
}

void DesignBoard::setCurrentCage(char letter) {
  currentCage_ = letter;
  update();
}

void DesignBoard::setPatternMode(bool on) {
  patternMode_ = on;
  update();
}

void DesignBoard::setCursorCell(int cell) {
  // Codes that are not cells, and the cell already under the cursor, are ignored, so cursorMoved
  // fires only on a real move.
  if (!IsCellCode(cell) || cell == cursor_) return;
  cursor_ = cell;
  update();
  emit cursorMoved(cell);
}

QRect DesignBoard::cellRect(int cell) const {
  return {kMargin + (ColumnOf(cell) - 1) * kCellSize, kMargin + (RowOf(cell) - 1) * kCellSize, kCellSize, kCellSize};
}

int DesignBoard::cellAt(const QPoint& point) const {
  // Integer division truncates toward zero, so a point just left of or above the margin would
  // still give 1. The explicit check against kMargin rejects those points; points past the fifth
  // cell give 6 and are rejected too, returning 0.
  const int column = (point.x() - kMargin) / kCellSize + 1;
  const int row = (point.y() - kMargin) / kCellSize + 1;
  if (point.x() < kMargin || point.y() < kMargin || row > 5 || column > 5) return 0;
  return CellCode(row, column);
}

void DesignBoard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A light sheet on every desktop: the cages' colours are light, and the
  // board's light colours read on them.
  const BoardColours& colours = LightBoardColours();
  // When the design has no cage map, cageOf reports kNoCage without reading the empty map.
  const CageMap map = design_.cages ? *design_.cages : CageMap{};
  auto cageOf = [&](int cell) { return design_.cages ? map[CellIndex(cell)] : kNoCage; };

  // Cells: white outside cages, a light colour of their own inside.
  for (int index = 0; index < kCellCount; ++index) {
    const int cell = CodeOfIndex(index);
    const char letter = cageOf(cell);
    painter.fillRect(cellRect(cell), letter == kNoCage ? colours.paper : CageColour(letter));
  }
  // Thin lines between all cells.
  painter.setPen(QPen(colours.marks, 1));
  for (int k = 0; k <= 5; ++k) {
    painter.drawLine(kMargin + k * kCellSize, kMargin, kMargin + k * kCellSize, kMargin + 5 * kCellSize);
    painter.drawLine(kMargin, kMargin + k * kCellSize, kMargin + 5 * kCellSize, kMargin + k * kCellSize);
  }
  // Walls where neighbouring cells belong to different cages.
  const Walls walls = design_.cages ? WallsOfMap(map) : design_.walls;
  painter.setPen(QPen(colours.lines, kWallWidth, Qt::SolidLine, Qt::SquareCap));
  // h[i] holds horizontal line i at y = margin + i·cell, one segment per column. v[r] holds the
  // vertical lines of row r, one segment per line.
  for (int i = 0; i < kWallLines; ++i)
    for (int c = 1; c <= 5; ++c)
      if (walls.h[i][c - 1]) {
        const int y = kMargin + i * kCellSize;
        painter.drawLine(kMargin + (c - 1) * kCellSize, y, kMargin + c * kCellSize, y);
      }
  for (int r = 1; r <= 5; ++r)
    for (int x = 1; x <= kWallLines; ++x)
      if (walls.v[r - 1][x - 1]) {
        const int left = kMargin + (x - 1) * kCellSize;
        painter.drawLine(left, kMargin + (r - 1) * kCellSize, left, kMargin + r * kCellSize);
      }

  // The current cage outlined, the cells of the problems in red.
  if (currentCage_ && !patternMode_) {
    painter.setPen(QPen(colours.highlight, 2));
    for (int index = 0; index < kCellCount; ++index)
      if (cageOf(CodeOfIndex(index)) == currentCage_) painter.drawRect(cellRect(CodeOfIndex(index)).adjusted(4, 4, -5, -5));
  }
  painter.setPen(QPen(colours.conflict, 3));
  for (int cell : marked_)
    if (IsCellCode(cell)) painter.drawRect(cellRect(cell).adjusted(6, 6, -7, -7));
  // Each cage's letter in its first cell, over the frames; the revealed
  // cells of a pattern.
  std::vector<char> named;
  painter.setFont(PixelFont(11, true));
  for (int index = 0; index < kCellCount; ++index) {
    const int cell = CodeOfIndex(index);
    const QRect box = cellRect(cell).adjusted(5, 3, -4, -3);
    const char letter = cageOf(cell);
    if (letter != kNoCage && std::find(named.begin(), named.end(), letter) == named.end()) {
      named.push_back(letter);
      painter.setPen(colours.digit);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString(QChar::fromLatin1(letter)));
    }
    if (design_.patternReveal && design_.pattern[static_cast<std::size_t>(index)]) {
      painter.setPen(Qt::NoPen);
      // Pattern mode draws the dots in the digit colour so they stand out while being edited.
      painter.setBrush(patternMode_ ? colours.digit : colours.revealed);
      const QPoint centre = cellRect(cell).center();
      painter.drawEllipse(centre, 7, 7);
      painter.setBrush(Qt::NoBrush);
    }
  }
  // The keyboard's cursor, while the board has the focus.
  if (hasFocus()) {
    // The dashed cursor is drawn only while the board has focus; the focus handlers repaint to
    // show or hide it.
    painter.setPen(QPen(colours.digit, 2, Qt::DashLine));
    painter.drawRect(cellRect(cursor_).adjusted(2, 2, -3, -3));
  }
}

void DesignBoard::mousePressEvent(QMouseEvent* event) {
  RunGuarded([&] {
    if (event->button() != Qt::LeftButton) return;
    const int cell = cellAt(event->position().toPoint());
    if (!cell) return;
    setFocus(Qt::MouseFocusReason);
    setCursorCell(cell);
    // A pattern click toggles a reveal without recording a press, so later moves and the release
    // do nothing.
    if (patternMode_) {
      emit revealToggled(cell);
      return;
    }
    pressedCell_ = cell;
    dragMoved_ = false;
    emit cellPressed(cell);
  });
}

void DesignBoard::mouseMoveEvent(QMouseEvent* event) {
  RunGuarded([&] {
    if (!pressedCell_) return;
    const int cell = cellAt(event->position().toPoint());
    // A drag signals only on entering a new cell. dragMoved_ tells the release handler that the
    // press became a drag.
    if (!cell || cell == cursor_) return;
    dragMoved_ = true;
    setCursorCell(cell);
    emit cellDragged(cell);
  });
}

void DesignBoard::mouseReleaseEvent(QMouseEvent* event) {
  RunGuarded([&] {
    if (event->button() != Qt::LeftButton || !pressedCell_) return;
    const int cell = pressedCell_;
    // The press is cleared before the signal, so later mouse moves no longer drag.
    pressedCell_ = 0;
    emit cellReleased(cell, dragMoved_);
  });
}

void DesignBoard::keyPressEvent(QKeyEvent* event) {
  RunGuarded([&] {
    const int row = RowOf(cursor_), column = ColumnOf(cursor_);
    switch (event->key()) {
      // Arrows are clamped to rows and columns 1 to 5, so the cursor stops at the edge.
      case Qt::Key_Left: setCursorCell(CellCode(row, std::max(1, column - 1))); break;
      case Qt::Key_Right: setCursorCell(CellCode(row, std::min(5, column + 1))); break;
      case Qt::Key_Up: setCursorCell(CellCode(std::max(1, row - 1), column)); break;
      case Qt::Key_Down: setCursorCell(CellCode(std::min(5, row + 1), column)); break;
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (patternMode_)
          emit revealToggled(cursor_);
        else
          emit addRequested(cursor_);
        break;
      case Qt::Key_N:
        if (!patternMode_) emit newCageRequested(cursor_);
        break;
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        if (!patternMode_) emit removeRequested(cursor_);
        break;
      // Other keys go to the base class and skip the accept below.
      default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
  });
}

void DesignBoard::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void DesignBoard::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace pexo::ui
