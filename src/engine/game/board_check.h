// What the board check finds, as data: repeated digits in a line, a line or
// diagonal that misses its sum, a shown sum the player's digits miss. The
// game words each finding in the player's language (DescribeFinding) and
// notes it once among its messages.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/board/board.h"
#include "engine/board/puzzle_rules.h"
#include "engine/language/text_ids.h"
#include "engine/solver/solver.h"

namespace pexo {

struct BoardFinding {
  enum class Kind {
    RowRepeat,     // `digit` stands `count` times in row `line` (counted up to this cell: 2, then 3 ...)
    ColumnRepeat,  // the same in column `line`
    RowSum,        // row `line` adds up to `count` instead of `expected`
    ColumnSum,     // the same for column `line`
    Diagonal1Sum,  // the main diagonal's caption is not the sum of the solution's cells
    Diagonal2Sum,  // the same for the anti-diagonal
    ShownSum,      // the filled cells of `group` add up to `count` instead of its caption
  };
  Kind kind = Kind::RowRepeat;
  int line = 0;
  int digit = 0;
  int count = 0;
  int expected = 0;
  solver::SumGroup group;  // ShownSum only
};

// The repeats of every row, then every column, digit by digit: a digit
// standing k times gives a finding at its 2nd, 3rd ... k-th cell. `full`
// tells whether every cell holds a digit.
struct RepeatFindings {
  std::vector<BoardFinding> findings;
  bool full = true;
};
RepeatFindings FindRepeats(const Board& board);

// Every shown sum whose cells are all filled, compared with the player's digits.
std::vector<BoardFinding> FindShownSumMisses(const PuzzleRules& rules,
                                             const std::map<std::string, std::string>& captions, const Board& board);

// Every row, then every column, whose digits do not add up to kLineSum.
std::vector<BoardFinding> FindLineSumMisses(const Board& board);

// The shown diagonal captions compared with the solution they were computed
// from; they differ only when a caption is out of date.
std::vector<BoardFinding> FindDiagonalMisses(const PuzzleRules& rules,
                                             const std::map<std::string, std::string>& captions, const Board& board);

// The cells a conflict shows in, for the board to mark: every cell of a row
// or column that holds a digit standing there more than once, and every
// cell of a shown sum whose filled cells miss it.
std::array<bool, kCellCount> ConflictCells(const PuzzleRules& rules,
                                           const std::map<std::string, std::string>& captions, const Board& board);

// The finding in the player's language, as the messages and the error list show it.
std::string DescribeFinding(const BoardFinding& finding, const TextLookup& texts);

}  // namespace pexo
