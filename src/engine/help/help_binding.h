// The calls between the game and its help library: the five functions the
// library exports with C linkage, and the order in which a window's help
// request and the end of the program use them.
#pragma once

#include <cstdint>

#include "engine/formats/settings_store.h"

extern "C" {
// 1 when the library is initialised.
using JeInicializovaneFn = std::int32_t (*)();
// Starts the library: the application object, the help window's rectangle,
// the language index and the key. 1 on success.
using InicializujHelpFn = std::int32_t (*)(void* application, std::int32_t left, std::int32_t top,
                                           std::int32_t width, std::int32_t height, std::int32_t language,
                                           std::int32_t key);
// Shows a topic; 1 when it was shown.
using UkazHelpFn = std::int32_t (*)(std::int32_t topic);
// Writes the help window's current rectangle.
using VratPoziciuFn = void (*)(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height);
// Shuts the library down and closes its window.
using DeinicializujHelpFn = void (*)();
}

namespace pexo {

// The key the library expects from this program ("OPEX" in ASCII).
inline constexpr std::int32_t kHelpLibraryKey = 0x5845504F;

// The functions of a loaded library; all five or the library is not used.
struct HelpFunctions {
  JeInicializovaneFn JeInicializovane = nullptr;
  InicializujHelpFn InicializujHelp = nullptr;
  UkazHelpFn UkazHelp = nullptr;
  VratPoziciuFn VratPoziciu = nullptr;
  DeinicializujHelpFn DeinicializujHelp = nullptr;

  bool Complete() const {
    return JeInicializovane && InicializujHelp && UkazHelp && VratPoziciu && DeinicializujHelp;
  }
};

// A window's help request: starts the library when it is not yet started
// (with the help rectangle of `settings` and `language_index`), then shows
// `topic` and takes the help window's rectangle into `settings`. Nothing
// happens when the library does not start. Returns whether it was asked to
// show the topic.
bool RequestHelp(const HelpFunctions& help, void* application, Settings& settings, int language_index, int topic);

// The end of the program: a started library keeps the help window's last
// rectangle in `settings` and is shut down.
void ReleaseHelp(const HelpFunctions& help, Settings& settings);

}  // namespace pexo
