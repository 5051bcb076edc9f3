// Choosing the revealed cells of a new puzzle.
#pragma once

#include "engine/base/global.h"
#include "engine/board/board.h"
#include "engine/board/puzzle_rules.h"

namespace pexo {

// A random reveal shows at least this many cells: a smaller count (a
// difficulty the game type does not define) reveals kDefaultRevealCount.
inline constexpr int kFewestRevealedCells = 4;
inline constexpr int kDefaultRevealCount = 7;

// `RevealCount` as a new game uses it: below kFewestRevealedCells it reveals
// kDefaultRevealCount cells; above 25 it reveals the whole board.
int EffectiveRevealCount(int revealCount);

// Clears `givens` and `entries`, then copies digits of `solution` into
// `givens`: with `rules.randomReveal`, EffectiveRevealCount(revealCount) cells
// drawn at random, and when that count is at least `rules.maxDigit` every row
// and every column must end with 1 or 2 of them (the draw is repeated until
// they do); otherwise the cells of `rules.revealPattern`.
void RevealCells(Board& board, const PuzzleRules& rules, int revealCount, Random& random);

}  // namespace pexo
