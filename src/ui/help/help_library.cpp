/*
 * Loads the help shared library lazily, at most once. tried_ records the first attempt. showTopic
 * and release both work only through the function set resolved then.
 */
#include "ui/help/help_library.h"

#include <QApplication>

#include "ui/app/qt_text.h"

namespace pexo::ui {

HelpLibrary::HelpLibrary(std::filesystem::path libraryFile) : file_(std::move(libraryFile)) {}

bool HelpLibrary::load() {
  // After the first attempt, loading is never tried again; the answer is only whether all
  // functions were found.
  if (tried_) return functions_.Complete();
  tried_ = true;
  library_.setFileName(ToQString(file_.string()));
  if (!library_.load()) return false;
  HelpFunctions found;
  found.JeInicializovane = reinterpret_cast<JeInicializovaneFn>(library_.resolve("JeInicializovane"));
  found.InicializujHelp = reinterpret_cast<InicializujHelpFn>(library_.resolve("InicializujHelp"));
  found.UkazHelp = reinterpret_cast<UkazHelpFn>(library_.resolve("UkazHelp"));
  found.VratPoziciu = reinterpret_cast<VratPoziciuFn>(library_.resolve("VratPoziciu"));
  found.DeinicializujHelp = reinterpret_cast<DeinicializujHelpFn>(library_.resolve("DeinicializujHelp"));
  // Only a full set replaces functions_; a partial one leaves it unchanged.
  if (found.Complete()) functions_ = found;
  return functions_.Complete();
}

void HelpLibrary::showTopic(int topic, Settings& settings, int languageIndex) {
  if (!load()) return;
  RequestHelp(functions_, QCoreApplication::instance(), settings, languageIndex, topic);
}

void HelpLibrary::release(Settings& settings) {
  // A library never loaded has nothing to shut down; it is not loaded now.
  if (!tried_) return;
  ReleaseHelp(functions_, settings);
}

// The file name is fixed and joined onto the given folder.
std::filesystem::path HelpLibraryFile(const std::filesystem::path& programFolder) {
  return programFolder / "libhelp.so";
}

}  // namespace pexo::ui
