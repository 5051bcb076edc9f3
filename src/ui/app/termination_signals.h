// A desktop logging out (SIGTERM), Ctrl+C in a terminal (SIGINT) and a
// closed terminal (SIGHUP) end the program in order, without questions: the
// signal handler only writes to a pipe, and the event loop, reading it, ends
// itself, so the settings and the register are written as at a normal end.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace pexo::ui {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 private:
  void Received();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pexo::ui
