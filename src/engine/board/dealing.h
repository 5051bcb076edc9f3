// Dealing a puzzle as New game needs it: a square not dealt before, the
// revealed cells, the sum captions and the aid list. Which squares were dealt
// before is a question the caller answers (the game asks its register).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/global.h"
#include "engine/board/board.h"
#include "engine/board/aids.h"
#include "engine/board/puzzle_rules.h"

namespace pexo {

// What dealing asks about the squares dealt before: whether a square was, and
// how many different Latin squares were (against kLatinSquareCount, how many
// are still new).
struct DealtBefore {
  std::function<bool(const Grid&)> contains;
  std::size_t latinSquareCount = 0;
};

// A Latin square not dealt before, every such square with the same chance;
// nullopt when every Latin square was dealt before.
std::optional<Grid> DrawNewSquare(const DealtBefore& dealt, Random& random);

struct DealtPuzzle {
  Board board;  // solution and givens; entries empty
  SumsAndAids sums;
  // The square was drawn as one not dealt before: taking the deal records it
  // (RegisterDeal).
  bool freshSquare = false;
};

// The puzzle of `square` with the cells of `givens` revealed (given whole,
// as a puzzle code gives it), with the sums and aids a deal computes. The
// square is not taken as fresh.
DealtPuzzle PuzzleOf(const PuzzleRules& rules, const Grid& square, const Grid& givens);

// A deal: the square is drawn as one not dealt before when `uniqueSquares`
// (`freshSquare` tells whether one was left), then the cells revealed by the
// rules (`revealCount` below 4 counts as 7) and the sums and aids computed.
// Nothing is recorded: the game registers the deal it takes.
DealtPuzzle DealPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, const DealtBefore& dealt,
                       Random& random);

}  // namespace pexo
