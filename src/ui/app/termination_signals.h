// A desktop logging out (SIGTERM), Ctrl+C in a terminal (SIGINT) and a
// closed terminal (SIGHUP) end the program in order, without questions: the
// signal handler only writes to a pipe, and the event loop, reading it, ends
// itself, so the settings and the register are written as at a normal end.
// What must be kept before that (the recovery copy of a game in progress) is
// kept first.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pexo::ui {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  // Runs when a signal arrives, before the event loop ends.
  void OnEnd(std::function<void()> keep) { keep_ = std::move(keep); }

 private:
  void Received();

  QSocketNotifier* notifier_ = nullptr;
  std::function<void()> keep_;
};

}  // namespace pexo::ui
