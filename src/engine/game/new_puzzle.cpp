/*
 * Ties dealing to the register of dealt squares. DealtBeforeIn turns a register into the query
 * DealPuzzle consults, and RegisterDeal records a fresh square once a deal is taken. MakePuzzle
 * joins the two. MakeSingleSolutionPuzzle draws candidates from the same Random and register view,
 * counts the solutions of each, and registers only the one it keeps. DealSingleSolutionPuzzles
 * repeats that against a register local to the set.
 */
#include "engine/game/new_puzzle.h"

#include "engine/formats/square_register.h"
#include "engine/solver/solver.h"

namespace pexo {

DealtBefore DealtBeforeIn(const SquareRegister& squares) {
  // The lambda captures the register by reference, so the result is valid only while `squares`
  // lives.
  return {[&squares](const Grid& square) { return squares.Contains(square); }, squares.LatinSquareCount()};
}

void RegisterDeal(const DealtPuzzle& puzzle, SquareRegister& squares) {
  if (puzzle.freshSquare) squares.Add(puzzle.board.solution);
}

DealtPuzzle MakePuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, SquareRegister& squares,
                       Random& random) {
  DealtPuzzle puzzle = DealPuzzle(rules, revealCount, uniqueSquares, DealtBeforeIn(squares), random);
  RegisterDeal(puzzle, squares);
  return puzzle;
}

SingleSolutionDeal MakeSingleSolutionPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares,
                                            SquareRegister& squares, Random& random, int maxAttempts) {
  SingleSolutionDeal deal;
  const DealtBefore dealt = DealtBeforeIn(squares);
  // Refused candidates are never registered, so the register changes only for the deal finally
  // taken.
  while (deal.attempts < maxAttempts) {
    DealtPuzzle candidate = DealPuzzle(rules, revealCount, uniqueSquares, dealt, random);
    ++deal.attempts;
    if (solver::CountSolutions(solver::ShownFrom(rules, candidate)) == 1) {
      RegisterDeal(candidate, squares);
      deal.puzzle = std::move(candidate);
      deal.single = true;
      return deal;
    }
  }
  // After maxAttempts refusals, or at once when maxAttempts is 0 or less, an ordinary deal is
  // taken and registered, and `single` stays false.
  deal.puzzle = MakePuzzle(rules, revealCount, uniqueSquares, squares, random);
  return deal;
}

std::vector<DealtPuzzle> DealSingleSolutionPuzzles(const PuzzleRules& rules, int revealCount, int count,
                                                   std::uint32_t seed, int maxAttemptsEach) {
  std::vector<DealtPuzzle> puzzles;
  if (count < 1) return puzzles;
  puzzles.reserve(static_cast<std::size_t>(count));
  Random random(seed);
  SquareRegister ofThisSet;
  while (static_cast<int>(puzzles.size()) < count) {
    SingleSolutionDeal deal = MakeSingleSolutionPuzzle(rules, revealCount, true, ofThisSet, random, maxAttemptsEach);
    // The fallback ordinary deal is not wanted in a printed set, so the first puzzle that finds no
    // single-solution deal ends the set early.
    if (!deal.single) break;
    puzzles.push_back(std::move(deal.puzzle));
  }
  return puzzles;
}

}  // namespace pexo
