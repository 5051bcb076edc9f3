// Small builders of the controls the windows place by pixel.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace pexo::ui {

// A label named `name` (the object name the translation pass and the tests
// find it by) showing `caption` at (x, y), in `font` when one is given, and
// sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                  const std::optional<QFont>& font = std::nullopt);

}  // namespace pexo::ui
