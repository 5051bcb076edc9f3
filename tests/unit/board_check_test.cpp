// The board check's findings as data, and their wording.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/game/board_check.h"

namespace pexo {
namespace {

using Kind = BoardFinding::Kind;

// Rows 12345, 51234, 45123, 34512, 23451 filled in by the player, with the
// first cell changed to 2: row 1 and column 1 then hold 2 twice and add up to 16.
Board OneWrongCell() {
  // Solution and entries start equal. Then entries[0], cell 11, changes from 1 to 2.
  Board board;
  const int rows[kBoardSize][kBoardSize] = {
      {1, 2, 3, 4, 5}, {5, 1, 2, 3, 4}, {4, 5, 1, 2, 3}, {3, 4, 5, 1, 2}, {2, 3, 4, 5, 1}};
  for (int r = 0; r < kBoardSize; ++r)
    for (int c = 0; c < kBoardSize; ++c) {
      const auto at = static_cast<std::size_t>(r * kBoardSize + c);
      board.solution[at] = static_cast<std::uint8_t>(rows[r][c]);
      board.entries[at] = board.solution[at];
    }
  board.entries[0] = 2;
  return board;
}

using Seen = std::tuple<Kind, int, int, int, int>;  // kind, line, digit, count, expected
std::vector<Seen> Flat(const std::vector<BoardFinding>& findings) {
  std::vector<Seen> seen;
  for (const BoardFinding& f : findings) seen.emplace_back(f.kind, f.line, f.digit, f.count, f.expected);
  return seen;
}

TEST(BoardCheck, FindsRepeatsAndLineSumsAsData) {
  const Board board = OneWrongCell();
  const RepeatFindings repeats = FindRepeats(board);
  // full is true because every cell holds an entry. The repeat in row 1 and in column 1 is
  // reported as digit 2 seen twice, with expected left at 0.
  EXPECT_TRUE(repeats.full);
  EXPECT_EQ(Flat(repeats.findings),
            (std::vector<Seen>{{Kind::RowRepeat, 1, 2, 2, 0}, {Kind::ColumnRepeat, 1, 2, 2, 0}}));
  // Row 1 and column 1 both add up to 2+2+3+4+5 = 16 instead of 15.
  EXPECT_EQ(Flat(FindLineSumMisses(board)),
            (std::vector<Seen>{{Kind::RowSum, 1, 0, 16, 15}, {Kind::ColumnSum, 1, 0, 16, 15}}));

  Board open = board;
  // Clearing the last cell makes the board not full. An empty board reports no repeats.
  open.entries[24] = 0;
  EXPECT_FALSE(FindRepeats(open).full);
  EXPECT_TRUE(FindRepeats(Board{}).findings.empty());
}

TEST(BoardCheck, ConflictsMarkTheRepeatedDigitsAndTheMissedSums) {
  const Board board = OneWrongCell();
  PuzzleRules rules;
  rules.sideLabels = {{"Label30", true, "23+24"}};  // right of row 2: 2 + 3 = 5
  // The caption "05" matches 2 + 3 and gives no sum conflict. "07" misses it and marks both cells
  // of the formula.
  const std::map<std::string, std::string> right = {{"Label30", "05"}}, wrong = {{"Label30", "07"}};
  // The 2 at 11 repeats the 2 at 12 in row 1 and the 2 at 51 in column 1.
  const std::array<bool, kCellCount> repeats = ConflictCells(rules, right, board);
  std::vector<int> marked;
  // CodeOfIndex turns a cell index into its row-column code: index 0 is 11, index 1 is 12 and
  // index 20 is 51.
  for (int i = 0; i < kCellCount; ++i)
    if (repeats[static_cast<std::size_t>(i)]) marked.push_back(CodeOfIndex(i));
  EXPECT_EQ(marked, (std::vector<int>{11, 12, 51}));
  const std::array<bool, kCellCount> sums = ConflictCells(rules, wrong, board);
  EXPECT_TRUE(sums[static_cast<std::size_t>(CellIndex(23))] && sums[static_cast<std::size_t>(CellIndex(24))]);
  // An empty board marks nothing, even with a matching caption.
  EXPECT_FALSE(ConflictCells(rules, right, Board{})[0]);
}

TEST(BoardCheck, FindingsAreWordedThroughTheLanguageTexts) {
  // The fake lookup shows which text id each kind uses and which value fills each #n.
  const TextLookup texts = [](int id) { return std::to_string(id) + ": #1 #2 #3"; };
  const struct {
    BoardFinding finding;
    std::string text;
  } cases[] = {
      {{.kind = Kind::RowRepeat, .line = 3, .digit = 4, .count = 2}, "73: 3 2 4"},
      {{.kind = Kind::ColumnRepeat, .line = 5, .digit = 1, .count = 3}, "74: 5 3 1"},
      {{.kind = Kind::RowSum, .line = 2, .count = 14, .expected = 15}, "75: 2 14 15"},
      {{.kind = Kind::ColumnSum, .line = 4, .count = 17, .expected = 15}, "76: 4 17 15"},
      {{.kind = Kind::Diagonal1Sum}, "77: #1 #2 #3"},
      {{.kind = Kind::Diagonal2Sum}, "78: #1 #2 #3"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeFinding(c.finding, texts), c.text);
}

}  // namespace
}  // namespace pexo
