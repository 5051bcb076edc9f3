// Writes a settings file for a real-program script: by default one whose
// player asked for the update check at every start, so that the update
// script's game checks as soon as it shows; with "window-scale N" one whose
// windows are drawn at N per cent, with "language N" one in language N.
//
//   update_settings <DAT/nastavenia.dat> [window-scale N | language N]
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/datetime.h"
#include "engine/formats/settings_store.h"

int main(int argc, char** argv) {
  const bool scale = argc == 4 && std::string_view(argv[2]) == "window-scale";
  const bool language = argc == 4 && std::string_view(argv[2]) == "language";
  if (argc != 2 && !scale && !language) {
    std::fprintf(stderr, "usage: update_settings <settings file> [window-scale N | language N]\n");
    return 2;
  }
  pexo::Settings settings = pexo::DefaultSettings(pexo::Now());
  if (language)
    settings.languageIndex = std::atoi(argv[3]);
  else if (scale)
    settings.windowScale = pexo::ValidWindowScale(std::atoll(argv[3]));
  else
    settings.checkUpdates = true;
  pexo::SaveSettings(argv[1], settings, pexo::Now());
  return 0;
}
