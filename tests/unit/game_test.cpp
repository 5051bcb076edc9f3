// The course of a game, played with a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/game/game.h"
#include "engine/board/latin_square.h"
#include "engine/solver/solver.h"
#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/formats/marks_file.h"
#include "engine/formats/square_register.h"
#include "test_support.h"

namespace pexo {
namespace {

// Texts that show their number and placeholders, so reports can be read back.
std::string TestText(int id) {
  // Each text has its id's meaning and "#n" placeholders, so reports can be compared as plain
  // strings. Any id not listed comes back as "text N", which lets remark lines such as "text 172"
  // be checked without the real wording.
  switch (id) {
    case text_id::RowRepeat: return "row #1: #2x #3";
    case text_id::ColumnRepeat: return "column #1: #2x #3";
    case text_id::RowSum: return "row #1 sum #2 not #3";
    case text_id::ColumnSum: return "column #1 sum #2 not #3";
    case text_id::DefaultPlayer: return "Hrac";
    case text_id::Solved: return "Solved in";
    case text_id::SumMismatch: return "#1 shows #2 not #3";
    case text_id::SumLeftName: return "left #1";
    case text_id::MainDiagonalName: return "main";
    case text_id::RowName: return "row #1";
    case text_id::HintLastDigit: return "#1: only #2";
    case text_id::HintWrongEntry: return "cell #1: #2 is wrong";
    default: return "text " + std::to_string(id);
  }
}

// Builds five visible row labels, Label25 to Label29. Each label's formula adds up the cells of
// its row, with cell codes written row digit then column digit, so row 1 reads 11+12+13+14+15.
PuzzleRules RowSumRules(bool randomReveal) {
  PuzzleRules rules;
  rules.randomReveal = randomReveal;
  const char* names[] = {"Label25", "Label26", "Label27", "Label28", "Label29"};
  for (int r = 1; r <= 5; ++r) {
    std::string formula;
    for (int c = 1; c <= 5; ++c) formula += (c > 1 ? "+" : "") + std::to_string(CellCode(r, c));
    rules.sideLabels.push_back({names[r - 1], true, formula});
  }
  return rules;
}

class GameTest : public ::testing::Test {
 protected:
  // The id 0x100000007 does not fit in 32 bits, so the id is kept whole beyond its low half. Of
  // the four usable tags 9, 7, 5 and 4, ApplyGameType starts at the second, 7 reveals, and
  // ChooseDifficulty(0) picks 9.
  GameTypeSetup TypeSetup(bool randomReveal = true) {
    GameTypeSetup setup;
    setup.name = "Sucty riadkov";
    setup.gameTypeId = 0x100000007LL;
    setup.definitionPath = "/p/DEF/riadky.df5";
    setup.rules = RowSumRules(randomReveal);
    setup.difficultyTags = {9, 7, 5, 4, 0};
    return setup;
  }

  // Applies a type, deals and starts with the given name.
  void DealAndStart(bool randomReveal = true) {
    ASSERT_TRUE(game.ApplyGameType(TypeSetup(randomReveal)));
    game.NewGame(squares, random, true);
    game.BeginStart("Jana", random);
    ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  }

  // A digit of 0 sends empty text, which clears the cell.
  void Type(int code, int digit) { game.CellChanged(code, digit ? std::to_string(digit) : ""); }

  // Types the solution digit into every cell that is not a given, turning grid indices into cell
  // codes with CodeOfIndex.
  void FillSolution() {
    for (int i = 0; i < kCellCount; ++i)
      if (game.GetBoard().givens[static_cast<std::size_t>(i)] == 0)
        Type(CodeOfIndex(i), game.GetBoard().solution[static_cast<std::size_t>(i)]);
  }

  // The caption and the solving time change only when ClockTick runs, so the helper moves the
  // clock and then ticks.
  void AdvanceSeconds(int seconds) {
    clock.AdvanceMs(seconds * 1000LL);
    game.ClockTick();
  }

  // The manual clock starts at a fixed moment and moves only when a test moves it. The fixed seed
  // of 12345 makes every deal and proposed name repeat from run to run. SquareRegister records the
  // squares that have been dealt.
  ManualClock clock{EncodeDateTime({2026, 5, 4, 10, 0, 0, 0})};
  Game game{clock, TestText};
  SquareRegister squares;
  Random random{12345};
};

TEST_F(GameTest, FromNewGameToWin) {
  EXPECT_FALSE(game.FileMenu().newGame);
  ASSERT_TRUE(game.ApplyGameType(TypeSetup()));
  // The caption is text 0, an arrow, and the applied type's name.
  EXPECT_EQ(game.WindowCaption(), "text 0 --> Sucty riadkov");
  EXPECT_EQ(game.RevealCount(), 7);  // the medium level
  // Start stays off until a puzzle has been dealt.
  EXPECT_FALSE(game.Buttons().start);

  game.NewGame(squares, random, true);
  EXPECT_TRUE(game.PuzzleReady());
  EXPECT_TRUE(game.Buttons().start);
  // One deal adds one square to the register.
  EXPECT_EQ(squares.Size(), 1u);
  int revealed = 0;
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (game.GetBoard().givens[k] != 0) {
      ++revealed;
      EXPECT_EQ(game.Cells()[k].text, std::to_string(game.GetBoard().givens[k]));
      // Revealed cells show their digit and cannot be edited.
      EXPECT_FALSE(game.Cells()[k].enabled);
    }
  }
  EXPECT_EQ(revealed, 7);
  // One caption for each of the five row labels.
  EXPECT_EQ(game.Captions().size(), 5u);
  EXPECT_FALSE(game.AidList().empty());

  // With no saved name, the game asks for one and proposes the default player text plus a number.
  const Game::StartRequest request = game.BeginStart("", random);
  EXPECT_TRUE(request.askName);
  EXPECT_EQ(request.proposedName.substr(0, 6), "Hrac #");
  ASSERT_EQ(game.FinishStart(std::string("Jana")), Game::StartResult::Started);
  EXPECT_EQ(game.PlayerLabel(), "Jana");
  EXPECT_TRUE(game.Timers().clock && game.Timers().check);
  // After Start, exactly the cells that are not givens accept input.
  for (int i = 0; i < kCellCount; ++i)
    EXPECT_EQ(game.Cells()[static_cast<std::size_t>(i)].enabled,
              game.GetBoard().givens[static_cast<std::size_t>(i)] == 0);

