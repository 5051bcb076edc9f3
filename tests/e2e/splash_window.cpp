// Shows the splash window of the game as a download shows it (512 of 2048
// bytes) in the language given, until it is killed: the screenshot script
// photographs it, since at start-up it is gone within moments.
//
//   splash_window <program folder> <language index>
#include <QApplication>
#include <cstdlib>

#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "engine/language/language.h"
#include "ui/app/splash_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  pexo::ui::LoadProgramFonts();
  QApplication::setWindowIcon(pexo::ui::ProgramIcon());
  pexo::Language language(argv[1]);
  language.LoadLanguage(std::atoi(argv[2]));
  pexo::ui::SplashWindow splash([&language](int id) { return language.LanguageText(id); });
  splash.show();
  splash.onDownloadProgress(512, 2048);
  return app.exec();
}
