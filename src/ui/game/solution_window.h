// The solution window: the dealt square in a small tool window that stays
// above the main window without blocking it.
#pragma once

#include <QPalette>
#include <QWidget>
#include <array>
#include <functional>

#include "engine/board/board.h"
#include "engine/language/text_ids.h"

class QLineEdit;

namespace pexo::ui {

class SolutionWindow : public QWidget {
  Q_OBJECT

 public:
  // `texts` words what a screen reader says of each box.
  SolutionWindow(TextLookup texts, QWidget* owner);

  // Fills the boxes from `board` and shows the window, translated on its first
  // showing: revealed cells greyed, the others read-only, each named by its
  // row, column and digit.
  void showBoard(const Board& board, const std::function<void(QWidget*)>& translate);
  QLineEdit* cellBox(int code) const { return boxes_[static_cast<std::size_t>(CellIndex(code))]; }

 signals:
  // The window was closed by its own close button or Esc.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Esc closes the window, as it closes a dialog.
  void keyPressEvent(QKeyEvent* event) override;
  // The box with the focus shows it with a background of its own.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TextLookup texts_;
  std::array<QLineEdit*, kCellCount> boxes_{};
  QPalette plainBox_;
  QPalette focusedBox_;
  bool translated_ = false;
};

}  // namespace pexo::ui