  AdvanceSeconds(75);
  // The clock caption reads H:MM:SS, so 75 seconds shows as 0:01:15.
  EXPECT_EQ(game.ClockCaption(), "0:01:15");
  FillSolution();
  // The progress caption uses the decimal separator it is given.
  EXPECT_EQ(game.ProgressCaption(','), "100,00 %");
  // CheckTick finds the win, stops the game and sets the best time. It also hands back the solved
  // record for the history, with the type id, player, error count and elapsed time.
  const Game::CheckOutcome outcome = game.CheckTick();
  ASSERT_TRUE(outcome.won);
  EXPECT_EQ(outcome.winMessage, "Solved in 0:01:15");
  EXPECT_FALSE(game.GameRunning());
  EXPECT_EQ(game.BestTimeCaption(), "0:01:15");
  ASSERT_TRUE(outcome.solved);
  EXPECT_EQ(outcome.solved->gameTypeId, 0x100000007LL);
  EXPECT_EQ(outcome.solved->playerName, "Jana");
  EXPECT_EQ(outcome.solved->errorCount, 0u);
  EXPECT_EQ(FormatLongTime(outcome.solved->elapsed), "0:01:15");
  EXPECT_TRUE(game.Buttons().start);
  // After the win Start is offered again and the check timer is off.
  EXPECT_FALSE(game.Timers().check);
}

TEST_F(GameTest, ProposedNameNumbersRunFromOneToThousandPaddedToThree) {
  ASSERT_TRUE(game.ApplyGameType(TypeSetup()));
  game.NewGame(squares, random, true);
  long long lowest = 100000, highest = 0;
  // 20000 proposals with this seed must reach both ends of the range 1 to 1000. Numbers are padded
  // to three digits, and only 1000 has four.
  for (int i = 0; i < 20000; ++i) {
    const std::string name = game.BeginStart("", random).proposedName;
    ASSERT_EQ(name.substr(0, 6), "Hrac #");
    const std::string digits = name.substr(6);
    long long number = 0;
    ASSERT_TRUE(ParseInt(digits, number)) << name;
    ASSERT_EQ(digits.size(), number == 1000 ? 4u : 3u) << name;  // zeros on the left: #007, #042, #1000
    lowest = std::min(lowest, number);
    highest = std::max(highest, number);
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 1000);
  // A name in the settings is proposed as it is, cut to 32 characters.
  EXPECT_EQ(game.BeginStart(std::string(40, 'x'), random).proposedName, std::string(32, 'x'));
}

TEST_F(GameTest, EmptyNameKeepsTheClockStoppedAndIsNotAskedAgain) {
  ASSERT_TRUE(game.ApplyGameType(TypeSetup()));
  game.NewGame(squares, random, true);
  EXPECT_TRUE(game.BeginStart("Jana", random).askName);
  // A name of only spaces counts as empty. The game is still running, but its clock stays stopped.
  EXPECT_EQ(game.FinishStart(std::string("   ")), Game::StartResult::EmptyName);
  EXPECT_TRUE(game.GameRunning());
  EXPECT_FALSE(game.Timers().clock);
  const Game::StartRequest again = game.BeginStart("Jana", random);
  // Once an empty name has been refused, the next Start does not ask again and uses the given
  // name.
  EXPECT_FALSE(again.askName);
  EXPECT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  EXPECT_EQ(game.PlayerName(), "Jana");
}

TEST_F(GameTest, ErrorsCountOncePerReportAndStayAfterCorrection) {
  DealAndStart(false);  // nothing revealed: the board is the player's alone
  // Two 4s in row 2 make one report. Messages holds that report and a remark line.
  Type(21, 4);
  Type(23, 4);
  game.CheckTick();
  ASSERT_EQ(game.Messages().size(), 2u);
  EXPECT_EQ(game.Messages()[0], "row 2: 2x 4");
  EXPECT_EQ(game.ErrorCount(), 1u);
  // A report that is still there at the next check is not counted again.
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 1u);
  Type(23, 0);
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 1u);
  // The error count stays after the repeat is cleared, and the messages shrink to the remark for
  // one error.
  EXPECT_EQ(game.Messages(), std::vector<std::string>{"text 172"});

  // Three in a column give two reports, with counts 2 and 3.
  Type(15, 2);
  Type(25, 2);
  Type(35, 2);
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 3u);
}

TEST_F(GameTest, RemarkFollowsTheErrorCount) {
  struct Case { int errors; std::optional<std::string> remark; };
  // Remarks by error count: 0 gives 173, 1 to 2 give 172, 3 to 7 give 171, 8 to 14 give 170, and
  // 15 to 1000 give 169. Above 1000 there is no remark.
  const Case cases[] = {{0, "text 173"},    {1, "text 172"},    {2, "text 172"},    {3, "text 171"},
                        {7, "text 171"},    {8, "text 170"},    {14, "text 170"},   {15, "text 169"},
                        {1000, "text 169"}, {1001, std::nullopt}};
  ASSERT_TRUE(game.ApplyGameType(TypeSetup(false)));
  // The puzzle is dealt but never started, so the board stays empty and only the remark can
  // appear.
  game.NewGame(squares, random, false);
  for (const Case& c : cases) {
    // A resumed game brings its list of errors along; each distinct line
    // counts once.
    GameState record = game.State();
    std::string lines;
    for (int i = 1; i <= c.errors; ++i) lines += std::to_string(i) + "\n";  // 1001 lines fit the 4096 bytes
    record.SetErrorListText(lines);
    Game resumed(clock, TestText);
    ASSERT_TRUE(resumed.ApplyGameType(TypeSetup(false)));
    // Taking over the record loads its error list, one entry for each distinct line, before any
    // check runs.
    resumed.TakeOverSaved(record);
    ASSERT_EQ(resumed.ErrorList().size(), static_cast<std::size_t>(c.errors));
    resumed.BeginStart("Jana", random);
    resumed.FinishStart(std::nullopt);
    resumed.CheckTick();
    // The check sets the error count from the loaded list.
    EXPECT_EQ(resumed.ErrorCount(), static_cast<std::uint32_t>(c.errors));
    // The board is empty: the remark is the only line.
    const std::vector<std::string> expected = c.remark ? std::vector{*c.remark} : std::vector<std::string>{};
    EXPECT_EQ(resumed.Messages(), expected) << c.errors;
  }
}

TEST_F(GameTest, NewGameStartsTheErrorsAfresh) {
  DealAndStart(false);
  Type(21, 4);
  Type(23, 4);
  game.CheckTick();
  ASSERT_EQ(game.ErrorCount(), 1u);
  // Stop must come first: while a game runs, NewGame is not offered.
  game.Stop();

  game.NewGame(squares, random, false);
  // NewGame empties the error list and resets the count, so the old repeat cannot carry over.
  EXPECT_TRUE(game.ErrorList().empty());
  EXPECT_EQ(game.ErrorCount(), 0u);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 0u);
  EXPECT_EQ(game.Messages(), std::vector<std::string>{"text 173"});
  FillSolution();
  const Game::CheckOutcome outcome = game.CheckTick();
  ASSERT_TRUE(outcome.won);
  EXPECT_EQ(outcome.solved->errorCount, 0u);
}

TEST_F(GameTest, FullBoardWithRepeatsButSumsOfFifteenIsWon) {
  DealAndStart(false);
  // All 3s make every row and column add up to 15, so the game is won despite the repeats.
  for (int i = 0; i < kCellCount; ++i) Type(CodeOfIndex(i), 3);
  const Game::CheckOutcome outcome = game.CheckTick();
  EXPECT_TRUE(outcome.won);
  // Each of the 10 rows and columns has five 3s, which give reports for counts 2 to 5: 4 reports
  // each, 40 in all.
  EXPECT_EQ(outcome.solved->errorCount, 40u);  // counts 2..5 of the 3s in every row and column
}

