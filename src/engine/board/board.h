// The three grids of a puzzle in play and the naming of cells.
#pragma once

#include <array>
#include <cstdint>

namespace pexo {

// A cell is named by its code 10 x row + column (11 .. 55), row 1 at the top,
// column 1 at the left.
inline constexpr int kBoardSize = 5;
inline constexpr int kCellCount = 25;

using Grid = std::array<std::uint8_t, kCellCount>;

// Every row and every column of a solved board holds each digit 1..5 once.
inline constexpr int kLineSum = kBoardSize * (kBoardSize + 1) / 2;

constexpr bool IsCellCode(int code) {
  return code / 10 >= 1 && code / 10 <= kBoardSize && code % 10 >= 1 && code % 10 <= kBoardSize;
}
constexpr int CellCode(int row, int column) { return 10 * row + column; }
constexpr int RowOf(int code) { return code / 10; }
constexpr int ColumnOf(int code) { return code % 10; }
// Index into a grid, row by row: 5 x (row - 1) + (column - 1).
constexpr int CellIndex(int row, int column) { return kBoardSize * (row - 1) + (column - 1); }
constexpr int CellIndex(int code) { return CellIndex(RowOf(code), ColumnOf(code)); }
constexpr int CodeOfIndex(int index) { return CellCode(index / kBoardSize + 1, index % kBoardSize + 1); }

// The cells of the two diagonals: the main one from the top left, the anti
// diagonal from the top right.
inline constexpr std::array<int, kBoardSize> kMainDiagonal{11, 22, 33, 44, 55};
inline constexpr std::array<int, kBoardSize> kAntiDiagonal{15, 24, 33, 42, 51};

// `Solution`: the digits 1..5 of the dealt Latin square.
// `Givens`: 0 = not revealed, otherwise the revealed digit of `Solution`.
// `Entries`: 0 = empty, otherwise the digit the player typed.
struct Board {
  Grid solution{};
  Grid givens{};
  Grid entries{};

  bool IsRevealed(int code) const { return givens[CellIndex(code)] != 0; }
  friend bool operator==(const Board&, const Board&) = default;
};

}  // namespace pexo
