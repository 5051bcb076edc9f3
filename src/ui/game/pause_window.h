// The pause window: a small borderless window above all others that shows
// how long the pause lasts; OK keeps that time out of the solving time.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/base/clock.h"
#include "engine/game/game.h"

class QFrame;
class QRect;
class QLabel;
class QTimer;

namespace pexo::ui {

class PauseWindow : public QDialog {
  Q_OBJECT

 public:
  // `translate` puts the window into the interface language when it is
  // first shown.
  PauseWindow(const Clock& clock, std::function<void(QWidget*)> translate, QWidget* owner);

  // The pause length to take off the solving time: the one shown at the last
  // refresh.
  std::int64_t takenOffMs() const { return meter_.LengthMs(); }
  void onPauseTick();
  // Places the window over `area` (global coordinates), grown where the
  // area is larger, so that the board stays hidden while the pause lasts.
  void cover(const QRect& area);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The window's design size; it grows to cover a larger board.
  static constexpr int kWidth = 256, kHeight = 255;
  const Clock& clock_;
  std::function<void(QWidget*)> translate_;
  PauseMeter meter_;
  QFrame* panel_ = nullptr;
  QWidget* content_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* pauseLengthLabel_ = nullptr;
  QTimer* pauseTimer_ = nullptr;
  bool translated_ = false;
};

}  // namespace pexo::ui
