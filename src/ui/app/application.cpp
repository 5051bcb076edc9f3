#include "app/application.h"

#include <QMessageBox>
#include <exception>

namespace pexo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    QMessageBox::critical(activeWindow(), QStringLiteral("Chyba"), QString::fromUtf8(error.what()));
  } catch (...) {
    QMessageBox::critical(activeWindow(), QStringLiteral("Chyba"), QStringLiteral("Neznáma chyba"));
  }
  return false;
}

}  // namespace pexo::ui