TEST_F(GameTest, FullBoardWithRowsOfFifteenButAColumnNotIsNotWon) {
  struct Case {
    const char* name;
    std::array<const char*, 5> rows;
    // The column reports come from a check that is built in, since the rules hold only row labels.
    const char* report;  // the first column report
  };
  // Column 1 adds up to 1*5 = 5, then 2+2+3+4+5 = 16, then 1+3+3+3+3 = 13, while every row adds up
  // to 15.
  const Case cases[] = {
      {"every row 1 2 3 4 5", {"12345", "12345", "12345", "12345", "12345"}, "column 1 sum 5 not 15"},
      {"a Latin square with two digits of a row swapped",
       {"21345", "23451", "34512", "45123", "51234"},
       "column 1 sum 16 not 15"},
      {"one row 1 5 3 3 3 among rows of 3s", {"15333", "33333", "33333", "33333", "33333"}, "column 1 sum 13 not 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game fresh(clock, TestText);
    ASSERT_TRUE(fresh.ApplyGameType(TypeSetup(false)));
    fresh.NewGame(squares, random, false);
    fresh.BeginStart("Jana", random);
    ASSERT_EQ(fresh.FinishStart(std::nullopt), Game::StartResult::Started);
    for (int r = 1; r <= 5; ++r)
      for (int col = 1; col <= 5; ++col)
        fresh.CellChanged(CellCode(r, col), std::string(1, c.rows[static_cast<std::size_t>(r - 1)][col - 1]));
    const Game::CheckOutcome outcome = fresh.CheckTick();
    EXPECT_FALSE(outcome.won);
    EXPECT_FALSE(outcome.solved);
    EXPECT_TRUE(fresh.GameRunning());
    EXPECT_TRUE(fresh.Timers().check);
    const std::vector<std::string>& lines = fresh.Messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.report), lines.end());
    // No row sum is reported, because every row adds up to 15.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("row ") && l.find(" sum ") != l.npos; }),
              0);
  }
}

TEST_F(GameTest, WrongRowSumKeepsTheClockRunning) {
  DealAndStart(false);
  for (int i = 0; i < kCellCount; ++i) Type(CodeOfIndex(i), 3);
  // A 4 in cell 11 makes row 1 add up to 16. The game is not won, and the clock keeps running.
  Type(11, 4);
  const Game::CheckOutcome outcome = game.CheckTick();
  EXPECT_FALSE(outcome.won);
  EXPECT_TRUE(game.GameRunning());
  EXPECT_NE(std::find(game.Messages().begin(), game.Messages().end(), "row 1 sum 16 not 15"),
            game.Messages().end());
}

TEST_F(GameTest, ShownErrorCountLeavesOutTheSumFailuresOfItsOwnCheck) {
  DealAndStart(false);
  for (int i = 0; i < kCellCount; ++i) Type(CodeOfIndex(i), 3);
  // Row 1 and column 1 each keep four 3s, giving 3 reports each. The other eight lines give 4
  // each: 3 + 3 + 32 = 38.
  Type(11, 4);  // row 1 and column 1 add up to 16
  // The repeats of 3 are 38 reports; the two sum failures add to the count
  // at once, but the count shown is the one taken before them.
  game.CheckTick();
  // The count already holds the two sum failures, 38 + 2 = 40. The shown count is the one taken
  // before them.
  EXPECT_EQ(game.ErrorCount(), 40u);
  EXPECT_EQ(game.ShownErrorCount(), 38u);
  // From the next check on they are in the error list and shown (and, as
  // specified, added once more to the count); the count shown never falls.
  for (int tick = 0; tick < 2; ++tick) {
    game.CheckTick();
    EXPECT_EQ(game.ShownErrorCount(), 40u);
    // Each later check shows 40 and adds the two sum failures once more, to 42. Further checks add
    // nothing.
    EXPECT_EQ(game.ErrorCount(), 42u);
  }
}

