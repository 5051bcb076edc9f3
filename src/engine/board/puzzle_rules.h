// What a game type decides about dealing a puzzle, independent of the byte
// layout of the definition record: the reveal, the highest digit and the sum
// labels with their formulas.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// The labels of the diagonal sums (cells: kMainDiagonal, kAntiDiagonal).
inline constexpr std::string_view kDiagonal1Label = "Label8";
inline constexpr std::string_view kDiagonal2Label = "Label9";

// One side sum label ("Label25" ... ): visible or not, and its formula, cell
// codes joined by "+" ("11+12+21"). It takes part when it is visible and its
// formula is longer than 2 characters.
struct SideLabel {
  std::string name;
  bool visible = false;
  std::string formula;
};

struct PuzzleRules {
  int maxDigit = 5;
  // true: reveal `RevealCount` random cells; false: reveal `revealPattern`.
  bool randomReveal = true;
  std::array<bool, 25> revealPattern{};  // row by row
  // The 20 side labels in the window's order.
  std::vector<SideLabel> sideLabels;
  bool diagonal1Visible = false;  // kDiagonal1Label over kMainDiagonal
  bool diagonal2Visible = false;  // kDiagonal2Label over kAntiDiagonal
};

}  // namespace pexo
