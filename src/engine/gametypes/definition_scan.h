// The game types found in the DEF folders, as the game-type menu lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gametypes/game_definition.h"

namespace pexo {

// One readable definition file: what its menu item shows and carries.
struct GameTypeItem {
  std::string name;      // the caption: the game type's Name
  std::filesystem::path path;  // the item's data: the file, in its folder
  std::int32_t tag = 0;  // the low 32 bits of GameTypeId
  GameDefinition definition;
};

// Reads every "*.df5" file of each of `folders` (the extension in any letter
// case; folders are left out) and returns the readable ones, folder after
// folder. Files that are
// missing, damaged or not definitions at all are skipped without a word.
//
// A directory listing has no defined order here, so the files are taken in
// the order of their names compared without regard to ASCII letter case (as
// the original platform lists them), ties broken by the exact bytes. The last
// item is the one applied at start.
//
// A missing or unreadable folder gives no items.
std::vector<GameTypeItem> ScanDefinitionFolders(const std::vector<std::filesystem::path>& folders);

// Where a saved game's type is among `listed` (the files of the game-type
// menu). Saved games may come from another machine or another copy, so only
// the file name of the record's `definitionPath` counts, compared without
// regard to letter case; the last match wins. nullopt when none matches or
// its file is no longer there.
std::optional<std::size_t> FindSavedGameType(std::string_view definitionPath,
                                             const std::vector<std::filesystem::path>& listed);

// An error raised while decoding a game-type file at start. what() names the
// file within its folder, then the error: "zly.df5: <the error's text>".
class DefinitionFileError : public std::runtime_error {
 public:
  DefinitionFileError(const std::string& fileName, const std::string& message);
};

// The check at start: every "*.df5" entry of each of `folders` but a folder is
// decoded once. A file that is not a definition is passed over; an error
// raised while decoding one (a damaged compressed payload) goes on to the
// caller, which ends the start, as a DefinitionFileError naming the file
// (the first such file in the order of the menu).
// Returns what ScanDefinitionFolders would, from the same decoding, so the
// game-type menu needs no second reading.
std::vector<GameTypeItem> CheckDefinitionsAtStart(const std::vector<std::filesystem::path>& folders);

// The low 32 bits of a GameTypeId, as a menu item's Tag.
constexpr std::int32_t GameTypeTag(std::int64_t id) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(id)));
}

}  // namespace pexo
