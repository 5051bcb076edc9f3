// Writes a settings file whose player asked for the update check at every
// start, so that the update script's game checks as soon as it shows.
//
//   update_settings <DAT/nastavenia.dat>
#include <cstdio>

#include "engine/base/datetime.h"
#include "engine/formats/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: update_settings <settings file>\n");
    return 2;
  }
  pexo::Settings settings = pexo::DefaultSettings(pexo::Now());
  settings.checkUpdates = true;
  pexo::SaveSettings(argv[1], settings, pexo::Now());
  return 0;
}