TEST_F(GameTest, PauseEndedWithOkLeavesTheSolvingTimeUnchanged) {
  DealAndStart();
  AdvanceSeconds(20);
  game.BeginPause();
  // A pause stops the clock timer and starts the blink timer.
  EXPECT_FALSE(game.Timers().clock);
  EXPECT_TRUE(game.Timers().blink);
  PauseMeter meter;
  meter.Begin(clock.Now());
  clock.AdvanceMs(60'000);
  EXPECT_EQ(meter.Tick(clock.Now()), "0:01:00");
  // Ending with the measured length takes the full minute off, so the solving time stays at 20
  // seconds.
  game.EndPause(meter.LengthMs());
  game.ClockTick();
  EXPECT_EQ(game.ClockCaption(), "0:00:20");
  EXPECT_TRUE(game.Timers().clock);

  // Closed another way, the pause counts.
  game.BeginPause();
  clock.AdvanceMs(10'000);
  // Ending with length 0 takes nothing off, so the 10 paused seconds count: 20 + 10 = 30.
  game.EndPause(0);
  game.ClockTick();
  EXPECT_EQ(game.ClockCaption(), "0:00:30");
}

TEST_F(GameTest, ShowSolutionAfterThirtySeconds) {
  DealAndStart();
  struct Case { int seconds; bool allowed; };
  int at = 0;
  for (const Case& c : {Case{29, false}, Case{30, true}, Case{65, true}}) {
    AdvanceSeconds(c.seconds - at);
    at = c.seconds;
    // Show solution becomes available from 30 seconds of play on.
    EXPECT_EQ(game.FileMenu().showSolution, c.allowed) << game.ClockCaption();
  }
  // New game and Load are off while a game runs. Stop turns them back on.
  EXPECT_FALSE(game.FileMenu().newGame);
  EXPECT_FALSE(game.FileMenu().loadGame);
  game.Stop();
  EXPECT_TRUE(game.FileMenu().newGame);
  EXPECT_TRUE(game.FileMenu().loadGame);

  // A fresh puzzle leaves the last game's time on the clock; its solution
  // still waits for thirty seconds of its own play.
  game.NewGame(squares, random, true);
  // A new deal still shows the last game's 1:05. Starting resets the clock to zero and makes the
  // solution wait again.
  EXPECT_EQ(game.ClockCaption(), "0:01:05");
  EXPECT_FALSE(game.FileMenu().showSolution);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  EXPECT_EQ(game.ClockCaption(), "0:00:00");
  EXPECT_FALSE(game.FileMenu().showSolution);
  AdvanceSeconds(30);
  EXPECT_TRUE(game.FileMenu().showSolution);
}

// A game type loads from its definition file; a file that cannot be read
// keeps the applied type and only forgets its path, and the clock refuses both.
TEST_F(GameTest, LoadGameTypeFromItsFile) {
  test::TempDir dir;
  GameDefinition definition;
  definition.name = "Riadky";
  definition.gameTypeId = 42;
  definition.difficulties = "19;27";
  definition.diagonal2Visible = true;
  definition.hWall[0][2] = true;
  // The label left of row index 1 is dressing side label 1. Wall hWall[0][2] is the third wall
  // segment, walls[2].
  definition.SideVisibleOf(Side::Left, 1) = true;
  definition.SideHintOf(Side::Left, 1) = "21+22";
  const std::filesystem::path file = dir.path() / "riadky.df5";
  WriteDefinitionFile(file, definition.ToRecord());

  // Loading from the file also builds the board dressing.
  ASSERT_EQ(game.LoadGameType(file), GameTypeLoad::Loaded);
  EXPECT_EQ(game.GameType().name, "Riadky");
  // The loaded type's id reaches the game only at New game, so the game's id still reads 0.
  EXPECT_EQ(game.GameTypeId(), 0);  // taken over at New game
  EXPECT_EQ(game.DefinitionPath(), file.string());
  // Each "19;27" item is a level digit then a tag: level 1 gets 9 and level 2 gets 7. The other
  // levels stay 0.
  EXPECT_EQ(game.GameType().difficultyTags, (DifficultyTags{9, 7, 0, 0, 0}));
  const BoardDressing& dressing = game.Dressing();
  EXPECT_TRUE(dressing.diagonal2.visible);
  EXPECT_FALSE(dressing.diagonal1.visible);
  EXPECT_EQ(dressing.sideLabels[1].formula, "21+22");
  EXPECT_TRUE(dressing.sideLabels[1].visible);
  EXPECT_TRUE(dressing.walls[2].visible);
  EXPECT_EQ(std::count_if(dressing.walls.begin(), dressing.walls.end(), [](const WallDressing& w) { return w.visible; }), 1);

  // An unreadable file keeps the applied type but clears the stored definition path.
  EXPECT_EQ(game.LoadGameType(dir.path() / "missing.df5"), GameTypeLoad::Unreadable);
  EXPECT_EQ(game.GameType().name, "Riadky");
  EXPECT_EQ(game.DefinitionPath(), "");

  // This overload takes a definition that has already been read, together with its path.
  ASSERT_EQ(game.LoadGameType(definition, file), GameTypeLoad::Loaded);
  game.NewGame(squares, random, true);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  // Neither load is accepted while a game is running.
  EXPECT_EQ(game.LoadGameType(file), GameTypeLoad::Running);
  EXPECT_EQ(game.LoadGameType(definition, file), GameTypeLoad::Running);
}

TEST_F(GameTest, TypeAndDifficultyAreIgnoredWhileRunning) {
  DealAndStart();
  const Board before = game.GetBoard();
  // While running, changing the difficulty or the type is refused and leaves board, type and
  // reveal count as they were.
  EXPECT_FALSE(game.ChooseDifficulty(0));
  GameTypeSetup other = TypeSetup();
  other.name = "Iny";
  EXPECT_FALSE(game.ApplyGameType(other));
  EXPECT_EQ(game.GetBoard(), before);
  EXPECT_EQ(game.GameType().name, "Sucty riadkov");
  EXPECT_EQ(game.RevealCount(), 7);

  game.Stop();
  // After Stop the change is accepted. Level 0 reveals 9, and the dealt puzzle is dropped along
  // with its captions, so Start is off.
  EXPECT_TRUE(game.ChooseDifficulty(0));
  EXPECT_EQ(game.RevealCount(), 9);
  EXPECT_FALSE(game.PuzzleReady());
  EXPECT_FALSE(game.Buttons().start);
  EXPECT_TRUE(game.Caption("Label25").empty());
}

TEST_F(GameTest, InputCapsDigitsAndShowsProgress) {
  DealAndStart();
  int empty = 0;
  for (int i = 0; i < kCellCount && empty == 0; ++i)
    if (game.GetBoard().givens[static_cast<std::size_t>(i)] == 0) empty = CodeOfIndex(i);
  Type(empty, 2);
  // With 7 of 25 cells revealed, 18 remain, and one entry is 1/18 = 5.56 %.
  EXPECT_EQ(game.ProgressCaption('.'), "5.56 %");  // 1 of 18
  Type(empty, 0);
  EXPECT_EQ(game.ProgressCaption('.'), "0.00 %");
  game.CellChanged(empty, "9");
  // A 9 is above the type's highest digit. Leaving the cell caps it to 5, both on screen and in
  // the entries, and CellLeft reports the change.
  EXPECT_TRUE(game.CellLeft(empty));
  EXPECT_EQ(game.Cell(empty).text, "5");
  EXPECT_EQ(game.GetBoard().entries[static_cast<std::size_t>(CellIndex(empty))], 5);
  game.CellChanged(empty, "0");
  // A typed 0 counts as an empty cell, so leaving it changes nothing and progress returns to zero.
  EXPECT_FALSE(game.CellLeft(empty));
  EXPECT_EQ(game.ProgressCaption('.'), "0.00 %");
}

TEST_F(GameTest, EveryCellRevealedShowsFullProgress) {
  GameTypeSetup setup = TypeSetup(false);
  setup.rules.revealPattern.fill(true);
  ASSERT_TRUE(game.ApplyGameType(setup));
  game.NewGame(squares, random, false);
  // With no cell left to fill, progress shows 100 % as soon as the puzzle is dealt.
  EXPECT_EQ(game.ProgressCaption('.'), "100.00 %");
}

TEST_F(GameTest, SolvingTimeStaysRightAcrossMidnight) {
  // The game starts one minute before midnight, so the 90 seconds cross into the next day.
  clock.Set(EncodeDateTime({2026, 5, 4, 23, 59, 0, 0}));
  DealAndStart();
  AdvanceSeconds(90);
  EXPECT_EQ(game.ClockCaption(), "0:01:30");
  FillSolution();
  const Game::CheckOutcome outcome = game.CheckTick();
  ASSERT_TRUE(outcome.won);
  // The elapsed time stays positive even though the clock time of day has wrapped.
  EXPECT_GT(outcome.solved->elapsed, 0.0);
  EXPECT_EQ(game.BestTimeCaption(), "0:01:30");
}

TEST_F(GameTest, BestTimeKeepsTheFastestWin) {
  // "-" means no best time has been set yet.
  EXPECT_EQ(game.BestTimeCaption(), "-");
  DealAndStart();
  AdvanceSeconds(40);
  FillSolution();
  ASSERT_TRUE(game.CheckTick().won);
  game.NewGame(squares, random, true);
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  AdvanceSeconds(50);
  FillSolution();
  ASSERT_TRUE(game.CheckTick().won);
  // The second win took 50 seconds, so the earlier 40 stays the best.
  EXPECT_EQ(game.BestTimeCaption(), "0:00:40");
}

// Only a puzzle played in one run of its clock from its first Start to the
// win, with no hint, no look at the solution and no earlier win, may set the
// best time; every win is still handed to the history, with the help taken.
TEST_F(GameTest, OnlyAnUnhelpedFirstRunSetsTheBestTime) {
  struct Case {
    const char* name;
    // Runs between Start and the winning digits, while the fixture clock stays still.
    std::function<void(Game&, Random&)> play;  // between Start and the winning digits
    const char* best;  // the best time after the win
    std::uint32_t hints;
    bool solutionShown;
  };
  // Only a single unhelped run sets a best time, and a pause ended with its length is taken off:
  // 40 - 5 = 35. Stopping, a hint, the solution and a save with reload each leave "-". Hints and a
  // shown solution still reach the solved record.
  const std::vector<Case> cases = {
      {"one run", [](Game&, Random&) {}, "0:00:40", 0, false},
      {"pause taken off", [](Game& g, Random&) { g.BeginPause(); g.EndPause(5000); }, "0:00:35", 0, false},
      {"stopped and started again",
       [](Game& g, Random& r) {
         g.Stop();
         g.BeginStart("Jana", r);
         g.FinishStart(std::nullopt);
       },
       "-", 0, false},
      {"a hint", [](Game& g, Random&) { g.TakeHint(); }, "-", 1, false},
      {"the solution shown", [](Game& g, Random&) { g.ShowSolution(); }, "-", 0, true},
      {"saved and loaded",
       [](Game& g, Random& r) {
         // Preparing a save and taking the record over counts as a loaded game, which can no
         // longer set a best time.
         const GameState record = g.PrepareSave({});
         g.TakeOverSaved(record);
         g.BeginStart("Jana", r);
         g.FinishStart(std::nullopt);
       },
       "-", 0, false},
      {"helped, saved and loaded",
       [](Game& g, Random& r) {
         g.TakeHint();
         g.ShowSolution();
         const GameState record = g.PrepareSave({});
         g.TakeOverSaved(record);
         g.BeginStart("Jana", r);
         g.FinishStart(std::nullopt);
       },
       "-", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The best time is reset before each case, so every case is judged on its own.
    game.SetBestTime(NoBestTime());
    DealAndStart();
    c.play(game, random);
    AdvanceSeconds(40);
    FillSolution();
    const Game::CheckOutcome outcome = game.CheckTick();
    ASSERT_TRUE(outcome.won);
    EXPECT_EQ(game.BestTimeCaption(), c.best);
    EXPECT_EQ(outcome.solved->hintsTaken, c.hints);
    EXPECT_EQ(outcome.solved->solutionShown, c.solutionShown);
    // A won game has nothing left to save.
    EXPECT_FALSE(game.GameModified());
    EXPECT_FALSE(game.FileMenu().saveGame);
  }

  // Won once, started again and a cell fixed: a win, but no record.
  game.SetBestTime(NoBestTime());
  DealAndStart();
  AdvanceSeconds(40);
  FillSolution();
  ASSERT_TRUE(game.CheckTick().won);
  // After a first win the puzzle is started again. One cell is cleared and retyped, which gives a
  // second win but no best time.
  game.SetBestTime(NoBestTime());
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  for (int i = 0; i < kCellCount; ++i)
    if (game.GetBoard().givens[static_cast<std::size_t>(i)] == 0) {
      Type(CodeOfIndex(i), 0);
      Type(CodeOfIndex(i), game.GetBoard().solution[static_cast<std::size_t>(i)]);
      break;
    }
  AdvanceSeconds(3);
  ASSERT_TRUE(game.CheckTick().won);
  EXPECT_EQ(game.BestTimeCaption(), "-");
}

}  // namespace
}  // namespace pexo

namespace pexo {
namespace {

TEST_F(GameTest, SaveWritesTheChosenFileWhateverItsLength) {
  test::TempDir dir;
  DealAndStart();
  // One entry marks the game modified, so saving has something to clear.
  Type(game.FirstEmptyCell(), 1);
  // Two names that share their first 255 characters stay two files.
  const std::string stem(150, 'h');
  const std::filesystem::path folder = dir.path() / std::string(120, 'f');
  std::filesystem::create_directories(folder);
  // Both full paths are longer than kSavedPathCapacity and share their first 255 characters. Only
  // the stored save path is cut, so each file must be written under its full name.
  const std::filesystem::path first = folder / (stem + "_prva.sav"), second = folder / (stem + "_druha.sav");
  ASSERT_GT(first.string().size(), kSavedPathCapacity);
  game.PrepareSave({});
  game.SaveTo(first);
  const Board firstBoard = game.GetBoard();
  EXPECT_FALSE(game.GameModified());
  // The record keeps the save path cut to its capacity.
  EXPECT_EQ(game.State().SavePath(), first.string().substr(0, kSavedPathCapacity));

  game.NewGame(squares, random, true);
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  Type(game.FirstEmptyCell(), 2);
  game.PrepareSave({});
  game.SaveTo(second);
  ASSERT_TRUE(ReadGameFile(first).has_value());
  ASSERT_TRUE(ReadGameFile(second).has_value());
  EXPECT_EQ(ReadGameFile(first).value().GetBoard(), firstBoard);
  EXPECT_EQ(ReadGameFile(second).value().GetBoard(), game.GetBoard());

  // A write that fails leaves the game changed and its record as it was.
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  Type(game.FirstEmptyCell(), 3);
  game.PrepareSave({});
  // The folder "chyba" does not exist, so the write throws. The game stays modified, and its
  // stored save path is still the second file's.
  EXPECT_THROW(game.SaveTo(dir.path() / "chyba" / "hra.sav"), InOutError);
  EXPECT_TRUE(game.GameModified());
  EXPECT_EQ(game.State().SavePath(), second.string().substr(0, kSavedPathCapacity));
}

TEST_F(GameTest, RecoveryCopyKeepsTheGameRunningAndComesBackUnsaved) {
  test::TempDir dir;
  const std::filesystem::path copy = RecoveryFilePath(Folders::Portable(dir.path()));
  std::filesystem::create_directories(copy.parent_path());
  DealAndStart();
  const int code = game.FirstEmptyCell();
  Type(code, 4);
  ASSERT_TRUE(game.ToggleMark(game.FirstEmptyCell(), 2));
  // The recovery copy carries the given notes, and the game keeps running and stays modified.
  game.WriteRecoveryCopy(copy, {"poznamka"});
  EXPECT_TRUE(game.GameRunning());
  EXPECT_TRUE(game.GameModified());

  const GameFileResult read = ReadGameFile(copy);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(SplitLines(read.value().NotesText()), std::vector<std::string>{"poznamka"});
  Game resumed(clock, TestText);
  ASSERT_TRUE(resumed.ApplyGameType(TypeSetup()));
  // FromRecovery marks the resumed game as never saved. The marks come from the marks file written
  // beside the copy.
  resumed.TakeOverSaved(read.value(), Game::Resumed::FromRecovery);
  resumed.SetMarks(ReadMarksFile(copy));
  EXPECT_EQ(resumed.GetBoard(), game.GetBoard());
  EXPECT_EQ(resumed.Marks(), game.Marks());
  // Never saved: closing, New game or Load still ask for it.
  EXPECT_TRUE(resumed.GameModified());
}

TEST_F(GameTest, SavedGameComesBackWhole) {
  test::TempDir dir;
  DealAndStart();
  int typed = 0;
  for (int i = 0; i < kCellCount && typed < 2; ++i)
    if (game.GetBoard().givens[static_cast<std::size_t>(i)] == 0) {
      Type(CodeOfIndex(i), 1);  // maybe right, maybe a repetition
      ++typed;
    }
  game.CheckTick();
  const std::filesystem::path file = dir.path() / "hra.sav";
  game.PrepareSave({"moja poznamka", "druhy riadok"});
  game.SaveTo(file);
  // SaveTo stops the game and clears the modified flag.
  EXPECT_FALSE(game.GameRunning());
  EXPECT_FALSE(game.GameModified());

  const GameFileResult read = ReadGameFile(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(SplitLines(read.value().NotesText()), (std::vector<std::string>{"moja poznamka", "druhy riadok"}));

  Game loaded(clock, TestText);
  ASSERT_TRUE(loaded.ApplyGameType(TypeSetup()));
  // Taking over the file restores board, messages, errors, progress, aids and captions. It also
  // takes the save path from where the file was read.
  loaded.TakeOverSaved(read.value());
  EXPECT_EQ(loaded.GetBoard(), game.GetBoard());
  EXPECT_EQ(loaded.Messages(), game.Messages());
  EXPECT_EQ(loaded.ErrorList(), game.ErrorList());
  EXPECT_EQ(loaded.ErrorCount(), game.ErrorCount());
  EXPECT_EQ(loaded.ProgressCaption('.'), game.ProgressCaption('.'));
  EXPECT_EQ(loaded.AidList(), game.AidList());
  EXPECT_EQ(loaded.Captions(), game.Captions());
  EXPECT_EQ(loaded.State().SavePath(), file.string());
  EXPECT_TRUE(loaded.PuzzleReady());
  EXPECT_TRUE(loaded.Buttons().start);

  // The loaded game starts again from 0:00:00.
  loaded.BeginStart("Jana", random);
  ASSERT_EQ(loaded.FinishStart(std::nullopt), Game::StartResult::Started);
  clock.AdvanceMs(3000);
  loaded.ClockTick();
  EXPECT_EQ(loaded.ClockCaption(), "0:00:03");
}

TEST_F(GameTest, LoadSavedIsTheMirrorOfSaveTo) {
  test::TempDir dir;
  GameDefinition definition;
  definition.name = "Riadky";
  definition.gameTypeId = 42;
  // Five items give five levels, each with its tag.
  definition.difficulties = "19;27;25;24;23";
  std::filesystem::create_directories(dir.path() / "DEF");
  const std::filesystem::path type = dir.path() / "DEF" / "riadky.df5";
  WriteDefinitionFile(type, definition.ToRecord());
  ASSERT_EQ(game.LoadGameType(type), GameTypeLoad::Loaded);
  game.NewGame(squares, random, true);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  const int open = game.FirstEmptyCell();
  ASSERT_TRUE(game.ToggleMark(open, 3));
  const std::filesystem::path file = dir.path() / "hra.sav";
  game.PrepareSave({"poznamka"});
  game.SaveTo(file);

  Game loaded(clock, TestText);
  const std::vector<std::filesystem::path> listed = {dir.path() / "DEF" / "ine.df5", type};
  // The saved definition path is matched by file name against the listed paths. The type is found
  // at index 1 of the list and loaded, and the marks file beside the save comes back too.
  const Game::SavedGameLoad load = loaded.LoadSaved(file, listed);
  ASSERT_EQ(load.outcome, Game::SavedGameLoad::Outcome::Loaded);
  EXPECT_EQ(load.gameType, 1u);
  EXPECT_EQ(loaded.DefinitionPath(), type.string());
  EXPECT_EQ(loaded.GetBoard(), game.GetBoard());
  EXPECT_EQ(loaded.Marks(), game.Marks());
  EXPECT_EQ(SplitLines(loaded.State().NotesText()), std::vector<std::string>{"poznamka"});
  EXPECT_FALSE(loaded.GameModified());

  // A refused file leaves the game in progress as it was, and says why.
  const std::filesystem::path foreign = dir.path() / "cudzi.sav";
  // A full-size file of 'x' bytes has no valid notice, so it is refused as damaged.
  WriteFileReplacing(foreign, Bytes(kGameStateSize, 'x'));
  using Outcome = Game::SavedGameLoad::Outcome;
  struct Case { std::filesystem::path file; std::vector<std::filesystem::path> listed; Outcome outcome; ReadFailure failure; };
  // A missing file, a damaged file and a type that is no longer listed are each refused. The game
  // already loaded keeps its board each time.
  for (const Case& c : {Case{dir.path() / "nie.sav", listed, Outcome::NotASavedGame, ReadFailure::Missing},
                        Case{foreign, listed, Outcome::NotASavedGame, ReadFailure::Damaged},
                        Case{file, {listed[0]}, Outcome::GameTypeMissing, ReadFailure::Missing}}) {
    SCOPED_TRACE(c.file.string());
    const Game::SavedGameLoad refused = loaded.LoadSaved(c.file, c.listed);
    EXPECT_EQ(refused.outcome, c.outcome);
    if (c.outcome == Outcome::NotASavedGame) {
      EXPECT_EQ(refused.failure, c.failure);
    }
    EXPECT_EQ(loaded.GetBoard(), game.GetBoard());
  }
}

// A cage 11+12 left of row 1 and the main diagonal; the fixed pattern
// reveals `revealed`.
GameTypeSetup CageSetup(std::vector<int> revealed = {}) {
  GameTypeSetup setup;
  setup.name = "Klietka";
  setup.gameTypeId = 42;
  // With no revealed codes the puzzle reveals cells at random. Otherwise the fixed pattern reveals
  // the listed cells.
  setup.rules.randomReveal = revealed.empty() ? true : false;
  for (int code : revealed) setup.rules.revealPattern[static_cast<std::size_t>(CellIndex(code))] = true;
  setup.rules.sideLabels = {{"Label25", true, "11+12"}};
  setup.rules.diagonal1Visible = true;
  setup.difficultyTags = {9, 9, 9, 9, 9};
  return setup;
}

TEST_F(GameTest, SumCellsAndTheCageOfACell) {
  ASSERT_TRUE(game.ApplyGameType(CageSetup({55})));
  // No puzzle has been dealt, so no label has cells to show.
  EXPECT_TRUE(game.SumCells("Label25").empty());  // nothing dealt, nothing shown
  game.NewGame(squares, random, false);
  EXPECT_EQ(game.SumCells("Label25"), (std::vector<int>{11, 12}));
  // The main diagonal's cells come from kDiagonal1Label.
  EXPECT_EQ(game.SumCells(kDiagonal1Label), (std::vector<int>{11, 22, 33, 44, 55}));
  // Label30 is not in the rules, so it has no cells.
  EXPECT_TRUE(game.SumCells("Label30").empty());
  // A cell in the cage and on the diagonal takes the cage; one off both, none.
  EXPECT_EQ(game.CageOf(11), (std::vector<int>{11, 12}));
  EXPECT_EQ(game.CageOf(33), (std::vector<int>{11, 22, 33, 44, 55}));
  EXPECT_TRUE(game.CageOf(13).empty());
  EXPECT_TRUE(game.CageOf(0).empty());
}

TEST_F(GameTest, StrictCheckComparesTheShownSumsWithThePlayersDigits) {
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "classic");
    Game fresh(clock, TestText);
    fresh.SetOptions({.strictCheck = strict});
    ASSERT_TRUE(fresh.ApplyGameType(CageSetup({55})));
    fresh.NewGame(squares, random, false);
    fresh.BeginStart("Jana", random);
    ASSERT_EQ(fresh.FinishStart(std::nullopt), Game::StartResult::Started);
    const Grid solution = fresh.GetBoard().solution;
    // Another Latin square with the revealed 55 whose cage sum differs.
    const LatinSquares& all = LatinSquares::All();
    Grid other{};
    for (std::size_t i = 0; i < all.Size(); ++i) {
      other = all.Square(i);
      // The search looks for a Latin square with the same revealed 55 but a different 11+12 sum.
      // Such a square still has rows and columns of 15, yet contradicts the caption.
      if (other[24] == solution[24] && other[0] + other[1] != solution[0] + solution[1]) break;
    }
    // All cells but the last are filled, since index 24 is the revealed 55.
    for (int i = 0; i < kCellCount - 1; ++i) fresh.CellChanged(CodeOfIndex(i), std::to_string(other[static_cast<std::size_t>(i)]));
    const Game::CheckOutcome outcome = fresh.CheckTick();
    // The expected line names the label's side and row, the caption's sum and the sum of the typed
    // digits.
    const std::string mismatch = "left 1 shows " + fresh.Caption("Label25") + " not " + std::to_string(other[0] + other[1]);
    const auto& lines = fresh.Messages();
    if (!strict) {
      // Rows and columns of 15 win as they always did.
      EXPECT_TRUE(outcome.won);
      EXPECT_EQ(std::find(lines.begin(), lines.end(), mismatch), lines.end());
      continue;
    }
    // The strict check compares the shown sum with the typed digits. It reports and counts the
    // mismatch and keeps the game running.
    EXPECT_FALSE(outcome.won);
    EXPECT_TRUE(fresh.GameRunning());
    EXPECT_NE(std::find(lines.begin(), lines.end(), mismatch), lines.end());
    EXPECT_GE(fresh.ErrorCount(), 1u);
    // The digits of the solution win, and the mismatch stays counted.
    for (int i = 0; i < kCellCount - 1; ++i)
      fresh.CellChanged(CodeOfIndex(i), std::to_string(solution[static_cast<std::size_t>(i)]));
    const Game::CheckOutcome won = fresh.CheckTick();
    EXPECT_TRUE(won.won);
    // The mismatch already counted stays in the solved record.
    EXPECT_GE(won.solved->errorCount, 1u);
  }
}

TEST_F(GameTest, StrictCheckWaitsForEveryCellOfASum) {
  game.SetOptions({.strictCheck = true});
  ASSERT_TRUE(game.ApplyGameType(CageSetup({55})));
  game.NewGame(squares, random, false);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  const int first = game.GetBoard().solution[0];
  Type(11, first);
  game.CheckTick();
  // Cell 12 of the cage is still empty, so the strict check does not compare the cage sum and
  // counts nothing.
  EXPECT_EQ(game.ErrorCount(), 0u);
}

TEST_F(GameTest, SingleSolutionSettingDealsPuzzlesWithOneFittingSquare) {
  game.SetOptions({.singleSolution = true});
  ASSERT_TRUE(game.ApplyGameType(CageSetup()));
  for (int deal = 0; deal < 5; ++deal) {
    game.NewGame(squares, random, true);
    // Builds the puzzle exactly as shown, from rules, captions and givens, and counts its
    // solutions with the solver.
    const solver::ShownPuzzle shown =
        solver::ShownFrom(game.GameType().rules, game.Captions(), game.GetBoard().givens);
    EXPECT_EQ(solver::CountSolutions(shown), 1);
    EXPECT_TRUE(squares.Contains(game.GetBoard().solution));
  }
  // Each of the five deals registers its own Latin square.
  EXPECT_EQ(squares.LatinSquareCount(), 5u);
}

TEST_F(GameTest, HintNamesAWrongEntryFirstAndNeverTypesADigit) {
  // Before any type is applied there is nothing to hint.
  EXPECT_EQ(game.Hint().kind, GameHint::Kind::None);
  ASSERT_TRUE(game.ApplyGameType(CageSetup({11, 12, 13, 14})));
  game.NewGame(squares, random, false);
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  const Grid solution = game.GetBoard().solution;

  GameHint hint = game.Hint();
  // With 11 to 14 revealed, only 15 is open in row 1. The hint names 15 and its only digit, and
  // types nothing into it.
  ASSERT_EQ(hint.kind, GameHint::Kind::Step);
  EXPECT_EQ(hint.cell, 15);
  EXPECT_EQ(hint.text, "row 1: only " + std::to_string(solution[4]));
  EXPECT_EQ(game.GetBoard().entries[4], 0);

  // A digit that row 1 already holds, typed into 15, is named first.
  Type(15, solution[0]);
  hint = game.Hint();
  // A wrong entry comes before any next step. A digit row 1 already holds at 11 is named as wrong
  // at 15.
  EXPECT_EQ(hint.kind, GameHint::Kind::WrongEntry);
  EXPECT_EQ(hint.cell, 15);
  EXPECT_EQ(hint.text, "cell 15: " + std::to_string(solution[0]) + " is wrong");
}

TEST_F(GameTest, UndoAndRedoReplayTheEntriesAsTyping) {
  DealAndStart(false);  // nothing revealed: 25 cells to fill
  Type(21, 4);
  Type(23, 4);
  Type(23, 2);
  // Two filled cells of 25 make 8.00 %. With 21 = 4 and 23 = 2 there is no repeat, so the check
  // counts none.
  EXPECT_EQ(game.ProgressCaption('.'), "8.00 %");
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 0u);

  // Back to the repeat: the check reports it and counts it.
  EXPECT_EQ(game.Undo(), 23);
  EXPECT_EQ(game.Cell(23).text, "4");
  EXPECT_EQ(game.GetBoard().entries[static_cast<std::size_t>(CellIndex(23))], 4);
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 1u);
  EXPECT_EQ(game.Messages()[0], "row 2: 2x 4");

  // Undoing the repeat away removes the report; the count stays.
  EXPECT_EQ(game.Undo(), 23);
  EXPECT_EQ(game.Cell(23).text, "");
  EXPECT_EQ(game.ProgressCaption('.'), "4.00 %");
  game.CheckTick();
  // Undoing the repeat away removes the report, but the error count stays 1.
  EXPECT_EQ(game.ErrorCount(), 1u);
  EXPECT_EQ(game.Messages(), std::vector<std::string>{"text 172"});

  EXPECT_EQ(game.Undo(), 21);
  EXPECT_EQ(game.Undo(), 0);  // nothing left
  EXPECT_EQ(game.ProgressCaption('.'), "0.00 %");

  EXPECT_EQ(game.Redo(), 21);
  EXPECT_EQ(game.Redo(), 23);
  EXPECT_EQ(game.Cell(23).text, "4");
  // Typing drops what could still be redone.
  Type(24, 1);
  // A new entry after undoing drops every move that could still be redone.
  EXPECT_FALSE(game.CanRedo());
  EXPECT_EQ(game.Redo(), 0);
  EXPECT_EQ(game.Cell(23).text, "4");
}

