#include "core/latin_square.h"

#include <algorithm>
#include <array>

namespace pexo {
namespace {

constexpr int kPermutationCount = 120;

using Permutation = std::array<std::uint8_t, kBoardSize>;

// The 120 orderings of 1..5 in ascending order, so that squares enumerated row
// by row come out in ascending order of their keys.
const std::array<Permutation, kPermutationCount>& Permutations() {
  static const auto table = [] {
    std::array<Permutation, kPermutationCount> perms{};
    Permutation p{1, 2, 3, 4, 5};
    std::size_t i = 0;
    do {
      perms[i++] = p;
    } while (std::next_permutation(p.begin(), p.end()));
    return perms;
  }();
  return table;
}

}  // namespace

bool IsLatinSquare(const Grid& square) {
  for (int line = 0; line < kBoardSize; ++line) {
    unsigned row_seen = 0;
    unsigned column_seen = 0;
    for (int i = 0; i < kBoardSize; ++i) {
      const int in_row = square[static_cast<std::size_t>(kBoardSize * line + i)];
      const int in_column = square[static_cast<std::size_t>(kBoardSize * i + line)];
      if (in_row < 1 || in_row > kBoardSize || in_column < 1 || in_column > kBoardSize) return false;
      row_seen |= 1u << in_row;
      column_seen |= 1u << in_column;
    }
    if (row_seen != 0x3Eu || column_seen != 0x3Eu) return false;
  }
  return true;
}

const LatinSquares& LatinSquares::All() {
  static const LatinSquares squares;
  return squares;
}

LatinSquares::LatinSquares() {
  const auto& perms = Permutations();
  // Two rows fit above each other when no column holds the same digit in both.
  std::array<std::array<bool, kPermutationCount>, kPermutationCount> fits{};
  for (int a = 0; a < kPermutationCount; ++a)
    for (int b = 0; b < kPermutationCount; ++b) {
      bool ok = true;
      for (int c = 0; c < kBoardSize; ++c) ok = ok && perms[a][c] != perms[b][c];
      fits[a][b] = ok;
    }

  rows_.reserve(kLatinSquareCount * kBoardSize);
  std::array<std::uint8_t, kBoardSize> chosen{};
  // Depth-first over the rows; a row is tried only if it fits every row above.
  auto place = [&](auto&& self, int row) -> void {
    if (row == kBoardSize) {
      rows_.insert(rows_.end(), chosen.begin(), chosen.end());
      return;
    }
    for (int p = 0; p < kPermutationCount; ++p) {
      bool ok = true;
      for (int above = 0; above < row && ok; ++above) ok = fits[chosen[above]][p];
      if (!ok) continue;
      chosen[row] = static_cast<std::uint8_t>(p);
      self(self, row + 1);
    }
  };
  place(place, 0);
}

Grid LatinSquares::Square(std::size_t index) const {
  const auto& perms = Permutations();
  Grid square{};
  for (int row = 0; row < kBoardSize; ++row) {
    const Permutation& p = perms[rows_[index * kBoardSize + row]];
    std::copy(p.begin(), p.end(), square.begin() + kBoardSize * row);
  }
  return square;
}

}  // namespace pexo
