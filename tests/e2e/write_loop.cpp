// Writes the settings file or a saved game over and over, the way the game
// replaces them, so that a script can kill it at any moment and check that
// the file left behind is whole.
//
//   write_loop settings|game <file>   write until killed
//   write_loop check-settings|check-game <file>   exit 0 when the file is whole
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/datetime.h"
#include "engine/formats/game_state.h"
#include "engine/formats/settings_store.h"

using namespace pexo;

namespace {

int WriteForever(const std::string& kind, const std::string& file) {
  for (unsigned round = 0;; ++round) {
    if (kind == "settings") {
      Settings settings = DefaultSettings(Now());
      settings.playerName = "Hrac " + std::to_string(round);
      // A long list makes each write take long enough to be caught in the middle.
      for (int i = 0; i < 3000; ++i) settings.fileHashCache.push_back("subor" + std::to_string(i) + ".txt;" + std::to_string(round));
      SaveSettings(file, settings, Now());
    } else {
      GameState state;
      Board board;
      board.solution.fill(static_cast<std::uint8_t>(1 + round % 5));
      state.NewGame(round, board);
      GameState::SaveContent content;
      content.board = board;
      content.notes = {"kolo " + std::to_string(round)};
      state.PrepareSave(content, Now());
      WriteGameFile(file, state);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_loop settings|game|check-settings|check-game <file>\n");
    return 2;
  }
  const std::string kind = argv[1];
  const std::string file = argv[2];
  if (kind == "settings" || kind == "game") return WriteForever(kind, file);
  if (kind == "check-settings") {
    const SettingsLoadResult loaded = LoadSettings(file, Now());
    return loaded.state == SettingsFileState::Read && loaded.settings.fileHashCache.size() == 3000 ? 0 : 1;
  }
  if (kind == "check-game") return ReadGameFile(file).has_value() ? 0 : 1;
  return 2;
}
