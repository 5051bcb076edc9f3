// Inputs the fuzzers of tests/fuzz found to be handled badly, kept as cases
// so that the faults stay fixed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/board/aids.h"
#include "engine/board/dealing.h"

namespace pexo {
namespace {

// Rows 12345, 51234, 45123, 34512, 23451.
constexpr Grid kSquare{1, 2, 3, 4, 5, 5, 1, 2, 3, 4, 4, 5, 1, 2, 3, 3, 4, 5, 1, 2, 2, 3, 4, 5, 1};

std::string RepeatedCell(const std::string& cell, int times) {
  std::string formula = cell;
  for (int i = 1; i < times; ++i) formula += "+" + cell;
  return formula;
}

// A definition file may claim any MaxDigit. Aid lines over digits up to 9 for
// a label that sums one cell 85 times (a 254-character formula) would be
// more than half a billion lines: New game never ended. The aids keep to the
// digits a cell can hold.
TEST(FuzzFindings, AidsOfAHugeMaxDigitKeepToTheBoardsDigits) {
  PuzzleRules rules;
  rules.maxDigit = 9;
  rules.sideLabels = {{"Label25", true, RepeatedCell("13", 85)}, {"Label26", true, "11+12"}};
  ASSERT_EQ(rules.sideLabels[0].formula.size(), 254u);
  const SumsAndAids sums = ComputeSumsAndAids(rules, kSquare);

  PuzzleRules five = rules;
  five.maxDigit = 5;
  EXPECT_EQ(sums.aidList, ComputeSumsAndAids(five, kSquare).aidList);
  EXPECT_EQ(sums.aidList.size(), Combinations(3 * 85, 85, 5).size() + Combinations(3, 2, 5).size());
  for (const std::string& line : sums.aidList)
    EXPECT_EQ(line.find_first_of("6789", line.find('=')), std::string::npos) << line;

  // A MaxDigit below the board's keeps its own, smaller range.
  rules.maxDigit = 2;
  EXPECT_EQ(ComputeSumsAndAids(rules, kSquare).aidList, (std::vector<std::string>{"03 = 12"}));
}

}  // namespace
}  // namespace pexo
