// What the windows share for the whole run: the program folder, the clock,
// the random generator, the language texts, the register of dealt squares
// and the user's settings.
#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/global.h"
#include "engine/game/game.h"

class QWidget;

namespace pexo {
class Language;
class SquareRegister;
}

namespace pexo::ui {

struct AppContext {
  std::filesystem::path programFolder = ProgramFolder();
  const Clock* clock = nullptr;
  Random random;
  SquareRegister* squares = nullptr;
  // Language text by number, and the translation pass over a window.
  TextLookup texts;
  std::function<void(QWidget*)> translate;
  // The user's settings: never deal a square twice, and the player's name.
  std::function<bool()> uniqueSquares;
  std::function<std::string()> playerName;
  // The digit of the focused cell stands out in every cell holding it.
  std::function<bool()> digitHighlight;
  // A digit placed in a cell removes its pencil marks from the row and column.
  std::function<bool()> marksFollowEntries;
  // The first command-line argument: a saved game to open.
  QString commandLineArgument;
  // Records a solved puzzle in the history.
  std::function<void(const SolvedGame&)> recordWin;
  // The settings dialog and the list of solved puzzles, shown modally.
  std::function<void()> showSettings;
  std::function<void()> showHistory;
  // The interface language, which the language menu switches.
  Language* language = nullptr;
  // The help library shows a topic; at the end it is shut down.
  std::function<void(int)> showHelp;
  std::function<void()> releaseHelp;
  // The about window, shown modally.
  std::function<void()> showAbout;
  // The update check: the cache of file hashes built at start, whether the
  // start-up runs a check, and the check itself.
  std::function<void()> buildFileHashCache;
  std::function<bool()> updateCheckDue;
  // The check itself: from the menu it says when it finds nothing or no
  // server; at the start it stays silent then.
  std::function<void(bool fromMenu)> checkForUpdates;
};

// The user's decimal separator as the single byte the files and captions
// hold; a separator outside ASCII cannot be one, so "." stands for it.
inline char UserDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
}

}  // namespace pexo::ui
