// The game's side of the help library: libhelp.so in the program folder,
// loaded at the first help request (never at start-up, which stays quick).
// Without the library, or without its five functions, help does not appear.
#pragma once

#include <QLibrary>
#include <filesystem>

#include "engine/formats/settings_store.h"
#include "engine/help/help_binding.h"

namespace pexo::ui {

class HelpLibrary {
 public:
  explicit HelpLibrary(std::filesystem::path libraryFile);

  // A window's help request for `topic`; the help window's rectangle is
  // kept in `settings`. Nothing happens when the library is missing.
  void showTopic(int topic, Settings& settings, int languageIndex);
  // The end of the program: a started library is shut down.
  void release(Settings& settings);

  bool loaded() const { return functions_.Complete(); }

 private:
  bool load();

  std::filesystem::path file_;
  QLibrary library_;
  HelpFunctions functions_;
  bool tried_ = false;
};

// libhelp.so in `programFolder`.
std::filesystem::path HelpLibraryFile(const std::filesystem::path& programFolder);

}  // namespace pexo::ui
