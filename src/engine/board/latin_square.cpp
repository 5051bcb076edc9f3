#include "engine/board/latin_square.h"

#include <algorithm>
#include <array>
#include <bit>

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

// A set of permutation numbers 0..119.
struct PermutationSet {
  std::array<std::uint64_t, 2> words{};

  void Insert(int p) { words[static_cast<std::size_t>(p / 64)] |= std::uint64_t{1} << (p % 64); }
  friend PermutationSet operator&(const PermutationSet& a, const PermutationSet& b) {
    return {{a.words[0] & b.words[0], a.words[1] & b.words[1]}};
  }
  // Calls `visit` for each member in ascending order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (int w = 0; w < 2; ++w)
      for (std::uint64_t bits = words[static_cast<std::size_t>(w)]; bits != 0; bits &= bits - 1)
        visit(64 * w + std::countr_zero(bits));
  }
};

// The number of a row among Permutations() (their ascending order), or -1
// when it is not an ordering of 1..5.
int PermutationNumber(const Grid& square, int row) {
  int number = 0;
  unsigned used = 0;
  for (int c = 0; c < kBoardSize; ++c) {
    const int digit = square[static_cast<std::size_t>(kBoardSize * row + c)];
    if (digit < 1 || digit > kBoardSize || (used & (1u << digit)) != 0) return -1;
    // The digits not yet used that are smaller, times the orderings of the rest.
    int smaller = 0;
    for (int d = 1; d < digit; ++d) smaller += (used & (1u << d)) == 0;
    int rest = 1;
    for (int k = 2; k < kBoardSize - c; ++k) rest *= k;
    number += smaller * rest;
    used |= 1u << digit;
  }
  return number;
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
  // For each row permutation, the set of those that fit below it (no column
  // holds the same digit in both), as a bit set over the 120.
  std::array<PermutationSet, kPermutationCount> fitting{};
  for (int a = 0; a < kPermutationCount; ++a)
    for (int b = 0; b < kPermutationCount; ++b) {
      bool ok = true;
      for (int c = 0; c < kBoardSize; ++c) ok = ok && perms[a][c] != perms[b][c];
      if (ok) fitting[a].Insert(b);
    }
  // Permutation number by its digits read as a base-6 number.
  std::array<std::uint8_t, 7776> number_of{};
  for (int p = 0; p < kPermutationCount; ++p) {
    int code = 0;
    for (int c = 0; c < kBoardSize; ++c) code = code * 6 + perms[p][c];
    number_of[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(p);
  }

  rows_.reserve(kLatinSquareCount * kBoardSize);
  // Rows 1 to 4 in ascending order, each fitting every row above; four rows
  // leave exactly one digit free in each column, and those make the fifth row.
  for (int r0 = 0; r0 < kPermutationCount; ++r0)
    fitting[r0].ForEach([&](int r1) {
      const PermutationSet below1 = fitting[r0] & fitting[r1];
      below1.ForEach([&](int r2) {
        (below1 & fitting[r2]).ForEach([&](int r3) {
          int code = 0;
          for (int c = 0; c < kBoardSize; ++c)
            code = code * 6 + (kLineSum - perms[r0][c] - perms[r1][c] - perms[r2][c] - perms[r3][c]);
          for (int row : {r0, r1, r2, r3}) rows_.push_back(static_cast<std::uint8_t>(row));
          rows_.push_back(number_of[static_cast<std::size_t>(code)]);
        });
      });
    });
}

std::optional<std::size_t> LatinSquares::IndexOf(const Grid& square) const {
  if (!IsLatinSquare(square)) return std::nullopt;
  std::array<std::uint8_t, kBoardSize> key{};
  for (int row = 0; row < kBoardSize; ++row)
    key[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(PermutationNumber(square, row));
  // The squares run in ascending order of their row numbers, the first four
  // of which decide the fifth.
  std::size_t low = 0, high = Size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (std::lexicographical_compare(rows_.begin() + static_cast<std::ptrdiff_t>(middle * kBoardSize),
                                     rows_.begin() + static_cast<std::ptrdiff_t>(middle * kBoardSize + kBoardSize),
                                     key.begin(), key.end()))
      low = middle + 1;
    else
      high = middle;
  }
  if (low == Size() ||
      !std::equal(key.begin(), key.end(), rows_.begin() + static_cast<std::ptrdiff_t>(low * kBoardSize)))
    return std::nullopt;
  return low;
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
