// A game type as a person draws it: cages as a map of letters, labels placed
// on the sides and pointing at a cage or at cells, the levels, the reveal and
// the diagonals. The maker's source compiler and the game-type editor both
// fill one in, check it with the one set of rules below, and turn it into a
// definition record; the editor also reads a record back into one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gametypes/game_definition.h"

namespace pexo {

// The cage of each cell, row by row: a letter (A-Z, a-z), or kNoCage.
inline constexpr char kNoCage = '.';
using CageMap = std::array<char, 25>;
bool IsCageLetter(char c);

struct Walls {
  HorizontalWalls h{};
  VerticalWalls v{};
  friend bool operator==(const Walls&, const Walls&) = default;
};

// A wall stands between two neighbours (or a cell and the board's edge, which
// counts as no cage) exactly when they belong to different cages.
Walls WallsOfMap(const CageMap& map);

// A cage map whose walls are `definition`'s. Each region enclosed by walls is
// a cage, except regions open to the board's edge and enclosed regions that
// no shown sum covers, which are cells of no cage; nullopt when no map gives
// exactly these walls.
std::optional<CageMap> MapOfWalls(const GameDefinition& definition);

// The cells of `letter` in `map`, in board order.
std::vector<int> CageCells(const CageMap& map, char letter);

// The formula of cells: codes joined by "+".
std::string FormulaOf(const std::vector<int>& cells);

struct DesignLabel {
  int side = 0;  // Side: left, right, top, bottom
  int item = 0;  // 0..4: row or column item + 1
  bool hidden = false;  // a formula stored without showing the label
  char cage = 0;        // a cage letter, or 0 when `cells` are written out
  std::vector<int> cells;
  // False when the maker wrote cells that could not be read; such a label
  // only takes its place.
  bool readable = true;
};

struct DesignLevel {
  int level = 0;  // 1..5
  int cells = 0;  // the cells it reveals
};

struct GameTypeDesign {
  std::string name;  // UTF-8
  std::int64_t id = 0;
  std::vector<DesignLevel> levels;  // in the order written
  bool patternReveal = false;
  std::array<bool, 25> pattern{};  // row by row: the cells a pattern reveals
  bool diagonal1 = false, diagonal2 = false;
  // The cages; without a map, `walls` are the walls as drawn.
  std::optional<CageMap> cages;
  Walls walls;
  std::vector<DesignLabel> labels;
};

// Why a group of cells is not one region outlined by walls.
struct OutlineFault {
  enum class Kind { None, OpenEdge, WallInside, NoWallBetween, NotConnected };
  Kind kind = Kind::None;
  int cell = 0;   // OpenEdge: the cell at the open edge; the cell of the group
  int other = 0;  // WallInside, NoWallBetween: the neighbour
};

enum class DesignProblemKind {
  NameEmpty,
  NameControlCharacter,
  NameOutsideCodePage,  // a character Windows-1250 does not hold
  NameTooLong,          // value: its characters
  IdNotPositive,
  IdTaken,              // value64: the other type's id
  IdLowBitsTaken,       // value64: the other type's id
  LevelOutOfRange,      // subject: the item's index
  LevelTwice,
  RandomRevealCells,    // a random reveal shows 4 to 9 cells
  PatternRevealCells,   // 0 cells would hide the level
  CageFallsApart,       // cage, cells: the cell that does not touch the others
  LabelPlaceTwice,      // subject: the label's index, value: the first one's
  LabelWithoutCageMap,  // a cage named, but no cage map
  LabelNoSuchCage,      // the label points at a cage that is not drawn
  LabelTooFewCells,     // a shown sum of fewer than two cells
  LabelNotOutlined,     // outline: why
  LabelNotTouching,     // value: the cell beside the label that the sum misses
  LabelSameCells,       // value: the index of the label that sums them first
  CageWithoutLabel,     // cage
};

struct DesignProblem {
  DesignProblem(DesignProblemKind k = DesignProblemKind::NameEmpty) : kind(k) {}
  DesignProblemKind kind;
  int subject = -1;         // the label's or level item's index in the design
  char cage = 0;            // the cage concerned
  std::vector<int> cells;   // the cells to mark on the board
  int value = 0;
  std::int64_t value64 = 0;
  OutlineFault outline;
  friend bool operator==(const DesignProblem& a, const DesignProblem& b) {
    return a.kind == b.kind && a.subject == b.subject && a.cage == b.cage && a.cells == b.cells &&
           a.value == b.value && a.value64 == b.value64 && a.outline.kind == b.outline.kind &&
           a.outline.cell == b.outline.cell && a.outline.other == b.outline.other;
  }
};

// Every rule a game type keeps so that each of its puzzles is fair and the
// game can show it: a name that the record holds, an id of 1 or more that no
// type of `otherIds` has (nor its low 32 bits, by which the menu tells types
// apart), levels 1 to 5 once each with the cells their reveal can show,
// connected cages, labels that sum at least two cells outlined by walls and
// touching the label, no two labels over the same cells, and a label for
// every cage. Problems come in the order of the design: name, id, levels,
// cages, labels, unlabelled cages.
std::vector<DesignProblem> CheckGameTypeDesign(const GameTypeDesign& design,
                                               const std::vector<std::int64_t>& otherIds = {});

// The record of a design (meant for one without problems). Bytes outside the
// fields are zero.
GameDefinition DefinitionOfDesign(const GameTypeDesign& design);

// The design of a record, for the editor: the cages from its walls, each
// label pointing at the cage its cells make up (or at its cells), the levels
// of its difficulty text. nullopt when no cage map gives its walls.
std::optional<GameTypeDesign> DesignOfDefinition(const GameDefinition& definition);

// How two ids clash: the same id, or the same low 32 bits.
enum class IdClash { None, Same, SameLowBits };
IdClash IdClashOf(std::int64_t a, std::int64_t b);

// The cell a side label stands beside: its row's or column's first cell from
// that side.
int CellBeside(int side, int item);

}  // namespace pexo
