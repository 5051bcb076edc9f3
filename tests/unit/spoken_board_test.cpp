// What a screen reader says of the board, in the shipped English texts: the
// cells with their content and cage, the sums with their places and cells.
#include <gtest/gtest.h>

#include "engine/base/colour_contrast.h"
#include "engine/board/dealing.h"
#include "engine/formats/square_register.h"
#include "engine/game/game.h"
#include "engine/game/spoken_board.h"
#include "shipped_texts.h"

namespace pexo {
namespace {

// Rows 1 and 5 summed on the left, column 1 below, a cage of 11 and 12 (11
// listed twice) above column 1, and the main diagonal.
GameTypeSetup SpokenType() {
  GameTypeSetup setup;
  setup.name = "Reci";
  setup.gameTypeId = 77;
  setup.rules.randomReveal = false;
  setup.rules.sideLabels = {{"Label25", true, "11+12+13+14+15"},
                            {"Label29", true, "51+52+53+54+55"},
                            {"Label17", true, "11+21+31+41+51"},
                            {"Label19", true, "11+12+11"},
                            {"Label26", true, "21"}};
  setup.rules.diagonal1Visible = true;
  setup.difficultyTags = {21, 21, 21, 21, 21};
  return setup;
}

// Row 1 is 1 2 3 4 5, each row below shifted by one; cell 55 (4) revealed.
GivenPuzzle KnownPuzzle(const GameTypeSetup& type) {
  Grid square{}, givens{};
  for (int i = 0; i < kCellCount; ++i)
    square[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / kBoardSize + i % kBoardSize) % kBoardSize + 1);
  givens[24] = square[24];
  GivenPuzzle given;
  given.gameTypeId = type.gameTypeId;
  given.level = 0;
  given.puzzle = PuzzleOf(type.rules, square, givens);
  return given;
}

class SpokenBoardTest : public ::testing::Test {
 protected:
  TextLookup texts = test::ShippedTexts("eng");
  ManualClock clock{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
  Game game{clock, texts};
  SquareRegister squares;
};

TEST_F(SpokenBoardTest, SumsSayWhereTheyStandTheirValueAndTheirCells) {
  ASSERT_TRUE(game.ApplyGameType(SpokenType()));
  // Before a deal a sum has no value yet; a label of one cell shows no sum.
  SpokenBoard spoken = SpeakBoard(game, texts);
  EXPECT_EQ(spoken.sums.at("Label25"), "Cage left of row 1: adds up the whole row 1");
  EXPECT_FALSE(spoken.sums.contains("Label26"));

  ASSERT_TRUE(game.ChooseDifficulty(0));
  ASSERT_TRUE(game.NewGame(KnownPuzzle(SpokenType()), squares, false));
  spoken = SpeakBoard(game, texts);
  const std::map<std::string, std::string> expected = {
      {"Label25", "Cage left of row 1: sum 15, adds up the whole row 1"},
      {"Label29", "Cage left of row 5: sum 15, adds up the whole row 5"},
      {"Label17", "Cage below column 1: sum 15, adds up the whole column 1"},
      {"Label19", "Cage above column 1: sum 4, adds up row 1 column 1, row 1 column 2"},
      {"Label8",
       "Main diagonal: sum 15, adds up row 1 column 1, row 2 column 2, row 3 column 3, row 4 column 4, "
       "row 5 column 5"},
  };
  EXPECT_EQ(spoken.sums, expected);
}

TEST_F(SpokenBoardTest, CellsSayTheirContentAndTheSumOfTheirCage) {
  ASSERT_TRUE(game.ApplyGameType(SpokenType()));
  ASSERT_TRUE(game.ChooseDifficulty(0));
  ASSERT_TRUE(game.NewGame(KnownPuzzle(SpokenType()), squares, false));
  Random random{1};
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  game.CellChanged(12, "2");
  const SpokenBoard spoken = SpeakBoard(game, texts);
  const auto said = [&](int code) { return spoken.cells[static_cast<std::size_t>(CellIndex(code))]; };
  // The cage of a cell is the smallest shown sum holding it.
  EXPECT_EQ(said(11), "Row 1, column 1: empty, cage sum 4");
  EXPECT_EQ(said(12), "Row 1, column 2: 2, cage sum 4");
  EXPECT_EQ(said(13), "Row 1, column 3: empty, cage sum 15");
  EXPECT_EQ(said(55), "Row 5, column 5: revealed 4, cage sum 15");
  EXPECT_EQ(said(23), "Row 2, column 3: empty");
}

TEST(SpokenWords, ClockMarksAndPlaces) {
  const TextLookup texts = test::ShippedTexts("eng");
  EXPECT_EQ(SpokenMinutes(EncodeTime(0, 12, 59), texts), "12 min");
  EXPECT_EQ(SpokenMinutes(EncodeTime(1, 5, 0), texts), "65 min");
  std::uint16_t marks = 0;
  EXPECT_EQ(SpokenMarks(marks, texts), "");
  marks = (1u << 1) | (1u << 3);
  EXPECT_EQ(SpokenMarks(marks, texts), "Pencil marks 1 3");
  EXPECT_EQ(SpokenCell(34, CellContent::Revealed, "2", std::nullopt, test::ShippedTexts("svk")),
            "Riadok 3, stĺpec 4: odkrytá 2");
}

TEST(ColourContrast, RatiosOfKnownPairs) {
  struct Case {
    Rgb a, b;
    double ratio;
  };
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  for (const Case& c : {Case{black, white, 21.0}, Case{white, black, 21.0}, Case{white, white, 1.0},
                        Case{{0x76, 0x76, 0x76}, white, 4.54}, Case{{0x8c, 0x8c, 0x8c}, white, 3.36},
                        Case{{0xe8, 0x59, 0x0c}, white, 3.58}})
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
  EXPECT_GE(ContrastRatio({0x76, 0x76, 0x76}, white), kReadableContrast);
  EXPECT_LT(ContrastRatio({0x77, 0x77, 0x77}, white), kReadableContrast);
}

}  // namespace
}  // namespace pexo
