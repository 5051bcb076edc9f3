/*
 * Paints a solid rectangle or an outline, and lets mouse clicks pass through to the widgets
 * beneath.
 */
#include "core/shape.h"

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
  QPen pen(color_);
  pen.setWidth(penWidth_);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  // Keep the whole pen inside the widget.
  const int inset = penWidth_ / 2;
  // With pen width 2 the inset is 1, so the rectangle shrinks by 1 at top-left and 2 at
  // bottom-right, because drawRect covers one pixel past its rectangle.
  painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

}  // namespace pexo::ui
