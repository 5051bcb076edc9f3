#include "ui/game/board_colours.h"

#include <QPalette>

namespace pexo::ui {

const BoardColours& LightBoardColours() {
  // Against white paper: black digits, the hint's orange darkened to read
  // (#e8590c gave 3.6:1), the revealed grey of the main board also in the
  // solution window (its #8c8c8c gave 3.4:1).
  static const BoardColours light{
      .paper = QColor(0xff, 0xff, 0xff),
      .focus = QColor(0xff, 0xf0, 0xa8),
      .digit = QColor(0x00, 0x00, 0x00),
      .revealed = QColor(0x6d, 0x6d, 0x6d),
      .highlight = QColor(0x15, 0x60, 0xbd),
      .conflict = QColor(0xc0, 0x1c, 0x28),
      .hint = QColor(0xbb, 0x48, 0x0a),
      .marks = QColor(0x60, 0x60, 0x60),
      .lines = QColor(0x00, 0x00, 0x00),
  };
  return light;
}

const BoardColours& BoardColoursFor(const QPalette& palette) {
  // Against dark paper the same roles in light tones.
  static const BoardColours dark{
      .paper = QColor(0x1e, 0x1e, 0x1e),
      .focus = QColor(0x43, 0x38, 0x00),
      .digit = QColor(0xff, 0xff, 0xff),
      .revealed = QColor(0xaa, 0xaa, 0xaa),
      .highlight = QColor(0x6c, 0xb6, 0xff),
      .conflict = QColor(0xff, 0x8f, 0x87),
      .hint = QColor(0xff, 0x99, 0x40),
      .marks = QColor(0xb4, 0xb4, 0xb4),
      .lines = QColor(0xd0, 0xd0, 0xd0),
  };
  return palette.color(QPalette::Active, QPalette::Base).lightness() < 128 ? dark : LightBoardColours();
}

}  // namespace pexo::ui
