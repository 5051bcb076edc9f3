// The ways a shown sum can be made up from the candidates of its cells: the
// digits of its distinct cells that add up to the sum, where two of its cells
// in one row or one column differ. Shared by the counting and by the
// deductions a person makes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/solver/solver.h"

namespace pexo::solver {

using Candidates = std::array<Mask, kCellCount>;

// The ten lines of the board: rows 0..4, then columns 5..9; cell k (0..4) of a
// line as a grid index.
inline constexpr int kLineCount = 2 * kBoardSize;
constexpr int LineCell(int line, int k) {
  return line < kBoardSize ? line * kBoardSize + k : k * kBoardSize + (line - kBoardSize);
}

struct GroupCells {
  std::vector<int> cells;    // distinct grid indexes
  std::vector<int> weight;   // how often the formula lists each
  std::vector<std::uint32_t> conflicts;  // bit j: cell j shares a row or column with this one
};

GroupCells DistinctCells(const SumGroup& group);

// Calls visit(digits) for every assignment, digits[k] for cells[k]; visit
// returns false to stop. Returns false when it was stopped.
template <typename Visit>
bool ForEachAssignment(const GroupCells& g, int sum, const Candidates& m, Visit&& visit) {
  const int n = static_cast<int>(g.cells.size());
  if (n == 0) return sum == 0 ? visit(std::array<int, kCellCount>{}) : true;
  // The least and most the cells from k on can still add.
  std::array<int, kCellCount + 1> low{}, high{};
  for (int k = n - 1; k >= 0; --k) {
    const Mask mask = m[static_cast<std::size_t>(g.cells[static_cast<std::size_t>(k)])];
    if (mask == 0) return true;
    const int w = g.weight[static_cast<std::size_t>(k)];
    low[static_cast<std::size_t>(k)] = low[static_cast<std::size_t>(k) + 1] + w * (std::countr_zero(mask) + 1);
    high[static_cast<std::size_t>(k)] = high[static_cast<std::size_t>(k) + 1] + w * (8 - std::countl_zero(mask));
  }
  std::array<int, kCellCount> digits{};
  auto step = [&](auto&& self, int k, int rest) -> bool {
    if (k == n) return rest == 0 ? visit(digits) : true;
    const auto kk = static_cast<std::size_t>(k);
    if (rest < low[kk] || rest > high[kk]) return true;
    const Mask mask = m[static_cast<std::size_t>(g.cells[kk])];
    for (int d = 1; d <= kBoardSize; ++d) {
      if (!(mask & Bit(d))) continue;
      bool clash = false;
      for (std::uint32_t c = g.conflicts[kk]; c && !clash; c &= c - 1) {
        const int j = std::countr_zero(c);
        clash = j < k && digits[static_cast<std::size_t>(j)] == d;
      }
      if (clash) continue;
      digits[kk] = d;
      if (!self(self, k + 1, rest - g.weight[kk] * d)) return false;
    }
    return true;
  };
  return step(step, 0, sum);
}

}  // namespace pexo::solver
