// Process entry of the game.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "app/global.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8(pexo::constants::ProgramTitle.data(),
                                          static_cast<qsizetype>(pexo::constants::ProgramTitle.size())));
  window.setFixedSize(785, 400);
  window.show();
  return app.exec();
}
