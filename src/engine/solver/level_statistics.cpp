/*
 * Deals `deals` puzzles from one seeded generator, counts the solutions of each, and grades those
 * with exactly one solution into grades[level - 1]. A grade outside 1..5 is left out of grades.
 */
#include "engine/solver/level_statistics.h"

#include "engine/board/dealing.h"
#include "engine/solver/deductions.h"
#include "engine/solver/solver.h"

namespace pexo::solver {

LevelStatistics MeasureLevel(const PuzzleRules& rules, int revealCount, int deals, std::uint32_t seed,
                             const std::atomic<bool>* stop) {
  LevelStatistics figures;
  Random random(seed);
  const DealtBefore noRegister;
  for (int deal = 0; deal < deals; ++deal) {
    // Returning here skips setting `complete`, which marks the figures as partial.
    if (stop && stop->load(std::memory_order_relaxed)) return figures;
    const DealtPuzzle dealt = DealPuzzle(rules, revealCount, false, noRegister, random);
    const ShownPuzzle shown = ShownFrom(rules, dealt);
    ++figures.deals;
    // CountSolutions stops at two, so 1 means exactly one.
    if (CountSolutions(shown) != 1) continue;
    ++figures.single;
    const int grade = GradePuzzle(shown).level;
    if (grade >= 1 && grade <= 5) ++figures.grades[static_cast<std::size_t>(grade - 1)];
  }
  figures.complete = true;
  return figures;
}

}  // namespace pexo::solver
