/*
 * Deals until a puzzle's givens and sums admit exactly one square, and registers only that deal;
 * after the attempt bound it falls back to MakePuzzle.
 */
#include "engine/solver/single_solution.h"

#include "engine/solver/solver.h"

namespace pexo {

SingleSolutionDeal MakeSingleSolutionPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares,
                                            SquareRegister& squares, Random& random, int maxAttempts) {
  SingleSolutionDeal deal;
  while (deal.attempts < maxAttempts) {
    DealtPuzzle candidate = DealPuzzle(rules, revealCount, uniqueSquares, squares, random);
    ++deal.attempts;
    if (solver::CountSolutions(solver::ShownFrom(rules, candidate)) == 1) {
      RegisterDeal(candidate, squares);
      deal.puzzle = std::move(candidate);
      deal.single = true;
      return deal;
    }
  }
  // This fallback is not counted in attempts and leaves single false.
  deal.puzzle = MakePuzzle(rules, revealCount, uniqueSquares, squares, random);
  return deal;
}

}  // namespace pexo
