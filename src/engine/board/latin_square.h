// Latin squares of order 5: every digit 1..5 once in each row and each column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/global.h"
#include "engine/board/board.h"

namespace pexo {

// 5! x 4! x 56 reduced squares.
inline constexpr std::size_t kLatinSquareCount = 161280;

// True when every row and every column of `square` holds each digit 1..5 once.
bool IsLatinSquare(const Grid& square);

// Every Latin square of order 5, enumerated once on first use and kept as five
// row permutations each (under a megabyte). Indices run over 0 .. Size()-1 in
// ascending order of the squares' register keys.
class LatinSquares {
 public:
  static const LatinSquares& All();

  std::size_t Size() const { return rows_.size() / kBoardSize; }
  Grid Square(std::size_t index) const;
  // The index of `square`, the inverse of Square(); nullopt when it is no
  // Latin square of digits 1..5.
  std::optional<std::size_t> IndexOf(const Grid& square) const;
  // A square drawn with equal chance among all of them.
  Grid Draw(Random& random) const { return Square(random.Below(static_cast<std::uint32_t>(Size()))); }

 private:
  LatinSquares();
  // Row permutation numbers, five per square.
  std::vector<std::uint8_t> rows_;
};

// A random Latin square; every one of the 161,280 has the same chance.
inline Grid GenerateSquare(Random& random) { return LatinSquares::All().Draw(random); }

}  // namespace pexo
