// The board of the game-type editor: the 5 x 5 cells coloured by cage with
// thick walls between cages, the revealed cells of a pattern, the cells a
// problem concerns in red and a cursor for the keyboard. It draws what the
// editor gives it and tells the editor what the player did with the mouse
// and the keys; the editor changes the design.
#pragma once

#include <QWidget>
#include <vector>

#include "engine/gametypes/gametype_design.h"

namespace pexo::ui {

class DesignBoard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCellSize = 44;

  explicit DesignBoard(QWidget* parent = nullptr);

  void setDesign(const GameTypeDesign& design);
  // The cells to mark in red.
  void setMarked(std::vector<int> cells);
  // The cage cells are added to: its cells are outlined (not while the
  // pattern is drawn).
  void setCurrentCage(char letter);
  // In pattern mode a click or the space bar reveals or hides a cell.
  void setPatternMode(bool on);
  bool patternMode() const { return patternMode_; }
  int cursorCell() const { return cursor_; }
  void setCursorCell(int cell);
  // Where a cell is drawn, in the board's coordinates.
  QRect cellRect(int cell) const;
  QSize sizeHint() const override;

 signals:
  // The mouse: pressed on a cell, moved into another cell while pressed,
  // released (`moved`: the press went on to other cells).
  void cellPressed(int cell);
  void cellDragged(int cell);
  void cellReleased(int cell, bool moved);
  // The keys: space (or Enter) adds the cursor's cell to the current cage,
  // N starts a new cage with it, Delete or Backspace takes it out of its cage.
  void addRequested(int cell);
  void newCageRequested(int cell);
  void removeRequested(int cell);
  // In pattern mode: the space bar or a click on a cell.
  void revealToggled(int cell);
  void cursorMoved(int cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The cell under a point, or 0.
  int cellAt(const QPoint& point) const;

  GameTypeDesign design_;
  std::vector<int> marked_;
  char currentCage_ = 0;
  bool patternMode_ = false;
  int cursor_ = 11;
  int pressedCell_ = 0;
  bool dragMoved_ = false;
};

// The colour of a cage's cells: light, and told apart from its neighbours'
// by the letter's place in the alphabet.
QColor CageColour(char letter);

}  // namespace pexo::ui
