/*
 * Makes a named label, placed by pixel and sized to its caption.
 */
#include "ui/app/widgets.h"

#include <QLabel>

namespace pexo::ui {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                  const std::optional<QFont>& font) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  if (font) label->setFont(*font);
  label->move(x, y);
  // Sized after the font is set, so the size fits that font.
  label->adjustSize();
  return label;
}

}  // namespace pexo::ui
