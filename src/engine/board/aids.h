// Sum formulas of the side labels and the digit combinations behind a sum.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/board.h"
#include "engine/board/puzzle_rules.h"

namespace pexo {

// The cell codes of a formula ("11+12+21" -> 11, 12, 21), in order; a cell
// listed twice appears twice. nullopt when the formula is malformed: an empty
// field ("11++12", "11+"), a field that is not a decimal number ("1a"), or a
// number that is no board cell (outside 11..55, or a row or column digit of 0
// or above 5). A malformed formula never reaches the grid.
std::optional<std::vector<int>> ParseFormula(std::string_view formula);

// A side label takes part in the sums when it is visible, its formula is longer
// than 2 characters (one cell alone gives no sum) and the formula is well
// formed. A label with a malformed formula is treated like one without a
// formula: no caption and no aid lines, rather than a sum the board cannot have.
bool TakesPart(const SideLabel& label);

// Every way `cells` digits 1..maxDigit add up to `sum`, each as its digits in
// ascending order ("124"), the list in ascending order without repeats. Built
// directly from the digits, so large groups cost no more than their answer.
// Empty when no combination exists; `maxDigit` is at most 9 (one character a
// digit) and below 1 allows no digit.
std::vector<std::string> Combinations(int sum, int cells, int maxDigit);

// One aid line: the sum padded to two digits, " = ", the digits ("07 = 124").
std::string AidLine(int sum, std::string_view digits);

// The caption a sum label shows: side labels that take part (padded to two
// digits, "07"), and "Label8" / "Label9" for visible diagonals (unpadded, "9").
struct LabelCaption {
  std::string name;
  std::string caption;
  friend bool operator==(const LabelCaption&, const LabelCaption&) = default;
};

struct SumsAndAids {
  std::vector<LabelCaption> captions;
  // Lines "SS = digits", in ascending character order, without duplicates.
  std::vector<std::string> aidList;
};

// Captions and aid lines of the labels of `rules` for the square `solution`.
SumsAndAids ComputeSumsAndAids(const PuzzleRules& rules, const Grid& solution);

}  // namespace pexo
