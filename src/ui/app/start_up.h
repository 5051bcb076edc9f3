// The start and the end of the program as a whole: the single-instance
// check, the splash window with its thirteen dots, the data folders, the
// windows, the check of every game-type file, and after the event loop the
// windows' end and the end steps in reverse order.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/folders.h"
#include "engine/instance/single_instance.h"

namespace pexo::ui {

class Program;
class SplashWindow;

// Exit codes of the process.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitUncaughtError = 1;
inline constexpr int kExitDefinitionScan = 4;
inline constexpr int kExitAlreadyRunning = 5;

// The copy's folders, in the order they are made: in a portable copy DEF,
// INI and HLP too, then the folders the program writes into; a folder that
// cannot be made is passed over.
void CreateDataFolders(const Folders& copy);

class StartUp {
 public:
  // `executablePath` keys the single-instance guard; `runtimeFolder` holds
  // its record (tests give their own).
  StartUp(Folders copy, std::string executablePath, const Clock& clock,
          QString commandLineArgument, std::filesystem::path runtimeFolder = RuntimeFolder());
  ~StartUp();
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;

  // Everything up to the event loop. Returns the exit code when the start
  // ends early (another copy runs: 5, nothing written; a game-type file
  // raised an error: 4, the end steps done; a termination signal came: 0,
  // the end steps done); nothing when the main window is shown and the
  // event loop may run.
  std::optional<int> runStart();
  // After the event loop: the windows go, last created first (the settings
  // are written), the register is written, this copy's place is given back.
  int finish(int loopResult);

  // A language text, once the language is loaded ("-text-" before).
  std::string languageText(int id) const;

  SplashWindow* splash() const { return splash_.get(); }
  Program* program() const { return program_.get(); }

 private:
  void endSteps();
  // `count` more dots on the splash, painted before the next stage runs once
  // the display shows the splash. Stages that follow one another with no
  // work between them share one painting.
  void drawDot(int count = 1);
  bool splashOnScreen() const;
  void letSplashPaint();

  Folders folders_;
  std::string executablePath_;
  const Clock& clock_;
  QString argument_;
  InstanceGuard guard_;
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<Program> program_;
  bool ended_ = false;
};

}  // namespace pexo::ui
