/*
 * Shows a puzzle's solution in a small tool window that stays on top. The constructor draws the
 * board: white paper, a 2-pixel outline and grey lines between rows and columns. It lays 25
 * single-digit boxes over the board, stored by CellIndex of each cell code. ShowBoard fills the
 * boxes from a Board and brings the window forward; closing the window emits closed.
 */
#include "core/riesenie5x5_f.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/fonts.h"

#include "core/shape.h"

namespace pexo::ui {
namespace {

// Left and top edges of each column's and row's cell; each box sits 2 pixels inside them.
constexpr std::array<int, 5> kX = {13, 67, 121, 175, 229};
constexpr std::array<int, 5> kY = {15, 62, 108, 155, 201};

}  // namespace

TForm_riesenie5x5::TForm_riesenie5x5(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form_riesenie5x5"));
  setWindowTitle(QStringLiteral("Riesenie stvorca 5x5~25"));
  setFixedSize(298, 261);

  // White inside the outline, like the board: no light strips between the
  // digit boxes and the grid lines.
  auto* paper = new Shape(Shape::Kind::Filled, 0, this, palette().color(QPalette::Base));
  paper->setGeometry(11, 13, 271, 234);

  auto* outline = new Shape(Shape::Kind::Outline, 2, this);
  outline->setObjectName(QStringLiteral("Shape1"));
  outline->setGeometry(11, 13, 271, 234);
  for (int i = 1; i < 5; ++i) {
    auto* v = new Shape(Shape::Kind::Filled, 1, this, QColor(0x80, 0x80, 0x80));
    v->setGeometry(11 + i * 54, 13, 1, 234);
    auto* h = new Shape(Shape::Kind::Filled, 1, this, QColor(0x80, 0x80, 0x80));
    // From the third line on it moves up a pixel (for i=3: 13+141-1=153), matching kY's
    // alternating steps of 47 and 46.
    h->setGeometry(11, 13 + i * 47 - (i > 2 ? 1 : 0), 271, 1);
  }

  StyleCellBoxes(this, QStringLiteral("#8c8c8c"));
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]")), this);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) {
      const int code = CellCode(r, c);
      QLineEdit* box = MakeCellBox(this, QStringLiteral("M1B_R"), code, 32);
      box->setValidator(digits);
      box->setGeometry(kX[static_cast<std::size_t>(c - 1)] + 2, kY[static_cast<std::size_t>(r - 1)] + 2, 49, 41);
      boxes_[static_cast<std::size_t>(CellIndex(code))] = box;
    }
}

void TForm_riesenie5x5::ShowBoard(const Board& board, const std::function<void(QWidget*)>& translate) {
  // Translation runs only on the first call; the flag is set even without a function, so a later
  // one is ignored.
  if (!translated_ && translate) translate(this);
  translated_ = true;
  for (int i = 0; i < kCellCount; ++i) {
    QLineEdit* box = boxes_[static_cast<std::size_t>(i)];
    const std::uint8_t given = board.givens[static_cast<std::size_t>(i)];
    // Givens are disabled and solved cells are enabled but read-only, so the two look different.
    if (given != 0) {
      box->setText(QString::number(given));
      box->setEnabled(false);
      box->setReadOnly(false);
    } else {
      box->setText(QString::number(board.solution[static_cast<std::size_t>(i)]));
      box->setEnabled(true);
      box->setReadOnly(true);
    }
  }
  show();
  raise();
}

void TForm_riesenie5x5::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace pexo::ui
