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

class TForm_pauzicka : public QDialog {
  Q_OBJECT

 public:
  // `translate` puts the window into the interface language when it is
  // first shown.
  TForm_pauzicka(const Clock& clock, std::function<void(QWidget*)> translate, QWidget* owner);

  // The pause length to take off the solving time: the one shown at the last
  // refresh.
  std::int64_t TakenOffMs() const { return meter_.LengthMs(); }
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const Clock& clock_;
  std::function<void(QWidget*)> translate_;
  PauseMeter meter_;
  QLabel* Label1 = nullptr;
  QTimer* Timer1 = nullptr;
  bool translated_ = false;
};

}  // namespace pexo::ui
