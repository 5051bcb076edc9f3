// Process entry of the game: the data folders, the register of dealt squares,
// the settings and the language, the windows, the event loop, and the orderly
// end that writes the settings and the register.
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "app/app_context.h"
#include "app/application.h"
#include "app/artwork.h"
#include "app/fonts.h"
#include "core/main_f.h"
#include "data/file_io.h"
#include "data/history.h"
#include "data/hry_f.h"
#include "data/konfiguracia_f.h"
#include "data/square_register.h"
#include "language/language.h"
#include "app/text_codec.h"
#include "language/qt_translations.h"
#include "language/translate_window.h"
#include "windows/about_f.h"
#include "windows/help_library.h"
#include "windows/splash_f.h"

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
  context.language = &language;
  // The splash shows while the windows are made; its dots mark the stages.
  TForm_splash splash(context.texts);
  splash.AppendDot();
  splash.show();
  splash.repaint();
  if (argc > 1) context.commandLineArgument = QString::fromLocal8Bit(argv[1]);

  int exitCode = 0;
  {
    TForm_main main(context);
    // Created after the main window, destroyed before it: its end writes the settings.
    TForm_konfiguracia settings(folder, context.translate, &pexo::Now, &main);
    const LanguageLoadResult loaded = language.LoadLanguage(settings.settings().languageIndex);
    UseQtTranslations(language.LanguageIndex());
    splash.AppendDot();
    TForm_about about(context.translate, &main);
    TForm_hry history(folder, context.translate, context.texts, &main);
    splash.AppendDot();
    // Loaded at the first help request, so the start stays quick.
    HelpLibrary help(HelpLibraryFile(folder));
    context.showHelp = [&](int topic) { help.ShowTopic(topic, settings.settings(), language.LanguageIndex()); };
    context.releaseHelp = [&] { help.Release(settings.settings()); };
    context.showAbout = [&about] { about.exec(); };
    QObject::connect(&settings, &TForm_konfiguracia::helpRequested, context.showHelp);
    QObject::connect(&history, &TForm_hry::helpRequested, context.showHelp);
    QObject::connect(&about, &TForm_about::helpRequested, context.showHelp);

    context.uniqueSquares = [&settings] { return settings.uniqueSquares(); };
    context.playerName = [&settings] { return settings.playerName(); };
    context.recordWin = [&](const SolvedGame& solved) {
      settings.settings().bestTime = main.game().BestTime();
      AppendHistoryRecord(HistoryFilePath(folder), HistoryRecordOf(solved));
    };
    context.showSettings = [&settings] { settings.exec(); };
    context.showHistory = [&history] { history.exec(); };
    main.game().SetBestTime(settings.settings().bestTime);

    splash.hide();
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

  try {
    squares.Save(SquareRegisterPath(folder));
  } catch (const InOutError&) {
    // The register is only a convenience; a full disk must not turn an
    // orderly end into a crash.
  }
  return exitCode;
}
