// The program's windows are drawn in Tahoma. Where the system lacks it,
// DejaVu Sans (from the project's set-up) stands in: it has the same
// proportions and a clearly bold face for the board's digits and labels.
#pragma once

#include <QFont>
#include <QString>
#include <thread>

class QLineEdit;
class QWidget;

namespace pexo::ui {

void LoadProgramFonts();

// Reads Qt's font database on the second core while the start goes on: the
// first text measured (the splash's) would otherwise wait for it. Made once
// the application object exists; the end waits for it.
class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread worker_;
};

// Tahoma at a size in pixels, as the windows are laid out.
QFont PixelFont(int pixels, bool bold = false);

// One cell of a 5 x 5 grid of digits: a borderless, centred one-digit box
// named `prefix` + the cell code, which it also carries as its Tag, on the
// `paper` colour, its digit in `digit` and, disabled (a revealed cell), in
// `disabledDigit`. The colours live in the box's palette, not in a style
// sheet: a style sheet sends every widget beneath it through the
// style-sheet engine, which made the windows with a grid noticeably slower
// to make and show.
QLineEdit* MakeCellBox(QWidget* parent, const QString& prefix, int code, int fontPixels, const QColor& paper,
                       const QColor& digit, const QColor& disabledDigit);

}  // namespace pexo::ui
