/*
 * Checks the engine's dealing steps: listing and testing order-five Latin squares, drawing random
 * squares, revealing given cells, parsing sum formulas, listing digit combinations for a sum,
 * building label captions and aid lines, and making puzzles against a register of squares already
 * dealt. A fixed shifted square serves as a known solution, and small helpers count revealed cells
 * per row and column. Every random source is seeded with a constant, so each run sees the same
 * draws and the statistical bounds stay stable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/board/aids.h"
#include "engine/board/dealing.h"
#include "engine/game/new_puzzle.h"
#include "engine/board/latin_square.h"
#include "engine/board/reveal.h"
#include "engine/formats/square_register.h"

namespace pexo {
namespace {

// Rows 12345, 51234, 45123, 34512, 23451: the main diagonal is all ones (sum 5)
// and the anti-diagonal 5, 3, 1, 4, 2 (sum 15).
constexpr Grid kShiftedSquare{1, 2, 3, 4, 5, 5, 1, 2, 3, 4, 4, 5, 1, 2, 3, 3, 4, 5, 1, 2, 2, 3, 4, 5, 1};

// A given of 0 means the cell is not revealed.
int RevealedCount(const Board& board) {
  return static_cast<int>(std::count_if(board.givens.begin(), board.givens.end(), [](auto g) { return g != 0; }));
}

// Revealed cells in each row (first five) and each column (last five).
std::array<int, 10> RevealedPerLine(const Board& board) {
  // Cell i lies in row i/5 and column i%5, so i = 13 counts in row slot 2 and in column slot 5 + 3
  // = 8.
  std::array<int, 10> per_line{};
  for (int i = 0; i < kCellCount; ++i) {
    if (board.givens[static_cast<std::size_t>(i)] == 0) continue;
    ++per_line[static_cast<std::size_t>(i / 5)];
    ++per_line[static_cast<std::size_t>(5 + i % 5)];
  }
  return per_line;
}

TEST(LatinSquares, EnumeratesEveryOrderFiveSquareOnceInKeyOrder) {
  const auto& all = LatinSquares::All();
  ASSERT_EQ(all.Size(), kLatinSquareCount);
  std::string previous;
  for (std::size_t i = 0; i < all.Size(); ++i) {
    const Grid square = all.Square(i);
    ASSERT_TRUE(IsLatinSquare(square)) << i;
    std::string key = SquareRegister::KeyOf(square);
    // Strictly ascending keys prove key order and the absence of duplicates in one comparison.
    ASSERT_LT(previous, key) << i;  // ascending, hence no square twice
    previous = std::move(key);
  }
}

TEST(LatinSquares, IsLatinSquareRejectsRepeatsAndForeignDigits) {
  EXPECT_TRUE(IsLatinSquare(kShiftedSquare));
  struct Case {
    int index;
    std::uint8_t value;
    const char* what;
  };
  // Setting index 1 to 1 puts a second 1 into row 1 and into column 2, where index 6 already holds
  // 1.
  for (const Case& c : {Case{1, 1, "digit twice in a row and a column"}, Case{0, 0, "empty cell"},
                        Case{0, 6, "digit above 5"}}) {
    Grid square = kShiftedSquare;
    square[static_cast<std::size_t>(c.index)] = c.value;
    EXPECT_FALSE(IsLatinSquare(square)) << c.what;
  }
  // Rows that are permutations but columns that repeat.
  Grid rows_only{};
  // Every row reads 1 to 5, so each column holds a single digit five times.
  for (int i = 0; i < kCellCount; ++i) rows_only[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 5 + 1);
  EXPECT_FALSE(IsLatinSquare(rows_only));
}

TEST(GenerateSquare, EveryDigitFillsEveryCellAboutEquallyOften) {
  Random random(20240611);
  constexpr int kDraws = 25000;
  // Counts are indexed by the digit itself, so slot 0 stays unused.
  std::array<std::array<int, 6>, kCellCount> seen{};
  std::set<std::string> distinct;
  for (int n = 0; n < kDraws; ++n) {
    const Grid square = GenerateSquare(random);
    ASSERT_TRUE(IsLatinSquare(square));
    for (int i = 0; i < kCellCount; ++i) ++seen[static_cast<std::size_t>(i)][square[static_cast<std::size_t>(i)]];
    distinct.insert(SquareRegister::KeyOf(square));
  }
  // Expected 5000 per digit and cell, standard deviation about 63; the seed is
  // fixed, so the bounds of +-10 % never flicker.
  for (int i = 0; i < kCellCount; ++i)
    for (int digit = 1; digit <= 5; ++digit) {
      EXPECT_GT(seen[static_cast<std::size_t>(i)][static_cast<std::size_t>(digit)], 4500) << i << " " << digit;
      EXPECT_LT(seen[static_cast<std::size_t>(i)][static_cast<std::size_t>(digit)], 5500) << i << " " << digit;
    }
  // 25000 draws from 161280 squares repeat about 1900 times, not thousands more.
  EXPECT_GT(distinct.size(), 22500u);
}

PuzzleRules RandomRevealRules() {
  PuzzleRules rules;
  rules.randomReveal = true;
  return rules;
}

TEST(RevealCells, RandomCountsFiveAndUpSpreadOverEveryRowAndColumn) {
  Random random(7);
  // For counts 5, 6 and 9, every row and column gets one or two revealed cells.
  for (int count : {5, 6, 9}) {
    for (int deal = 0; deal < 200; ++deal) {
      Board board;
      board.solution = GenerateSquare(random);
      // Entries are filled with 3 so that the last check can show RevealCells clears the player's
      // entries.
      board.entries.fill(3);
      RevealCells(board, RandomRevealRules(), count, random);
      ASSERT_EQ(RevealedCount(board), count);
      for (int per_line : RevealedPerLine(board)) {
        ASSERT_GE(per_line, 1) << count;
        ASSERT_LE(per_line, 2) << count;
      }
      for (int i = 0; i < kCellCount; ++i) {
        const auto g = board.givens[static_cast<std::size_t>(i)];
        // A revealed cell always shows its solution digit.
        ASSERT_TRUE(g == 0 || g == board.solution[static_cast<std::size_t>(i)]);
      }
      ASSERT_EQ(board.entries, Grid{});
    }
  }
}

TEST(RevealCells, FourCellsGoAnywhereAndSmallCountsRevealSeven) {
  Random random(11);
  bool some_line_empty = false;
  for (int deal = 0; deal < 200; ++deal) {
    Board board;
    board.solution = kShiftedSquare;
    RevealCells(board, RandomRevealRules(), 4, random);
    ASSERT_EQ(RevealedCount(board), 4);
    const auto per_line = RevealedPerLine(board);
    some_line_empty = some_line_empty || std::find(per_line.begin(), per_line.end(), 0) != per_line.end();
  }
  // Four cells can never cover five rows; the row-and-column rule is not applied.
  EXPECT_TRUE(some_line_empty);

  // Counts of 3 or less, zero and negative included, fall back to seven revealed cells.
  for (int count : {-1, 0, 1, 3}) {
    Board board;
    board.solution = kShiftedSquare;
    RevealCells(board, RandomRevealRules(), count, random);
    EXPECT_EQ(RevealedCount(board), 7) << count;
  }
}

TEST(RevealCells, CountsTheRuleCannotMeetStillEnd) {
  Random random(3);
  Board board;
  board.solution = kShiftedSquare;
  // More cells than the board holds: all of them.
  RevealCells(board, RandomRevealRules(), 40, random);
  EXPECT_EQ(board.givens, kShiftedSquare);
  // Eleven cells cannot keep every row at two or fewer: drawn without the rule.
  RevealCells(board, RandomRevealRules(), 11, random);
  EXPECT_EQ(RevealedCount(board), 11);
  // A highest digit of 1 would ask four cells to cover every row.
  PuzzleRules low = RandomRevealRules();
  low.maxDigit = 1;
  RevealCells(board, low, 4, random);
  EXPECT_EQ(RevealedCount(board), 4);
}

TEST(RevealCells, PatternRevealsExactlyItsCellsWhateverTheCount) {
  Random random(5);
  PuzzleRules rules;
  // Without random reveal, the empty pattern reveals nothing whatever the count, and entries are
  // still cleared.
  rules.randomReveal = false;
  Board board;
  board.solution = kShiftedSquare;
  board.entries.fill(2);
  RevealCells(board, rules, 9, random);
  EXPECT_EQ(board.givens, Grid{});
  EXPECT_EQ(board.entries, Grid{});

  // revealPattern is indexed by cell index, so codes pass through CellIndex.
  rules.revealPattern[CellIndex(11)] = true;
  rules.revealPattern[CellIndex(34)] = true;
  rules.revealPattern[CellIndex(55)] = true;
  RevealCells(board, rules, 2, random);
  Grid expected{};
  for (int code : {11, 34, 55}) expected[CellIndex(code)] = kShiftedSquare[CellIndex(code)];
  EXPECT_EQ(board.givens, expected);
}

TEST(Formula, ParsesCellCodesAndRejectsWhatIsNoCell) {
  // A formula is cell codes, rows and columns 1 to 5, joined by '+'. A repeated code is kept.
  EXPECT_EQ(ParseFormula("11+12+21"), (std::vector<int>{11, 12, 21}));
  EXPECT_EQ(ParseFormula("23+23"), (std::vector<int>{23, 23}));
  EXPECT_EQ(ParseFormula("55"), (std::vector<int>{55}));
  // Rejected inputs include empty parts, letters, codes with a 0 or 6 digit, three-digit numbers,
  // spaces and numbers too large for an int.
  for (const char* bad : {"", "11+", "+11", "11++12", "11+ab", "11+1a", "11+0", "11+10", "11+16", "11+56", "11+66",
                          "11+-11", "11+111", "11+ 12", "11+99999999999999999999"}) {
    EXPECT_EQ(ParseFormula(bad), std::nullopt) << bad;
  }
}

TEST(Combinations, MatchTheExamples) {
  // Combinations(sum, n, max) lists sorted digit strings of n digits from 1 to max that add up to
  // sum, each multiset once. For example, 7 in 3 digits gives 115, 124, 133 and 223.
  EXPECT_EQ(Combinations(5, 2, 5), (std::vector<std::string>{"14", "23"}));
  EXPECT_EQ(Combinations(5, 5, 5), (std::vector<std::string>{"11111"}));
  EXPECT_EQ(Combinations(25, 5, 5), (std::vector<std::string>{"55555"}));
  EXPECT_EQ(Combinations(7, 3, 5), (std::vector<std::string>{"115", "124", "133", "223"}));
  // A sum below n or above n times max gives nothing, and so does a max of 0.
  EXPECT_TRUE(Combinations(4, 5, 5).empty());
  EXPECT_TRUE(Combinations(26, 5, 5).empty());
  EXPECT_TRUE(Combinations(3, 1, 0).empty());
  EXPECT_EQ(Combinations(3, 1, 5), (std::vector<std::string>{"3"}));
  // Digits stay single characters.
  EXPECT_EQ(Combinations(18, 2, 12), (std::vector<std::string>{"99"}));
  // Twenty in two digits would need a digit above 9, so the list is empty.
  EXPECT_TRUE(Combinations(20, 2, 12).empty());
}

// Every digit string of length n over 1..5, sorted, kept when it adds up.
std::vector<std::string> BruteForce(int sum, int n) {
  // The set sorts and merges strings that differ only in digit order.
  std::set<std::string> found;
  std::string digits(static_cast<std::size_t>(n), '1');
  for (;;) {
    int total = 0;
    for (char c : digits) total += c - '0';
    if (total == sum) found.insert(SortDigits(digits));
    // Trailing 5s wrap to 1 and the next digit to the left goes up, so "155" becomes "211". All 5s
    // leave at below 0 and end the loop.
    int at = n - 1;
    while (at >= 0 && digits[static_cast<std::size_t>(at)] == '5') digits[static_cast<std::size_t>(at--)] = '1';
    if (at < 0) break;
    ++digits[static_cast<std::size_t>(at)];
  }
  return {found.begin(), found.end()};
}

TEST(Combinations, AgreeWithEveryDigitStringForSmallGroups) {
  // Sums from 0 to 5n+1 include the impossible values on both sides, which must also agree.
  for (int n = 2; n <= 6; ++n)
    for (int sum = 0; sum <= 5 * n + 1; ++sum) ASSERT_EQ(Combinations(sum, n, 5), BruteForce(sum, n)) << n << " " << sum;
}

TEST(Combinations, LargeGroupsGiveEveryMultisetOnce) {
  // A multiset of 25 digits 1..5 is fixed by how many of each digit it holds,
  // so counting those 5-part splits of 25 per sum gives the expected sizes.
  std::vector<std::size_t> per_sum(126, 0);
  // a to e count the digits 1 to 5, so a multiset's sum is a+2b+3c+4d+5e. The 126 slots cover the
  // largest sum, 125.
  for (int a = 0; a <= 25; ++a)
    for (int b = 0; a + b <= 25; ++b)
      for (int c = 0; a + b + c <= 25; ++c)
        for (int d = 0; a + b + c + d <= 25; ++d) {
          const int e = 25 - a - b - c - d;
          ++per_sum[static_cast<std::size_t>(a + 2 * b + 3 * c + 4 * d + 5 * e)];
        }
  // Sums 25 and 125 allow one multiset each, which tests both extremes.
  for (int sum : {25, 26, 60, 75, 100, 124, 125}) {
    const auto lines = Combinations(sum, 25, 5);
    ASSERT_EQ(lines.size(), per_sum[static_cast<std::size_t>(sum)]) << sum;
    ASSERT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    for (const auto& line : lines) {
      int total = 0;
      for (char c : line) total += c - '0';
      ASSERT_EQ(total, sum);
      ASSERT_TRUE(std::is_sorted(line.begin(), line.end()));
    }
  }
  EXPECT_EQ(Combinations(25, 25, 5), (std::vector<std::string>{std::string(25, '1')}));
}

// The fields are given in the order name, visible, formula, with visible on by default.
SideLabel Label(const char* name, const char* formula, bool visible = true) { return {name, visible, formula}; }

TEST(SumsAndAids, CaptionsAndSortedAidLinesOfTheTakingPartLabels) {
  PuzzleRules rules;
  rules.sideLabels = {
      Label("Label25", "11+14"),          // 1 + 4 = 5
      Label("Label26", "23"),             // one cell: no sum
      Label("Label27", "12+13"),          // 2 + 3 = 5 again: lines once
      Label("Label28", "11+12+13", false),
      Label("Label29", ""),
      Label("Label30", "11+11"),          // a cell twice counts twice
      Label("Label31", "11+66"),          // malformed: like no formula
      Label("Label32", "11+"),
      Label("Label33", "x+11"),
      Label("Label34", "15+25+35+45+55"),  // 5 + 4 + 3 + 2 + 1 = 15
  };
  rules.diagonal1Visible = true;
  // Captions come only from visible labels whose formula parses to two or more cells, written with
  // two digits. The main diagonal's caption, Label8, shows "5".
  const auto result = ComputeSumsAndAids(rules, kShiftedSquare);
  EXPECT_EQ(result.captions, (std::vector<LabelCaption>{{"Label25", "05"},
                                                        {"Label27", "05"},
                                                        {"Label30", "02"},
                                                        {"Label34", "15"},
                                                        {"Label8", "5"}}));
  // Aid lines read "sum = digits", sorted and merged across labels. Label25 and Label27 share
  // their lines, and "11111" comes from the main diagonal's five ones.
  std::vector<std::string> expected{"02 = 11", "05 = 11111", "05 = 14", "05 = 23"};
  for (const auto& digits : Combinations(15, 5, 5)) expected.push_back("15 = " + digits);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(result.aidList, expected);
  EXPECT_TRUE(std::find(result.aidList.begin(), result.aidList.end(), "15 = 11355") != result.aidList.end());

  // The anti-diagonal (15) alone adds nothing the five-cell label did not.
  rules.diagonal1Visible = false;
  rules.diagonal2Visible = true;
  const auto anti = ComputeSumsAndAids(rules, kShiftedSquare);
  EXPECT_EQ(anti.captions.back(), (LabelCaption{"Label9", "15"}));
  // Dropping the main diagonal removes only its "11111" line. The anti-diagonal's lines for 15
  // duplicate Label34's.
  expected.erase(std::find(expected.begin(), expected.end(), "05 = 11111"));
  EXPECT_EQ(anti.aidList, expected);
}

TEST(SumsAndAids, NoLabelsNoLines) {
  PuzzleRules rules;
  // A hidden label and a one-cell label give neither captions nor aid lines.
  rules.sideLabels = {Label("Label25", "11+12", false), Label("Label26", "12")};
  const auto result = ComputeSumsAndAids(rules, kShiftedSquare);
  EXPECT_TRUE(result.captions.empty());
  EXPECT_TRUE(result.aidList.empty());
}

PuzzleRules CageRules() {
  PuzzleRules rules;
  // Two visible labels and the anti-diagonal give the three captions checked below.
  rules.sideLabels = {Label("Label25", "11+12+21+22"), Label("Label30", "13+14+15+23+24+25+33")};
  rules.diagonal2Visible = true;
  return rules;
}

TEST(MakePuzzle, DealsANewSquareRevealsAndRegistersIt) {
  Random random(99);
  SquareRegister squares;
  std::set<std::string> dealt;
  for (int n = 0; n < 50; ++n) {
    // A count of 2 is below 4, so seven cells are revealed. With uniqueness on, each dealt square
    // is new and is appended at the register's end.
    const auto puzzle = MakePuzzle(CageRules(), 2, true, squares, random);
    ASSERT_TRUE(IsLatinSquare(puzzle.board.solution));
    EXPECT_EQ(RevealedCount(puzzle.board), 7);
    EXPECT_EQ(puzzle.board.entries, Grid{});
    EXPECT_EQ(puzzle.sums.captions.size(), 3u);
    EXPECT_EQ(puzzle.sums.aidList, ComputeSumsAndAids(CageRules(), puzzle.board.solution).aidList);
    ASSERT_TRUE(dealt.insert(SquareRegister::KeyOf(puzzle.board.solution)).second);
    ASSERT_EQ(squares.Size(), dealt.size());
    ASSERT_EQ(squares.Keys().back(), SquareRegister::KeyOf(puzzle.board.solution));
  }
}

// Every Latin square but the first `left_out` of the enumeration.
SquareRegister RegisterWithoutFirst(std::size_t left_out) {
  SquareRegister squares;
  const auto& all = LatinSquares::All();
  for (std::size_t i = left_out; i < all.Size(); ++i) squares.Add(all.Square(i));
  return squares;
}

TEST(MakePuzzle, NearlyFullRegisterDealsTheLastNewSquaresThenRepeatsWithoutGrowing) {
  Random random(1);
  // Only the first three squares are missing, so three deals with uniqueness must give exactly
  // those three.
  SquareRegister squares = RegisterWithoutFirst(3);
  std::set<std::string> expected;
  for (std::size_t i = 0; i < 3; ++i) expected.insert(SquareRegister::KeyOf(LatinSquares::All().Square(i)));

  std::set<std::string> dealt;
  for (int n = 0; n < 3; ++n) dealt.insert(SquareRegister::KeyOf(MakePuzzle(CageRules(), 5, true, squares, random).board.solution));
  EXPECT_EQ(dealt, expected);
  EXPECT_EQ(squares.LatinSquareCount(), kLatinSquareCount);
  // Once every square is registered, no new square can be drawn.
  EXPECT_EQ(DrawNewSquare(DealtBeforeIn(squares), random), std::nullopt);

  // Full: dealing still ends, with a valid puzzle, and the register stays.
  for (int n = 0; n < 3; ++n) {
    // A count of 5 is honoured on a full register, and the register does not grow.
    const auto puzzle = MakePuzzle(CageRules(), 5, true, squares, random);
    EXPECT_TRUE(IsLatinSquare(puzzle.board.solution));
    EXPECT_EQ(RevealedCount(puzzle.board), 5);
    EXPECT_EQ(squares.Size(), kLatinSquareCount);
  }
}

TEST(MakePuzzle, WithoutUniquenessTheRegisterIsNeitherAskedNorExtended) {
  Random random(2);
  SquareRegister squares = RegisterWithoutFirst(1);
  // With uniqueness off, the square is neither checked against the register nor added, so its size
  // stays one short.
  const auto puzzle = MakePuzzle(CageRules(), 9, false, squares, random);
  // All but one square are registered, so this one is (almost surely) a repeat.
  EXPECT_TRUE(squares.Contains(puzzle.board.solution));
  EXPECT_EQ(squares.Size(), kLatinSquareCount - 1);
  EXPECT_EQ(RevealedCount(puzzle.board), 9);
}

TEST(DrawNewSquare, IgnoresRegisterLinesThatAreNoSquare) {
  Random random(4);
  SquareRegister squares;
  // The register stores a duplicate, a non-square line and an empty line. Only one distinct valid
  // square counts.
  squares.AddKey("1234523451345124512351234");
  squares.AddKey("1234523451345124512351234");
  squares.AddKey("1111111111111111111111111");
  squares.AddKey("");
  EXPECT_EQ(squares.LatinSquareCount(), 1u);
  // A hundred draws never return the one registered square.
  for (int n = 0; n < 100; ++n) {
    const auto square = DrawNewSquare(DealtBeforeIn(squares), random);
    ASSERT_TRUE(square.has_value());
    ASSERT_FALSE(squares.Contains(*square));
  }
}

}  // namespace
}  // namespace pexo
