// A desktop logging out (SIGTERM), Ctrl+C in a terminal (SIGINT) and a
// closed terminal (SIGHUP) end the program in order, without questions: the
// signal handler only records the request (engine/base/termination.h) and
// writes to a pipe, and the event loop, reading it, ends itself, so the
// settings and the register are written as at a normal end. What must be
// kept before that (the recovery copy of a game in progress) is kept first.
// A signal that comes before the event loop runs is kept too: the start
// looks at the request between its stages and before the loop starts.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pexo::ui {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers, once; called first thing in main, before the
  // application object is made, so no signal meets the default action that
  // would end the program out of order.
  static void Install();

  // Installs the handlers unless done, and reads the pipe from the event loop.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  // Runs when a signal arrives, before the event loop ends.
  void setKeepBeforeEnd(std::function<void()> keep) { keep_ = std::move(keep); }

 private:
  void Received();

  QSocketNotifier* notifier_ = nullptr;
  std::function<void()> keep_;
};

}  // namespace pexo::ui
