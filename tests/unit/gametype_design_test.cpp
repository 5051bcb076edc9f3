/*
 * Checks the game type designer from several sides: CheckGameTypeDesign must report each broken
 * rule as its own problem kind with the cells it marks, and must keep ids apart from other types,
 * both exactly and in their low 32 bits. Every shipped type must survive DesignOfDefinition and
 * DefinitionOfDesign without a byte changing. The editing helpers must keep cage letters, labels
 * and levels consistent, and new file names must avoid shipped and existing ones. Level statistics
 * must come out the same from the same seed, and problems must be worded from the English text
 * file. Each case starts from a fresh copy of Base, so no change leaks into the next case.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/board/reveal.h"
#include "engine/gametypes/design_problem_text.h"
#include "engine/gametypes/gametype_design.h"
#include "engine/gametypes/gametype_editing.h"
#include "engine/solver/level_statistics.h"
#include "shipped_types.h"
#include "test_support.h"

namespace pexo {
namespace {

// Two cages in opposite corners, both labelled, two levels.
GameTypeDesign Base() {
  // Cell codes are row times ten plus column, so 11 and 12 are the first two cells of row 1 and 54
  // and 55 the last two of row 5.
  GameTypeDesign d = EmptyDesign();
  d.name = "Skúška";
  d.id = 77;
  for (int cell : {11, 12}) PutCellInCage(d, cell, 'A');
  for (int cell : {54, 55}) PutCellInCage(d, cell, 'B');
  // Item 0 on the left side is row 1, which cage A touches at cell 11; item 4 on the right is row
  // 5, which cage B touches at cell 55.
  SetLabelCage(d, static_cast<int>(Side::Left), 0, 'A');
  SetLabelCage(d, static_cast<int>(Side::Right), 4, 'B');
  return d;
}

// One mutation of Base together with the problem kind and the exact cell list that
// CheckGameTypeDesign is expected to report for it.
struct ProblemCase {
  const char* what;
  std::function<void(GameTypeDesign&)> change;
  DesignProblemKind kind;
  std::vector<int> cells;  // the cells the problem marks
};

// A case passes when any reported problem matches both the kind and the cells, so other problems
// caused by the same change do not fail it.
TEST(GameTypeDesign, NamesEachBrokenRuleWithItsCells) {
  using K = DesignProblemKind;
  const int left = static_cast<int>(Side::Left), top = static_cast<int>(Side::Top);
  // Some traced cases: adding 14 to cage A leaves it apart from 11 and 12 because 13 lies between
  // them, and only 14 is marked. Moving A's label from row 1 to row 3 marks 11 and 12, which never
  // reach row 3. A top label on column 1 touches A at 11 but sums the same cells as the left label
  // on row 1.
  const ProblemCase cases[] = {
      {"empty name", [](auto& d) { d.name.clear(); }, K::NameEmpty, {}},
      {"control character", [](auto& d) { d.name = "a\tb"; }, K::NameControlCharacter, {}},
      {"Greek letters", [](auto& d) { d.name = "Αβγ"; }, K::NameOutsideCodePage, {}},
      {"33 letters", [](auto& d) { d.name = std::string(33, 'x'); }, K::NameTooLong, {}},
      {"id 0", [](auto& d) { d.id = 0; }, K::IdNotPositive, {}},
      {"level 6", [](auto& d) { d.levels.push_back({6, 5}); }, K::LevelOutOfRange, {}},
      {"level twice", [](auto& d) { d.levels.push_back({1, 8}); }, K::LevelTwice, {}},
      {"random reveal of 3", [](auto& d) { SetLevelCells(d, 2, 3); }, K::RandomRevealCells, {}},
      {"pattern reveal of 0", [](auto& d) {
         d.patternReveal = true;
         d.levels.push_back({4, 0});
       }, K::PatternRevealCells, {}},
      {"cage in two pieces", [](auto& d) { PutCellInCage(d, 14, 'A'); }, K::CageFallsApart, {14}},
      {"label at an emptied cage", [](auto& d) {
         TakeCellOutOfCage(d, 11);
         TakeCellOutOfCage(d, 12);
       }, K::LabelNoSuchCage, {}},
      {"one-cell cage", [](auto& d) { TakeCellOutOfCage(d, 12); }, K::LabelTooFewCells, {11}},
      {"label away from its cage", [=](auto& d) {
         SetLabelCage(d, left, 0, 0);
         SetLabelCage(d, left, 2, 'A');
       }, K::LabelNotTouching, {11, 12}},
      {"two labels on one cage", [=](auto& d) { SetLabelCage(d, top, 0, 'A'); }, K::LabelSameCells, {11, 12}},
      {"cage without a label", [](auto& d) {
         PutCellInCage(d, 31, 'C');
         PutCellInCage(d, 41, 'C');
       }, K::CageWithoutLabel, {31, 41}},
      {"label over cells open to the board", [=](auto& d) {
         DesignLabel written;
         written.side = top;
         written.item = 2;
         written.cells = {13, 23};
         d.labels.push_back(written);
       }, K::LabelNotOutlined, {13, 23}},
      {"label pointing at nothing", [](auto& d) {
         d.cages.reset();
       }, K::LabelWithoutCageMap, {}},
  };
  // Base itself must be free of problems, or every case would pass on problems it already had.
  ASSERT_TRUE(CheckGameTypeDesign(Base()).empty());
  for (const ProblemCase& c : cases) {
    GameTypeDesign d = Base();
    c.change(d);
    const std::vector<DesignProblem> problems = CheckGameTypeDesign(d);
    const auto found = std::find_if(problems.begin(), problems.end(),
                                    [&](const DesignProblem& p) { return p.kind == c.kind && p.cells == c.cells; });
    EXPECT_NE(found, problems.end()) << c.what << ": " << problems.size() << " problems, none of the kind expected";
  }
}

TEST(GameTypeDesign, AnIdOrItsLowBitsTakenByAnotherType) {
  GameTypeDesign d = Base();
  // The low 32 bits still equal 77, which separates the two cases: an exact match gives IdTaken,
  // while 77 alone gives IdLowBitsTaken.
  d.id = 77 + (std::int64_t{1} << 32);
  const struct {
    std::vector<std::int64_t> others;
    DesignProblemKind kind;
  } cases[] = {{{d.id}, DesignProblemKind::IdTaken}, {{5, 77}, DesignProblemKind::IdLowBitsTaken}};
  for (const auto& c : cases) {
    const std::vector<DesignProblem> problems = CheckGameTypeDesign(d, c.others);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, c.kind);
  }
  // Neither 78 nor 1001 shares the low 32 bits of 77, so no problem is reported.
  EXPECT_TRUE(CheckGameTypeDesign(d, {78, 1001}).empty());
  // The second taken id has the low bits of first + 1, so that value is skipped as well and first
  // + 2 is the next free id.
  EXPECT_EQ(NewGameTypeId({kFirstPlayerGameTypeId, kFirstPlayerGameTypeId + 1 + (std::int64_t{1} << 32)}),
            kFirstPlayerGameTypeId + 2);
}

// The record of every shipped type reads back into a design that gives the
// same record, so opening a type in the editor and saving it changes nothing.
TEST(GameTypeDesign, EveryShippedTypeReadsBackIntoTheSameRecord) {
  std::vector<std::int64_t> ids;
  for (const Shipped& t : ShippedTypes()) ids.push_back(t.definition.gameTypeId);
  for (const Shipped& t : ShippedTypes()) {
    const std::optional<GameTypeDesign> design = DesignOfDefinition(t.definition);
    ASSERT_TRUE(design) << t.source;
    std::vector<std::int64_t> others;
    // Each type is checked against every id except its own, so it does not clash with itself.
    for (std::int64_t id : ids)
      if (id != t.definition.gameTypeId) others.push_back(id);
    EXPECT_TRUE(CheckGameTypeDesign(*design, others).empty()) << t.source;
    // Comparing the full records byte for byte means the design keeps every field, not only the
    // ones the editor shows.
    EXPECT_EQ(DefinitionOfDesign(*design).ToRecord(), t.definition.ToRecord()) << t.source;
  }
}

TEST(GameTypeEditing, CagesAndLabelsFollowTheDrawing) {
  GameTypeDesign d = Base();
  // A and B are in use, so C is the first free letter.
  EXPECT_EQ(FreshCageLetter(d), 'C');
  PutCellInCage(d, 12, 'B');  // moved out of A
  EXPECT_EQ(CageOfCell(d, 12), 'B');
  EXPECT_EQ(CageLetters(d), (std::vector<char>{'A', 'B'}));
  // A label still pointing at a letter keeps it from being reused.
  TakeCellOutOfCage(d, 11);
  EXPECT_EQ(CageLetters(d), (std::vector<char>{'B'}));
  EXPECT_EQ(FreshCageLetter(d), 'C');
  SetLabelCage(d, static_cast<int>(Side::Left), 0, 0);
  // Clearing the label with 0 drops the last reference to A, so A can be handed out again.
  EXPECT_EQ(FreshCageLetter(d), 'A');
  // Labels keep the order of their places.
  SetLabelCage(d, static_cast<int>(Side::Top), 1, 'B');
  SetLabelCage(d, static_cast<int>(Side::Left), 3, 'B');
  std::vector<std::pair<int, int>> places;
  for (const DesignLabel& l : d.labels) places.emplace_back(l.side, l.item);
  // Labels stay sorted by side and then by item, whatever order they were set in.
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  EXPECT_EQ(LabelCageAt(d, static_cast<int>(Side::Top), 1), 'B');
  // Each level is written as its digit followed by its cell count, and setting a count of 0 drops
  // the level: that is how level 5 with 4 cells becomes "54" and level 1 disappears.
  SetLevelCells(d, 5, 4);
  SetLevelCells(d, 1, 0);
  EXPECT_EQ(DefinitionOfDesign(d).difficulties, "27;35;54");
}

TEST(GameTypeEditing, NewFilesNeverTakeAShippedOrExistingName) {
  test::TempDir dir;
  const struct {
    std::string name;
    std::string file;
  } cases[] = {
      {"Kríž", "kriz_2.df5"},  // kriz.df5 is shipped
      {"Moje Ťažké klietky!", "moje_tazke_klietky.df5"},
      {"Zrkadlo", "zrkadlo_2.df5"},  // zrkadlo.df5 exists
      {"???", "typ_hry.df5"},
  };
  // A one-byte file is enough to make the name zrkadlo.df5 taken in this folder.
  test::WriteFile(dir.path() / "zrkadlo.df5", std::string("x"));
  // Names are lowercased and stripped of accents and punctuation, with spaces turned into
  // underscores; a taken name gets _2, and a name with no usable letters falls back to a fixed
  // default.
  for (const auto& c : cases) EXPECT_EQ(NewGameTypeFile(dir.path(), c.name).filename(), c.file) << c.name;

  const Folders portable = Folders::Portable(dir.path());
  EXPECT_TRUE(IsShippedGameTypeFile(portable, portable.Def() / "riadky.df5"));
  // Shipped files are recognised without regard to the case of the file name.
  EXPECT_TRUE(IsShippedGameTypeFile(portable, portable.Def() / "RIADKY.DF5"));
  EXPECT_FALSE(IsShippedGameTypeFile(portable, portable.Def() / "zrkadlo.df5"));
  const Folders installed = Folders::Installed(dir.path(), {dir.path() / "d", dir.path() / "s", dir.path() / "c"});
  // In an installed layout the player's folder differs from the program's, so a file there never
  // counts as shipped, even when it has a shipped name.
  EXPECT_FALSE(IsShippedGameTypeFile(installed, installed.PlayerDef() / "riadky.df5"));
  EXPECT_EQ(installed.PlayerDef(), dir.path() / "d" / "pexo-oxep" / "DEF");
  EXPECT_EQ(portable.PlayerDef(), portable.Def());
}

TEST(LevelStatistics, CountsSingleSolutionsAndGradesThemTheSameEachTime) {
  const GameDefinition& riadky = ShippedTypes().front().definition;
  const PuzzleRules rules = ToPuzzleRules(riadky);
  // Nine revealed cells over 120 deals from seed 7; the same seed must give the same counts and
  // grades.
  const solver::LevelStatistics a = solver::MeasureLevel(rules, 9, 120, 7);
  const solver::LevelStatistics b = solver::MeasureLevel(rules, 9, 120, 7);
  EXPECT_TRUE(a.complete);
  EXPECT_EQ(a.deals, 120);
  EXPECT_EQ(a.single, b.single);
  EXPECT_EQ(a.grades, b.grades);
  int graded = 0;
  for (int g : a.grades) graded += g;
  // Only deals with one solution are graded, so the grades sum to the count of single-solution
  // deals.
  EXPECT_EQ(graded, a.single);
  // Nine revealed cells of a shipped type leave one solution in most deals,
  // fewer cells in fewer.
  EXPECT_GT(a.single, 120 * 3 / 4);
  EXPECT_LE(solver::MeasureLevel(rules, kFewestRevealedCells, 120, 7).single, a.single);

  // The stop flag is already set before the call, so measuring ends before the first deal and
  // reports itself as incomplete.
  std::atomic<bool> stop{true};
  const solver::LevelStatistics stopped = solver::MeasureLevel(rules, 9, 120, 7, &stop);
  EXPECT_FALSE(stopped.complete);
  EXPECT_EQ(stopped.deals, 0);
}

// The English texts, read from their source as the player would see them.
TextLookup EnglishTexts() {
  // The map is held through a shared pointer so that the returned lambda can be copied cheaply and
  // keeps the texts alive after this function returns.
  auto texts = std::make_shared<std::map<int, std::string>>();
  std::ifstream in(std::filesystem::path(PEXO_ASSETS_DIR) / "lang" / "eng.txt");
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    // Only lines of the form number=text are kept; comments and blank lines fail the leading-digit
    // test and are skipped.
    if (equals == std::string::npos || line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    (*texts)[std::stoi(line.substr(0, equals))] = line.substr(equals + 1);
  }
  // An id missing from the file yields an empty string instead of throwing.
  return [texts](int id) { return texts->count(id) ? texts->at(id) : std::string(); };
}

TEST(GameTypeDesign, ProblemsAreWordedForThePlayer) {
  GameTypeDesign d = Base();
  SetLabelCage(d, static_cast<int>(Side::Top), 0, 'A');  // a second sum of cage A
  PutCellInCage(d, 33, 'C');                              // a cage without a sum
  PutCellInCage(d, 34, 'C');
  SetLevelCells(d, 2, 3);
  d.name = std::string(40, 'x');
  const TextLookup texts = EnglishTexts();
  std::vector<std::string> said;
  // The problems are compared in the order CheckGameTypeDesign returns them, so that order is part
  // of what this test fixes; passing 77 as another type's id makes Base's own id a clash.
  for (const DesignProblem& p : CheckGameTypeDesign(d, {77})) said.push_back(DescribeDesignProblem(p, d, texts));
  const std::vector<std::string> expected = {
      "The name has 40 characters; at most 32 fit.",
      "Another installed game type already has the number 77.",
      "Medium: a random reveal shows 4 to 9 cells.",
      "The sum above column 1 adds up the same cells as the sum left of row 1.",
      "Cage C has no sum: choose it in a box at an edge it touches, or take its cells out of the cage.",
  };
  EXPECT_EQ(said, expected);
}

}  // namespace
}  // namespace pexo