TEST_F(GameTest, CappingADigitBelongsToTheMoveThatTypedIt) {
  DealAndStart(false);
  Type(11, 2);
  // Typing 9 and then leaving the cell, which caps it to 5, counts as one move.
  game.CellChanged(11, "9");
  ASSERT_TRUE(game.CellLeft(11));
  EXPECT_EQ(game.Cell(11).text, "5");
  EXPECT_EQ(game.Undo(), 11);
  // Undo goes back to the 2 typed before, not to the 9.
  EXPECT_EQ(game.Cell(11).text, "2");
  EXPECT_EQ(game.Redo(), 11);
  EXPECT_EQ(game.Cell(11).text, "5");
}

TEST_F(GameTest, MovesBelongToOneRunningGame) {
  DealAndStart(false);
  Type(11, 1);
  game.Stop();
  // While stopped nothing can be undone and the cell keeps its digit. The moves come back with the
  // next Start.
  EXPECT_FALSE(game.CanUndo());
  EXPECT_EQ(game.Undo(), 0);
  EXPECT_EQ(game.Cell(11).text, "1");
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  EXPECT_TRUE(game.CanUndo());  // Stop and Start keep the moves

  // New game, a loaded game and the win each start without moves.
  game.NewGame(squares, random, true);
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  EXPECT_FALSE(game.CanUndo());
  Type(11, 1);
  // The game is saved and taken over again, which counts as a loaded game and drops the moves.
  game.TakeOverSaved(game.PrepareSave({}));
  game.BeginStart("Jana", random);
  game.FinishStart(std::nullopt);
  EXPECT_FALSE(game.CanUndo());
  FillSolution();
  ASSERT_TRUE(game.CheckTick().won);
  EXPECT_FALSE(game.CanUndo());
  EXPECT_EQ(game.Undo(), 0);
}

