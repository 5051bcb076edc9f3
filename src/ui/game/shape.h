// A plain drawn rectangle: the board outline, the thin grid lines and the
// thick wall segments.
#pragma once

#include <QColor>
#include <QWidget>

namespace pexo::ui {

class Shape : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Tag READ tag WRITE setTag)

 public:
  enum class Kind { Outline, Filled };
  Shape(Kind kind, int penWidth, QWidget* parent, QColor color = Qt::black);

  int tag() const { return tag_; }
  QColor color() const { return color_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  int penWidth_;
  QColor color_;
  int tag_ = 0;
};

}  // namespace pexo::ui
