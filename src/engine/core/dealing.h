// Making a puzzle as New game needs it: a square the register does not hold,
// the revealed cells, the sum captions and the aid list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/global.h"
#include "engine/core/board.h"
#include "engine/core/aids.h"
#include "engine/core/puzzle_rules.h"

namespace pexo {

class SquareRegister;

// A Latin square that `squares` does not hold, every such square with the
// same chance; nullopt when the register already holds every Latin square.
std::optional<Grid> DrawNewSquare(const SquareRegister& squares, Random& random);

struct DealtPuzzle {
  Board board;  // solution and givens; entries empty
  SumsAndAids sums;
  // The square was drawn as one the register did not hold: taking the deal
  // adds it there (RegisterDeal).
  bool freshSquare = false;
};

// MakePuzzle without the last step: the register is consulted but left as it
// is, so that a deal can still be thrown away.
DealtPuzzle DealPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, const SquareRegister& squares,
                       Random& random);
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

}  // namespace pexo
