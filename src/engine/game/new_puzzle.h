// Dealing as a step of the game: a deal is taken and its square recorded in
// the register of dealt squares, and on request the game deals again until
// the revealed cells and sums leave one square.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/global.h"
#include "engine/board/dealing.h"
#include "engine/board/puzzle_rules.h"

namespace pexo {

class SquareRegister;

// The register's answer to dealing's "dealt before?"; it reads `squares`,
// which must outlive it.
DealtBefore DealtBeforeIn(const SquareRegister& squares);

// Takes a deal of DealPuzzle: its square goes into the register when it was fresh.
void RegisterDeal(const DealtPuzzle& puzzle, SquareRegister& squares);

// Generates a square (not one of `squares` when `uniqueSquares`), reveals
// cells by the rules (`revealCount` below 4 counts as 7), computes sums and
// aids and, when `uniqueSquares`, adds the square to `squares`. When the
// register already holds every Latin square no new one exists: the puzzle is
// then dealt from any square and the register is left as it is. The caller
// seeds `random` (SeedFromClock) when the deal is to be unpredictable.
DealtPuzzle MakePuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, SquareRegister& squares,
                       Random& random);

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

// Puzzles for paper, dealt from `seed` so that a seed gives the same set
// again: `count` deals of MakeSingleSolutionPuzzle, each one dealt again until
// its revealed cells and sums admit exactly one Latin square, no two of the
// set on the same square. The squares are kept apart in a register of the set
// alone: printing uses up none of the player's squares. Fewer than `count`
// puzzles (none when `count` is below 1) only when a puzzle took
// `maxAttemptsEach` deals without one solution: the type and level then give
// no such puzzles, or hardly any.
inline constexpr int kPrintedPuzzleAttempts = 16 * kSingleSolutionAttempts;
std::vector<DealtPuzzle> DealSingleSolutionPuzzles(const PuzzleRules& rules, int revealCount, int count,
                                                   std::uint32_t seed,
                                                   int maxAttemptsEach = kPrintedPuzzleAttempts);

}  // namespace pexo