TEST_F(GameTest, KeyboardFocusPassesOverRevealedCells) {
  GameTypeSetup setup = TypeSetup(false);
  // Revealed: 12, 13 and 15 in row 1, 31 and 51 in column 1.
  for (int code : {12, 13, 15, 31, 51}) setup.rules.revealPattern[static_cast<std::size_t>(CellIndex(code))] = true;
  ASSERT_TRUE(game.ApplyGameType(setup));
  game.NewGame(squares, random, false);
  // Before Start there is no cell to enter, so the result is 0.
  EXPECT_EQ(game.FirstEmptyCell(), 0);  // nothing to enter before Start
  game.BeginStart("Jana", random);
  ASSERT_EQ(game.FinishStart(std::nullopt), Game::StartResult::Started);
  EXPECT_EQ(game.FirstEmptyCell(), 11);
  Type(11, 1);
  // Once 11 is filled, the first empty cell is 14, since 12 and 13 are revealed.
  EXPECT_EQ(game.FirstEmptyCell(), 14);

  struct Case {
    int from;
    CellStep step;
    int to;
  };
  // Steps pass over revealed cells only, not filled ones, and stop where nothing is open. Right
  // from 11 jumps to 14, Down from 21 to 41, and Down from 41 stays, since 51 is revealed. Next
  // and Previous wrap around the board, 55 to 11 and back. First and Last give 11 and 55.
  const Case cases[] = {
      {11, CellStep::Right, 14}, {14, CellStep::Right, 14},  {14, CellStep::Left, 11},
      {11, CellStep::Left, 11},  {11, CellStep::Up, 11},     {11, CellStep::Down, 21},
      {21, CellStep::Down, 41},  {41, CellStep::Down, 41},   {55, CellStep::Down, 55},
      {11, CellStep::Next, 14},  {14, CellStep::Next, 21},   {55, CellStep::Next, 11},
      {11, CellStep::Previous, 55}, {21, CellStep::Previous, 14}, {33, CellStep::First, 11},
      {33, CellStep::Last, 55},
  };
  for (const Case& c : cases) EXPECT_EQ(game.FocusTarget(c.from, c.step), c.to) << c.from;
}

