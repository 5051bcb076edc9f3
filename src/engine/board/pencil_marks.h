// Pencil marks: candidate digits the player notes in an empty cell. They are
// never entries and never reach the board check.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/board/board.h"

namespace pexo {

// Per cell, row by row: bit d set = digit d (1..9) is marked.
using MarkGrid = std::array<std::uint16_t, kCellCount>;

inline constexpr bool HasMark(std::uint16_t marks, int digit) {
  return digit >= 1 && digit <= 9 && (marks >> digit) & 1U;
}

// The marked digits as the cell shows them, "1 3 5"; empty when none.
inline std::string MarkedDigits(std::uint16_t marks) {
  std::string text;
  for (int d = 1; d <= 9; ++d)
    if (HasMark(marks, d)) {
      if (!text.empty()) text += ' ';
      text += static_cast<char>('0' + d);
    }
  return text;
}

}  // namespace pexo
