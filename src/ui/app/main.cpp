// Process entry of the game: the data folders, the register of dealt squares,
// the settings and the language, the windows, the event loop, and the orderly
// end that writes the settings and the register.
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "app/app_context.h"
#include "app/application.h"
#include "app/fonts.h"
#include "core/main_f.h"
#include "data/file_io.h"
#include "data/history.h"
#include "data/hry_f.h"
#include "data/konfiguracia_f.h"
#include "data/square_register.h"
#include "errors/exception_handler.h"
#include "language/language.h"
#include "language/translate_window.h"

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

  const std::filesystem::path folder = ProgramFolder();
  CreateDataFolders(folder);
  SystemClock clock;
  SquareRegister squares;
  squares.Load(SquareRegisterPath(folder));
  Language language(folder);

  AppContext context;
  context.programFolder = folder;
  context.clock = &clock;
  context.random.SeedFromClock();
  context.squares = &squares;
  context.texts = [&language](int id) { return language.LanguageText(id); };
  context.translate = [&language](QWidget* window) { TranslateWindow(window, language); };
  if (argc > 1) context.commandLineArgument = QString::fromLocal8Bit(argv[1]);
  InstallExceptionHandler({folder, {}, context.texts, &clock});

  int exitCode = 0;
  {
    TForm_main main(context);
    // Created after the main window, destroyed before it: its end writes the settings.
    TForm_konfiguracia settings(folder, context.translate, &pexo::Now, &main);
    const LanguageLoadResult loaded = language.LoadLanguage(settings.settings().languageIndex);
    TForm_hry history(folder, context.translate, context.texts, &main);

    context.uniqueSquares = [&settings] { return settings.uniqueSquares(); };
    context.playerName = [&settings] { return settings.playerName(); };
    context.recordWin = [&](const SolvedGame& solved) {
      settings.settings().bestTime = main.game().BestTime();
      AppendHistoryRecord(HistoryFilePath(folder), HistoryRecordOf(solved));
    };
    context.showSettings = [&settings] { settings.exec(); };
    context.showHistory = [&history] { history.exec(); };
    main.game().SetBestTime(settings.settings().bestTime);

    main.show();
    if (loaded.file_missing) {
      // Without its language file the program cannot speak; it says so in
      // Slovak and ends.
      QTimer::singleShot(0, &main, [&main, &loaded] {
        QMessageBox::critical(&main, ToQString(std::string(kMissingLanguageFileCaption)),
                              ToQString(MissingLanguageFileText(loaded.file_name)));
        main.close();
      });
    }
    exitCode = app.exec();
    settings.settings().bestTime = main.game().BestTime();
    settings.settings().languageIndex = language.LanguageIndex();
  }
  RemoveExceptionHandler();

  try {
    squares.Save(SquareRegisterPath(folder));
  } catch (const InOutError&) {
    // The register is only a convenience; a full disk must not turn an
    // orderly end into a crash.
  }
  return exitCode;
}
