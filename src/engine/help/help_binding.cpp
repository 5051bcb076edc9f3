/*
 * Binds a window's help request and the program's end to the five library functions. It keeps the
 * help window's rectangle in the settings, so each new start of the library reopens the window
 * where the player left it.
 */
#include "engine/help/help_binding.h"

namespace pexo {
namespace {

void TakeRectangle(const HelpFunctions& help, Settings& settings) {
  // The settings are copied into int32 locals that the library writes through; a value the library
  // leaves unwritten keeps its old setting.
  std::int32_t left = settings.helpLeft, top = settings.helpTop;
  std::int32_t width = settings.helpWidth, height = settings.helpHeight;
  help.VratPoziciu(&left, &top, &width, &height);
  settings.helpLeft = left;
  settings.helpTop = top;
  settings.helpWidth = width;
  settings.helpHeight = height;
}

}  // namespace

bool RequestHelp(const HelpFunctions& help, void* application, Settings& settings, int language_index, int topic) {
  if (!help.Complete()) return false;
  if (help.JeInicializovane() != 1)
    help.InicializujHelp(application, settings.helpLeft, settings.helpTop, settings.helpWidth, settings.helpHeight,
                         language_index, kHelpLibraryKey);
  // Asked again because the start may have failed; then nothing is shown and the rectangle is not
  // taken.
  if (help.JeInicializovane() != 1) return false;
  help.UkazHelp(topic);
  TakeRectangle(help, settings);
  return true;
}

void ReleaseHelp(const HelpFunctions& help, Settings& settings) {
  if (!help.Complete() || help.JeInicializovane() != 1) return;
  // The player may have moved the help window since the last request.
  TakeRectangle(help, settings);
  help.DeinicializujHelp();
}

}  // namespace pexo
