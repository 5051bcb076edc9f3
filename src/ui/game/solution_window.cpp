/*
 * Shows a puzzle's solution in a tool window that stays on top of its owner. The constructor
 * builds a grid of boxes and installs itself as each box's event filter, which swaps the box
 * palette as focus enters or leaves. showBoard fills the boxes from a board and shows the window.
 * Esc and the close button both end in closeEvent, which emits closed.
 */
#include "ui/game/solution_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

#include "engine/game/spoken_board.h"
#include "ui/app/accessibility.h"
#include "ui/app/qt_text.h"
#include "ui/game/board_layout.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

namespace names = object_name::solution_window;

SolutionWindow::SolutionWindow(TextLookup texts, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), texts_(std::move(texts)) {
  setObjectName(names::kSolutionWindow);
  setWindowTitle(QStringLiteral("Riesenie stvorca 5x5~25"));
  setFixedSize(298, 261);

  const BoardColours& colours = BoardColoursFor(palette());
  // The first box's palette is taken as the plain look for every box; the focused look is derived
  // from it.
  boxes_ = BuildCellGrid(this, SolutionGridLayout(), QStringLiteral("M1B_R"), 32, colours, false).cells;
  plainBox_ = boxes_[0]->palette();
  focusedBox_ = WithFocusBackground(plainBox_, colours);
  for (QLineEdit* box : boxes_) box->installEventFilter(this);
}

void SolutionWindow::keyPressEvent(QKeyEvent* event) {
  // Only an unmodified Esc closes; any other key, or Esc with a modifier, goes to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool SolutionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      box->setPalette(event->type() == QEvent::FocusIn ? focusedBox_ : plainBox_);
  return QWidget::eventFilter(watched, event);
}

void SolutionWindow::showBoard(const Board& board, const std::function<void(QWidget*)>& translate) {
  if (!translated_ && translate) translate(this);
  translated_ = true;
  for (int i = 0; i < kCellCount; ++i) {
    QLineEdit* box = boxes_[static_cast<std::size_t>(i)];
    const std::uint8_t given = board.givens[static_cast<std::size_t>(i)];
    // Given cells are disabled and so drawn greyed. Solved cells stay enabled but read-only, so
    // they can take focus and be read but not edited.
    if (given != 0) {
      box->setText(QString::number(given));
      box->setEnabled(false);
      box->setReadOnly(false);
    } else {
      box->setText(QString::number(board.solution[static_cast<std::size_t>(i)]));
      box->setEnabled(true);
      box->setReadOnly(true);
    }
    // Names for a screen reader are set only when a text lookup was supplied. Givens are spoken as
    // revealed and the rest as entered.
    if (texts_)
      SetSpokenName(box, ToQString(SpokenCell(CodeOfIndex(i), given ? CellContent::Revealed : CellContent::Entered,
                                              ToStdString(box->text()), std::nullopt, texts_)));
  }
  // raise brings an already open window back to the front.
  show();
  raise();
}

void SolutionWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace pexo::ui
