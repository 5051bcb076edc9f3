#include "ui/app/application.h"

#include "ui/errors/exception_handler.h"

namespace pexo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The desktop file an install puts in share/applications, so a desktop
  // pairs the running windows with its menu entry and icon.
  setDesktopFileName(QStringLiteral("pexo-oxep"));
  // The windows' class (WM_CLASS) is the application's name, by default the
  // name it was started by; started through the command pexo-oxep, it would
  // not be the desktop file's StartupWMClass.
  setApplicationName(QStringLiteral("pexo_oxep"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // The last net: handlers catch their own errors at their boundary (see
  // app/handler_guard.h); what still gets through is reported here.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

}  // namespace pexo::ui
