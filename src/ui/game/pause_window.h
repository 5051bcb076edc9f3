// The pause window: a small borderless window above all others that shows
// how long the pause lasts; OK keeps that time out of the solving time.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/base/clock.h"
#include "engine/game/game.h"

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

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const Clock& clock_;
  std::function<void(QWidget*)> translate_;
  PauseMeter meter_;
  QLabel* pauseLengthLabel_ = nullptr;
  QTimer* pauseTimer_ = nullptr;
  bool translated_ = false;
};

}  // namespace pexo::ui
