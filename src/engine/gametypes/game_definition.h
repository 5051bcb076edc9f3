// The game-type definition record (36384 bytes) as typed values, and what it
// means for the board: which sum labels and wall segments a game type shows,
// with their names, so that the window dresses the board without knowing the
// byte layout.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/puzzle_rules.h"
#include "engine/formats/definition_container.h"
#include "engine/base/read_result.h"

namespace pexo {

// Where each field of the record lies. Arrays of the record are 32 wide, of
// which only the board's 5 (or 6) items are used.
namespace definition_layout {
inline constexpr std::size_t Name = 0;
inline constexpr std::size_t NameCapacity = 32;
inline constexpr std::size_t SideVisible = 328;      // + 32 g + k
inline constexpr std::size_t SideHint = 456;         // + 8192 g + 256 k
inline constexpr std::size_t SideHintCapacity = 255;
inline constexpr std::size_t RevealPattern = 33224;  // + 32 (r-1) + (c-1)
inline constexpr std::size_t RandomReveal = 34248;   // shares its byte with HWall i = 0, c = 0
inline constexpr std::size_t HWall = 34248;          // + 32 i + c, i = 0..5, c = 1..5
inline constexpr std::size_t VWall = 35272;          // + 32 (r-1) + x, r = 1..5, x = 1..6
inline constexpr std::size_t Diagonal1Visible = 36297;
inline constexpr std::size_t Diagonal2Visible = 36298;
inline constexpr std::size_t MaxDigit = 36300;  // int32
inline constexpr std::size_t GameTypeId = 36304;  // int64
inline constexpr std::size_t Difficulties = 36313;
inline constexpr std::size_t DifficultiesCapacity = 70;

constexpr std::size_t SideVisibleAt(int group, int item) { return SideVisible + 32 * group + item; }
constexpr std::size_t SideHintAt(int group, int item) { return SideHint + 8192 * group + 256 * item; }
constexpr std::size_t RevealPatternAt(int row, int column) { return RevealPattern + 32 * (row - 1) + (column - 1); }
constexpr std::size_t HWallAt(int line, int column) { return HWall + 32 * line + column; }
constexpr std::size_t VWallAt(int row, int line) { return VWall + 32 * (row - 1) + line; }
}  // namespace definition_layout

// The four groups of side labels; the value is the group number of the record.
enum class Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };
inline constexpr int kSideCount = 4;
// Items 0..4 of a group belong to rows (left, right) or columns (top, bottom) 1..5.
inline constexpr int kSideItems = 5;
inline constexpr int kSideLabelCount = kSideCount * kSideItems;
inline constexpr int kWallLines = 6;  // lines between and around 5 rows or columns
inline constexpr int kWallShapeCount = 2 * kWallLines * 5;
inline constexpr int kDifficultyLevels = 5;

// Horizontal walls: hWall[i][c-1] lies above row i+1 (i = 5: below row 5) over
// column c. Vertical walls: vWall[r-1][x-1] lies in row r left of column x
// (x = 6: right of column 5).
using HorizontalWalls = std::array<std::array<bool, 5>, kWallLines>;
using VerticalWalls = std::array<std::array<bool, kWallLines>, 5>;

// Every field of the record. Booleans are true for any nonzero byte; texts are
// UTF-8 (Windows-1250 in the record).
struct GameDefinition {
  std::string name;
  std::array<std::array<bool, kSideItems>, kSideCount> sideVisible{};
  std::array<std::array<std::string, kSideItems>, kSideCount> sideHint{};
  std::array<bool, 25> revealPattern{};  // row by row, like the grids
  bool randomReveal = false;
  HorizontalWalls hWall{};
  VerticalWalls vWall{};
  bool diagonal1Visible = false;
  bool diagonal2Visible = false;
  std::int32_t maxDigit = 5;
  std::int64_t gameTypeId = 0;
  std::string difficulties;
  // The record as read. Writing starts from these bytes, so everything the
  // typed fields do not cover (items 5..31, bytes beyond the board, the unused
  // gaps) is kept, and so is every field that did not change.
  DefinitionBytes raw{};

  static GameDefinition FromRecord(const DefinitionBytes& record);
  DefinitionBytes ToRecord() const;

  bool& SideVisibleOf(Side side, int item) { return sideVisible[static_cast<int>(side)][item]; }
  std::string& SideHintOf(Side side, int item) { return sideHint[static_cast<int>(side)][item]; }
  bool Revealed(int row, int column) const { return revealPattern[5 * (row - 1) + (column - 1)]; }
};

// Reads a definition file into a typed record; no record when the file is
// missing or is not a readable definition (damaged compressed data and a
// payload shorter than a record are Damaged), so a bad file never ends in an
// error report.
ReadResult<GameDefinition> ReadGameDefinition(const std::filesystem::path& path);

// The Tag of each difficulty item, index level - 1 (Lahka1 .. Ultratazka1):
// the number of cells it reveals, 0 = the level is not offered.
using DifficultyTags = std::array<int, kDifficultyLevels>;
inline constexpr std::array<std::string_view, kDifficultyLevels> kDifficultyItemNames = {
    "Lahka1", "Stredna1", "Tazka1", "Velmitazka1", "Ultratazka1"};

// Items separated by ";", each a decimal number v (0 when it is not one):
// level v div 10 gets v mod 10 cells. Levels outside 1..5 are ignored and a
// later item for a level wins.
DifficultyTags ParseDifficulties(std::string_view text);

// The board's sum labels and wall segments: their names, Tags and the row,
// column or line each belongs to. Where they are drawn is the window's.
struct SideLabelPlace {
  std::string_view name;  // "Label25"
  Side side;
  int item;  // 0..4: row or column item + 1
};

struct WallShape {
  std::string name;  // "Shape28"
  int tag;           // above 100, which marks a wall segment
  bool horizontal;
  int line;  // horizontal: i = 0..5 (above row i+1); vertical: x = 1..6 (left of column x)
  int cell;  // horizontal: column 1..5; vertical: row 1..5
};

// The 20 side labels in group order (left, right, top, bottom), items 0..4.
const std::array<SideLabelPlace, kSideLabelCount>& SideLabelPlaces();
// Shape28 .. Shape87: the 30 horizontal segments (i outer, c inner), then
// the 30 vertical ones (r outer, x inner).
const std::vector<WallShape>& WallShapes();
const SideLabelPlace& SideLabelPlaceOf(Side side, int item);

// What applying a game type does to the board, by control name.
struct LabelDressing {
  std::string_view name;
  bool visible = false;
  std::string formula;  // the label's hint
};
struct WallDressing {
  std::string_view name;
  int tag = 0;
  bool visible = false;
};
struct BoardDressing {
  std::string name;  // for the window caption
  std::vector<LabelDressing> sideLabels;  // 20, in group order
  LabelDressing diagonal1;                // Label8, no formula
  LabelDressing diagonal2;                // Label9, no formula
  std::vector<WallDressing> walls;        // 60, Shape28 .. Shape87
  DifficultyTags difficultyTags{};
};

BoardDressing DressBoard(const GameDefinition& definition);

// The dealing rules of a game type; side labels in group order with the
// names of SideLabelPlaces().
PuzzleRules ToPuzzleRules(const GameDefinition& definition);

}  // namespace pexo
