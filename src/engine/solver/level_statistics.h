// How hard the puzzles of one level of a game type are, measured by dealing:
// the share of deals that leave one solution, and the grades of those, for
// the game-type editor to show while the player draws.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/board/puzzle_rules.h"

namespace pexo::solver {

// Deals looked at per level: enough for shares to a few per cent, and fast
// enough to follow the player's drawing.
inline constexpr int kStatisticsDeals = 300;

struct LevelStatistics {
  int deals = 0;   // deals looked at
  int single = 0;  // of them, deals with exactly one solution
  // grades[g - 1]: single-solution deals of grade g (1 easy .. 5)
  std::array<int, 5> grades{};
  bool complete = false;  // false when stopped before all deals
};

// `deals` puzzles of `rules` revealing `revealCount` cells (as New game
// reveals them; a pattern reveals its cells), from squares drawn by a
// generator seeded with `seed`, so the same design gives the same figures.
// Each deal's solutions are counted and a single-solution deal is graded.
// `stop`, when given, is looked at between deals: once it is set the figures
// so far come back with `complete` false.
LevelStatistics MeasureLevel(const PuzzleRules& rules, int revealCount, int deals, std::uint32_t seed,
                             const std::atomic<bool>* stop = nullptr);

}  // namespace pexo::solver
