// Pencil marks: candidate digits the player notes in an empty cell. They are
// never entries and never reach the board check.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board/board.h"

namespace pexo {

// Per cell, row by row: bit d set = digit d (1..9) is marked.
using MarkGrid = std::array<std::uint16_t, kCellCount>;

inline constexpr bool HasMark(std::uint16_t marks, int digit) {
  return digit >= 1 && digit <= 9 && (marks >> digit) & 1U;
}

}  // namespace pexo
