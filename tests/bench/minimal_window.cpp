// The yardstick of the start-up benchmark: a bare Qt Widgets main window with
// a menu bar and 25 line edits, about what the game's first window shows.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal Qt window"));
  for (const char* title : {"File", "Game type", "Difficulty", "Program", "Language", "Help"})
    window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
  auto* board = new QWidget(&window);
  auto* grid = new QGridLayout(board);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) grid->addWidget(new QLineEdit(board), r, c);
  window.setCentralWidget(board);
  window.resize(785, 420);
  window.show();
  return app.exec();
}
