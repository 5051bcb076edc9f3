#include "ui/app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>

namespace pexo::ui {

void LoadProgramFonts() {
  // A substitute is taken only where Tahoma itself is missing, so it is set
  // without listing the system's fonts first (that alone costs the start
  // several milliseconds).
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

FontWarmUp::FontWarmUp()
    // Qt reads the database under a lock of its own, so the first text of
    // the start simply waits for what is left of this.
    : worker_([] { QFontDatabase::hasFamily(QStringLiteral("Tahoma")); }) {}

FontWarmUp::~FontWarmUp() { worker_.join(); }

QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QLineEdit* MakeCellBox(QWidget* parent, const QString& prefix, int code, int fontPixels, const QColor& paper,
                       const QColor& digit, const QColor& disabledDigit) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(prefix + QString::number(code));
  box->setProperty("Tag", code);
  box->setMaxLength(1);
  box->setFrame(false);
  box->setAlignment(Qt::AlignCenter);
  box->setFont(PixelFont(fontPixels, true));
  box->setTextMargins(0, 0, 0, 0);
  QPalette colours = box->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, paper);
    colours.setColor(group, QPalette::Text, group == QPalette::Disabled ? disabledDigit : digit);
  }
  box->setPalette(colours);
  return box;
}

}  // namespace pexo::ui
