// Process entry of the game: the data folders, the program's windows over the
// system clock, and the event loop.
#include <filesystem>

#include "app/application.h"
#include "app/artwork.h"
#include "app/fonts.h"
#include "app/program.h"
#include "app/text_codec.h"

using namespace pexo;
using namespace pexo::ui;

namespace {

void CreateDataFolders(const std::filesystem::path& folder) {
  for (std::string_view name : {folders::Def, folders::Ini, folders::Sav, folders::Hlp, folders::Dat, folders::Tmp,
                                folders::Log}) {
    std::error_code ec;
    std::filesystem::create_directories(folder / name, ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  LoadProgramFonts();
  // The player's text goes into the files in the ANSI code page of the
  // user's locale, as the Windows desktop keeps it.
  SetAnsiCodePage(AnsiCodePageOfLocale(UserLocaleName()));
  QApplication::setWindowIcon(ProgramIcon());

  const std::filesystem::path folder = ProgramFolder();
  CreateDataFolders(folder);
  SystemClock clock;
  // Destroyed when the event loop has returned: its end writes the settings
  // and the register.
  Program program(folder, clock, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  program.Show();
  return app.exec();
}
