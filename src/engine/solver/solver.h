// The puzzle as the player sees it (revealed cells and shown sums) and the
// Latin squares that fit it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/board/board.h"
#include "engine/board/dealing.h"
#include "engine/board/puzzle_rules.h"

namespace pexo::solver {

// Candidate digits of a cell: bit d-1 stands for digit d.
using Mask = std::uint8_t;
inline constexpr Mask kAllDigits = 0x1F;
constexpr Mask Bit(int digit) { return static_cast<Mask>(1u << (digit - 1)); }

// Where a shown sum stands, so that a text can name it as the board shows it.
enum class SumPlace {
  Left, Right, Top, Bottom, MainDiagonal, AntiDiagonal,
  // Sums a person works out from whole lines (each adds up to 15) and the
  // shown sums: the cells of the lines that the sums inside them leave out,
  // or the cells by which the sums covering the lines stick out of them.
  LinesInside, LinesOutside,
};

// One shown sum: a cage of a side label or a diagonal.
struct SumGroup {
  std::string label;  // "Label25", "Label8"
  SumPlace place = SumPlace::Left;
  int line = 0;        // the row (left, right) or column (top, bottom) 1..5 beside it; 0 for a diagonal
  std::string caption; // as shown ("06", "9")
  int sum = 0;
  std::vector<int> cells;  // grid indexes 0..24 in formula order; a cell listed twice counts twice
  // LinesInside, LinesOutside: the lines `line` .. `lastLine` (columns when
  // `columns`) and the shown sums they are worked out from.
  bool columns = false;
  int lastLine = 0;
  std::vector<int> parts;  // indexes into ShownPuzzle::groups
};

// What the player sees of a puzzle: the revealed digits and the shown sums.
struct ShownPuzzle {
  Grid givens{};
  std::vector<SumGroup> groups;
};

// Every sum `rules` can show, in the board's order (the side labels, then
// the diagonals), with its place and cells but no caption yet: a side label
// that does not take part adds none, nor does a hidden diagonal.
std::vector<SumGroup> SumGroupsOf(const PuzzleRules& rules);
// The shown sums of `rules` with the captions the board shows (label name ->
// caption). A label that does not take part, or whose caption is not a
// number, adds no group.
ShownPuzzle ShownFrom(const PuzzleRules& rules, const std::map<std::string, std::string>& captions, const Grid& givens);
// The same for a puzzle just dealt.
ShownPuzzle ShownFrom(const PuzzleRules& rules, const DealtPuzzle& dealt);

// The cage a player sees cell `cell` (grid index) in: of the groups that
// hold it, the one of fewest distinct cells (the first of those), rather
// than a whole line; null when none holds it.
const SumGroup* CageGroupOf(const std::vector<SumGroup>& groups, int cell);

// The sums worked out from whole lines: for one to four neighbouring rows (or
// columns), the cells the shown sums inside them leave out add up to 15 per
// line less those sums; and when shown sums cover the lines completely, the
// cells by which they stick out add up to those sums less 15 per line. Only
// groups of one to five cells that no shown sum already names are kept.
std::vector<SumGroup> LineSums(const std::vector<SumGroup>& shown);

// Up to `limit` Latin squares that hold the revealed digits, every digit of
// `entries` (0 = empty; nullptr = none) and every shown sum. A digit outside
// 1..5 in either grid fits no square.
std::vector<Grid> FindSolutions(const ShownPuzzle& puzzle, const Grid* entries = nullptr, int limit = 2);

// The number of fitting squares, counted no further than 2 (2 = two or more).
int CountSolutions(const ShownPuzzle& puzzle, const Grid* entries = nullptr);

// True when `square` is a Latin square that holds the revealed digits and
// every shown sum (the brute-force test of one square).
bool Fits(const ShownPuzzle& puzzle, const Grid& square);

}  // namespace pexo::solver
