// The running program: the register of dealt squares, the language, the
// windows and what they share, wired together as the process runs them.
// The process entry makes one and runs the event loop; tests make it over a
// folder and a clock of their own.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/app/app_context.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/language/language.h"

namespace pexo::ui {

class HelpLibrary;
class AboutWindow;
class HistoryWindow;
class StatisticsWindow;
class GameTypeEditor;
class SettingsDialog;
class MainWindow;
class UpdateCheck;

class Program {
 public:
  // Reads the register, the settings and the language of `folder` and makes
  // the main window and the settings window (reading the settings file and
  // the language); the solution, pause, about and solved-puzzles windows are
  // made when first opened. `stageDone` is told how many stages of the start's
  // window steps (seven in all) are done, for the splash window's dots: the
  // main and settings windows together, then the five windows made later.
  Program(const Folders& copy, const Clock& clock, QString commandLineArgument,
          const std::function<void(int)>& stageDone = {});
  // The orderly end, when the steps below have not run yet.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the main window, its game-type menu made of `checkedTypes` (the
  // start's check of DEF) or, without them, of its own reading of DEF.
  // Once the window is up: when the settings' language file was missing or
  // damaged and another language speaks, the program says so once; without
  // any language file it cannot speak, says so in Slovak and closes the main
  // window, which ends it. Then a recovery copy left by the last session is
  // offered.
  void showMainWindow(std::optional<std::vector<GameTypeItem>> checkedTypes = std::nullopt);
  // Writes the recovery copy of a game in progress (the program is being
  // ended from outside or by an error).
  void keepRecoveryCopy();

  MainWindow& mainWindow() { return *main_; }
  std::string languageText(int id) const { return language_.LanguageText(id); }

  // The end of the program, in two steps before the instance guard's: the
  // windows go, last created first (the settings window writes the settings
  // with the best time and the language); then the register of dealt
  // squares is written.
  void destroyWindows();
  void saveRegister();

 private:
  // The windows' requests answered by the program.
  void connectWindows();
  // The settings dialog's values reach the game and the main window.
  void pushSettings();
  void showHelp(int topic);
  // Made at the first check, so nothing of it runs at a start without one.
  void checkForUpdates(bool fromMenu);
  void afterShow();
  AboutWindow& aboutWindow();
  HistoryWindow& historyWindow();
  StatisticsWindow& statisticsWindow();
  GameTypeEditor& gameTypeEditor();

  Folders folders_;
  SquareRegister squares_;
  Language language_;
  StartLanguage languageStart_;
  AppContext context_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SettingsDialog> settings_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<HistoryWindow> history_;
  std::unique_ptr<StatisticsWindow> statistics_;
  std::unique_ptr<GameTypeEditor> editor_;
  // Loaded at the first help request, so the start stays quick.
  std::unique_ptr<HelpLibrary> help_;
  bool registerSaved_ = false;
  // Made at the first update check, so nothing of it runs at a start without one.
  std::unique_ptr<UpdateCheck> updates_;
};

}  // namespace pexo::ui
