// What the windows share for the whole run: the copy's folders, the clock,
// the random generator, the language texts and the register of dealt
// squares. What a window asks of the program goes out as its signals; the
// settings come in pushed by the program when they change.
#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>
#include <functional>

#include "engine/base/clock.h"
#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/game/game.h"

class QWidget;

namespace pexo {
class Language;
class SquareRegister;
}

namespace pexo::ui {

struct AppContext {
  explicit AppContext(Folders copy) : folders(std::move(copy)) {}

  Folders folders;
  const Clock* clock = nullptr;
  Random random;
  SquareRegister* squares = nullptr;
  // Language text by number, and the translation pass over a window.
  TextLookup texts;
  std::function<void(QWidget*)> translate;
  // The first command-line argument: a saved game to open.
  QString commandLineArgument;
  // The interface language, which the language menu switches.
  Language* language = nullptr;
};

// The user's decimal separator as the single byte the files and captions
// hold; a separator outside ASCII cannot be one, so "." stands for it.
inline char UserDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 0x80 ? static_cast<char>(point.at(0).unicode()) : '.';
}

}  // namespace pexo::ui
