// What the game-type editor does to a design as the player draws: cells put
// into cages and taken out, labels pointed at cages, and where a finished
// type is saved (its file in the player's DEF, a new id, never over a type
// that came with the program).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/folders.h"
#include "engine/gametypes/gametype_design.h"

namespace pexo {

// A design to start from: no name, no cages, no labels, random reveal with
// the levels 1 to 3 (9, 7 and 5 cells).
GameTypeDesign EmptyDesign();

// A letter that no cell and no label of the design uses, for a new cage;
// 0 when all 52 are taken.
char FreshCageLetter(const GameTypeDesign& design);

// Puts `cell` into the cage `letter` (taking it out of the cage it was in).
void PutCellInCage(GameTypeDesign& design, int cell, char letter);
// Takes `cell` out of its cage.
void TakeCellOutOfCage(GameTypeDesign& design, int cell);
// The cage of `cell`, or kNoCage.
char CageOfCell(const GameTypeDesign& design, int cell);

// The label at a place: what it sums, 0 for nothing. Setting a cage replaces
// whatever the place held (a written list or a hidden formula included);
// setting 0 removes the label.
char LabelCageAt(const GameTypeDesign& design, int side, int item);
void SetLabelCage(GameTypeDesign& design, int side, int item, char cage);

// The cages of the design, in the order of their first cells.
std::vector<char> CageLetters(const GameTypeDesign& design);

// Levels 1..5: the cells each reveals, 0 when the level is not offered.
std::array<int, kDifficultyLevels> LevelCells(const GameTypeDesign& design);
// Offers `level` revealing `cells`, or withdraws it (cells 0); the levels
// are kept in the order 1..5.
void SetLevelCells(GameTypeDesign& design, int level, int cells);

// Ids of game types the player makes start here, far from the shipped ones.
inline constexpr std::int64_t kFirstPlayerGameTypeId = 100001;
// The first id from kFirstPlayerGameTypeId on that clashes with none of `taken`.
std::int64_t NewGameTypeId(const std::vector<std::int64_t>& taken);

// The game types that come with the program, by their file names in DEF.
const std::vector<std::string_view>& ShippedGameTypeFiles();
// Whether `file` is one of them in the copy's own DEF folder: such a file is
// never written over by the editor.
bool IsShippedGameTypeFile(const Folders& copy, const std::filesystem::path& file);
// Whether the editor's Save may write over `file`: a type of the player's
// own DEF that did not come with the program. Any other type is saved into a
// new file.
bool MayOverwriteGameTypeFile(const Folders& copy, const std::filesystem::path& file);
// Whether two paths name the same file or folder: the same one on disk, or,
// when either is missing, the same path once "." and ".." are resolved.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

// A new file in `folder` for a game type called `name`: the name's letters
// without accents, in lower case, blanks as "_", then ".df5"; "_2", "_3" ...
// before the extension when that file exists or is a shipped file's name.
std::filesystem::path NewGameTypeFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace pexo
