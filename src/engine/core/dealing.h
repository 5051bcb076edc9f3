// Making a puzzle as New game needs it: a square the register does not hold,
// the revealed cells, the sum captions and the aid list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/global.h"
#include "core/board.h"
#include "core/puzzle_rules.h"

namespace pexo {

class SquareRegister;

// The caption a sum label shows: side labels that take part (padded to two
// digits, "07"), and "Label8" / "Label9" for visible diagonals (unpadded, "9").
struct LabelCaption {
  std::string name;
  std::string caption;
  friend bool operator==(const LabelCaption&, const LabelCaption&) = default;
};

struct SumsAndAids {
  std::vector<LabelCaption> captions;
  // Lines "SS = digits", in ascending character order, without duplicates.
  std::vector<std::string> aidList;
};

// Captions and aid lines of the labels of `rules` for the square `solution`.
SumsAndAids ComputeSumsAndAids(const PuzzleRules& rules, const Grid& solution);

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
