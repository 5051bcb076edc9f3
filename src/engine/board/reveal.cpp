#include "engine/board/reveal.h"

#include <array>

namespace pexo {
namespace {

// Every row and every column holds 1 or 2 of the revealed cells.
bool SpreadOverRowsAndColumns(const Grid& givens) {
  std::array<int, kBoardSize> in_row{};
  std::array<int, kBoardSize> in_column{};
  for (int i = 0; i < kCellCount; ++i) {
    if (givens[static_cast<std::size_t>(i)] == 0) continue;
    ++in_row[static_cast<std::size_t>(i / kBoardSize)];
    ++in_column[static_cast<std::size_t>(i % kBoardSize)];
  }
  for (int k = 0; k < kBoardSize; ++k)
    if (in_row[k] < 1 || in_row[k] > 2 || in_column[k] < 1 || in_column[k] > 2) return false;
  return true;
}

}  // namespace

int EffectiveRevealCount(int revealCount) {
  if (revealCount < kFewestRevealedCells) return kDefaultRevealCount;
  return revealCount > kCellCount ? kCellCount : revealCount;
}

void RevealCells(Board& board, const PuzzleRules& rules, int revealCount, Random& random) {
  board.givens.fill(0);
  board.entries.fill(0);

  if (!rules.randomReveal) {
    for (int i = 0; i < kCellCount; ++i)
      if (rules.revealPattern[static_cast<std::size_t>(i)])
        board.givens[static_cast<std::size_t>(i)] = board.solution[static_cast<std::size_t>(i)];
    return;
  }

  const int count = EffectiveRevealCount(revealCount);
  // The row-and-column rule applies from `maxDigit` cells upward, but only to
  // counts it can be met with (one to two cells in each of five rows: 5..10);
  // for any other count it would make the draw repeat forever.
  const bool spread = count >= rules.maxDigit && count >= kBoardSize && count <= 2 * kBoardSize;
  for (;;) {
    board.givens.fill(0);
    for (int revealed = 0; revealed < count;) {
      const int column = static_cast<int>(random.Below(kBoardSize)) + 1;
      const int row = static_cast<int>(random.Below(kBoardSize)) + 1;
      const auto index = static_cast<std::size_t>(CellIndex(row, column));
      if (board.givens[index] != 0) continue;
      board.givens[index] = board.solution[index];
      ++revealed;
    }
    if (!spread || SpreadOverRowsAndColumns(board.givens)) return;
  }
}

}  // namespace pexo