TEST_F(GameTest, DigitHighlightTakesTheCellsShowingTheSameDigit) {
  DealAndStart(false);
  Type(11, 3);
  Type(24, 3);
  Type(35, 2);
  Type(42, 0);
  std::array<bool, kCellCount> expected{};
  expected[static_cast<std::size_t>(CellIndex(11))] = expected[static_cast<std::size_t>(CellIndex(24))] = true;
  // The highlight takes every cell showing the same digit as the given cell, the cell itself
  // included.
  EXPECT_EQ(game.SameDigitCells(24), expected);
  const std::array<bool, kCellCount> none{};
  // An empty cell or a code that names no cell, such as 99, highlights nothing.
  EXPECT_EQ(game.SameDigitCells(42), none);  // a 0 counts as empty
  EXPECT_EQ(game.SameDigitCells(55), none);
  EXPECT_EQ(game.SameDigitCells(99), none);
}

TEST_F(GameTest, PencilMarksStayApartFromTheEntries) {
  DealAndStart(false);
  EXPECT_TRUE(game.ToggleMark(11, 2));
  EXPECT_TRUE(game.ToggleMark(11, 4));
  EXPECT_TRUE(game.ToggleMark(13, 4));
  EXPECT_TRUE(game.ToggleMark(31, 4));
  EXPECT_TRUE(game.ToggleMark(22, 4));
  // Marks only take digits from 1 to the type's highest digit, 5.
  EXPECT_FALSE(game.ToggleMark(11, 6));  // above the highest digit
  EXPECT_FALSE(game.ToggleMark(11, 0));
  // The marks of a cell are bits, with digit d at bit d.
  EXPECT_EQ(game.Marks()[0], (1 << 2) | (1 << 4));
  EXPECT_EQ(game.GetBoard().entries, Grid{});
  // Marks change neither the entries, the progress nor the error count.
  EXPECT_EQ(game.ProgressCaption('.'), "0.00 %");
  game.CheckTick();
  EXPECT_EQ(game.ErrorCount(), 0u);

  // A 4 in 21 clears the cell's marks and the 4s of row 2 and column 1.
  EXPECT_TRUE(game.ToggleMark(21, 3));
  Type(21, 4);
  EXPECT_FALSE(game.ToggleMark(21, 1));  // a cell with a digit takes no marks
  // A 4 typed in 21 clears that cell's marks and the 4s in row 2 (cell 22) and column 1 (cells 11
  // and 31). Cell 13, in another row and column, keeps its 4.
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(21))], 0);
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(11))], 1 << 2);
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(31))], 0);
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(22))], 0);
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(13))], 1 << 4);  // another row and column

  // With the setting off, only the cell's own marks go.
  game.SetMarksFollowEntries(false);
  EXPECT_TRUE(game.ToggleMark(12, 2));
  Type(15, 2);
  // With the setting off, a 2 in 15 leaves the 2 of cell 11 in the same row alone.
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(11))], 1 << 2);

  // Loaded marks keep to empty cells and the type's digits; New game drops them.
  MarkGrid loaded{};
  // Bit 7 is above the highest digit and is dropped. The mark on 21 is dropped too, since that
  // cell holds a digit.
  loaded[0] = static_cast<std::uint16_t>((1 << 1) | (1 << 7));
  loaded[static_cast<std::size_t>(CellIndex(21))] = 1 << 3;
  game.SetMarks(loaded);
  EXPECT_EQ(game.Marks()[0], 1 << 1);
  EXPECT_EQ(game.Marks()[static_cast<std::size_t>(CellIndex(21))], 0);
  game.Stop();
  // While stopped, no mark can be set. NewGame then clears every mark.
  EXPECT_FALSE(game.ToggleMark(11, 3));
  game.NewGame(squares, random, true);
  EXPECT_EQ(game.Marks(), MarkGrid{});
}

}  // namespace
}  // namespace pexo
