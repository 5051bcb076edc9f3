// Dealing puzzles whose revealed cells and sums leave one square.
#pragma once

#include "engine/app/global.h"
#include "engine/core/dealing.h"
#include "engine/core/puzzle_rules.h"

namespace pexo {

class SquareRegister;

// Deals at most this many puzzles looking for one with a single solution.
inline constexpr int kSingleSolutionAttempts = 64;

struct SingleSolutionDeal {
  DealtPuzzle puzzle;
  int attempts = 0;     // deals looked at
  bool single = false;  // false: no deal within the bound had one solution; an ordinary deal was taken
};

// Like MakePuzzle (the same reveal, register rule and sums) but deals again
// until the revealed cells and sums admit exactly one Latin square. Only the
// deal taken goes into the register. After `maxAttempts` deals without one
// the puzzle is an ordinary deal.
SingleSolutionDeal MakeSingleSolutionPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares,
                                            SquareRegister& squares, Random& random,
                                            int maxAttempts = kSingleSolutionAttempts);

}  // namespace pexo
