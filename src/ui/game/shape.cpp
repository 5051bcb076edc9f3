#include "ui/game/shape.h"

#include <QPainter>

namespace pexo::ui {

Shape::Shape(Kind kind, int penWidth, QWidget* parent, QColor color)
    : QWidget(parent), kind_(kind), penWidth_(penWidth), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (kind_ == Kind::Filled) {
    painter.fillRect(rect(), color_);
    return;
  }
  // The pen lies wholly inside the widget and reaches its edges, so a wall
  // segment drawn against the outline meets it without a gap.
  const int w = width(), h = height(), pen = penWidth_;
  painter.fillRect(0, 0, w, pen, color_);
  painter.fillRect(0, h - pen, w, pen, color_);
  painter.fillRect(0, 0, pen, h, color_);
  painter.fillRect(w - pen, 0, pen, h, color_);
}

}  // namespace pexo::ui
