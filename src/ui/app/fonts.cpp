#include "ui/app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStringList>

namespace pexo::ui {

void LoadProgramFonts() {
  // A substitute is taken only where Tahoma itself is missing, so it is set
  // without listing the system's fonts first (that alone costs the start
  // several milliseconds).
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QLineEdit* MakeCellBox(QWidget* parent, const QString& prefix, int code, int fontPixels) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(prefix + QString::number(code));
  box->setProperty("Tag", code);
  box->setMaxLength(1);
  box->setFrame(false);
  box->setAlignment(Qt::AlignCenter);
  box->setFont(PixelFont(fontPixels, true));
  box->setTextMargins(0, 0, 0, 0);
  return box;
}

void StyleCellBoxes(QWidget* grid, const QString& disabledColor) {
  grid->setStyleSheet(QStringLiteral("QLineEdit { background: palette(base); padding: 0px; }"
                                     "QLineEdit:disabled { color: %1; }")
                          .arg(disabledColor));
}

}  // namespace pexo::ui
