// The application object. An error that escapes an event handler ends here:
// it is shown to the player and the program goes on.
#pragma once

#include <QApplication>

namespace pexo::ui {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pexo::ui
