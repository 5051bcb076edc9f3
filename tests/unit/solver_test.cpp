// The solver: counting the squares that fit what the player sees, dealing
// puzzles with one solution, the steps a person takes, and the first wrong
// entry.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <map>
#include <set>
#include <string>

#include "engine/board/dealing.h"
#include "engine/board/latin_square.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/game_definition.h"
#include "shipped_types.h"
#include "shipped_texts.h"
#include "engine/language/ini_reader.h"
#include "engine/language/language.h"
#include "engine/solver/deductions.h"
#include "engine/solver/hint_text.h"
#include "engine/game/new_puzzle.h"
#include "engine/solver/solver.h"

namespace pexo {
namespace {

using solver::ShownPuzzle;

// Up to `limit` squares of all 161,280 that fit the puzzle and the entries.
int BruteForceCount(const ShownPuzzle& puzzle, const Grid* entries, int limit = 2) {
  const LatinSquares& all = LatinSquares::All();
  int count = 0;
  for (std::size_t i = 0; i < all.Size() && count < limit; ++i) {
    const Grid square = all.Square(i);
    if (!solver::Fits(puzzle, square)) continue;
    bool holds = true;
    for (std::size_t k = 0; k < square.size() && entries && holds; ++k)
      holds = (*entries)[k] == 0 || (*entries)[k] == square[k];
    count += holds;
  }
  return count;
}

// A shown sum left of row 1.
solver::SumGroup Cage(std::string caption, int sum, std::vector<int> cells) {
  solver::SumGroup g;
  g.label = "Label25";
  g.line = 1;
  g.caption = std::move(caption);
  g.sum = sum;
  g.cells = std::move(cells);
  return g;
}

struct Level {
  const Shipped* type;
  PuzzleRules rules;
  int level;   // 1..5
  int reveal;  // the level's tag
};

std::vector<Level> ShippedLevels() {
  std::vector<Level> out;
  for (const Shipped& t : ShippedTypes()) {
    const DifficultyTags tags = ParseDifficulties(t.definition.difficulties);
    for (int level = 0; level < kDifficultyLevels; ++level)
      if (tags[static_cast<std::size_t>(level)] > 0)
        out.push_back({&t, ToPuzzleRules(t.definition), level + 1, tags[static_cast<std::size_t>(level)]});
  }
  return out;
}

std::string Name(const Level& l) { return l.type->source.stem().string() + " level " + std::to_string(l.level); }

TEST(Solver, AgreesWithTheBruteForceOnEveryShippedType) {
  constexpr int kDeals = 6;
  int multiple = 0;
  for (const Level& l : ShippedLevels()) {
    Random random(static_cast<std::uint32_t>(77 + l.level));
    SquareRegister squares;
    for (int deal = 0; deal < kDeals; ++deal) {
      const DealtPuzzle dealt = MakePuzzle(l.rules, l.reveal, false, squares, random);
      ShownPuzzle shown = solver::ShownFrom(l.rules, dealt);
      const int count = solver::CountSolutions(shown);
      multiple += count == 2;
      ASSERT_EQ(count, BruteForceCount(shown, nullptr)) << Name(l) << " deal " << deal;
      // The dealt square is always among those found.
      const std::vector<Grid> found = solver::FindSolutions(shown, nullptr, 2);
      EXPECT_TRUE(std::find(found.begin(), found.end(), dealt.board.solution) != found.end() ||
                  (found.size() == 2 && count == 2))
          << Name(l);
      // Entries: two right digits, then a wrong one beside them.
      Grid entries{};
      int placed = 0;
      for (std::size_t k = 0; k < entries.size() && placed < 2; ++k)
        if (!dealt.board.givens[k]) {
          entries[k] = dealt.board.solution[k];
          ++placed;
        }
      EXPECT_EQ(solver::CountSolutions(shown, &entries), BruteForceCount(shown, &entries)) << Name(l);
      for (std::size_t k = entries.size(); k-- > 0;)
        if (!dealt.board.givens[k] && !entries[k]) {
          entries[k] = static_cast<std::uint8_t>(dealt.board.solution[k] % 5 + 1);
          break;
        }
      EXPECT_EQ(solver::CountSolutions(shown, &entries), BruteForceCount(shown, &entries)) << Name(l);
      // The revealed cells alone.
      shown.groups.clear();
      EXPECT_EQ(solver::CountSolutions(shown), BruteForceCount(shown, nullptr)) << Name(l);
    }
  }
  // The sample holds puzzles with more than one fitting square too.
  EXPECT_GT(multiple, 0);
}

TEST(Solver, RefusesDigitsOutsideTheBoard) {
  ShownPuzzle shown;
  EXPECT_EQ(solver::CountSolutions(shown), 2);
  Grid entries{};
  entries[3] = 7;
  EXPECT_EQ(solver::CountSolutions(shown, &entries), 0);
  shown.givens[0] = 9;
  EXPECT_EQ(solver::CountSolutions(shown), 0);
  // Two equal digits in a row fit nothing.
  shown.givens = {};
  shown.givens[0] = shown.givens[1] = 3;
  EXPECT_EQ(solver::CountSolutions(shown), 0);
  // A sum no digits can make.
  shown.givens = {};
  shown.groups.push_back(Cage("99", 99, {0, 1}));
  EXPECT_EQ(solver::CountSolutions(shown), 0);
}

TEST(Solver, SumsWithACellListedTwiceCountItTwice) {
  // 11+11+12 = 7 with a revealed 11 = 3 leaves 12 = 1.
  ShownPuzzle shown;
  shown.givens[0] = 3;
  shown.groups.push_back(Cage("07", 7, {0, 0, 1}));
  const std::vector<Grid> found = solver::FindSolutions(shown, nullptr, 2);
  ASSERT_FALSE(found.empty());
  for (const Grid& g : found) EXPECT_EQ(g[1], 1);
  EXPECT_EQ(solver::CountSolutions(shown), BruteForceCount(shown, nullptr));
}

TEST(Solver, LargeSumsFromAFileAreHandledToo) {
  // A formula may list every cell, and a cell more than once.
  const Grid square = LatinSquares::All().Square(4321);
  std::vector<int> all;
  for (int i = 0; i < kCellCount; ++i) all.push_back(i);
  ShownPuzzle shown;
  shown.groups.push_back(Cage("75", 75, all));
  all.insert(all.end(), {0, 0, 6});
  int sum = 75 + 2 * square[0] + square[6];
  shown.groups.push_back(Cage(std::to_string(sum), sum, all));
  shown.givens[0] = square[0];
  shown.givens[6] = square[6];
  EXPECT_EQ(solver::CountSolutions(shown), 2);
  EXPECT_EQ(solver::CountSolutions(shown), BruteForceCount(shown, nullptr));
  const solver::DeductionChain chain = solver::SolveByDeduction(shown);
  EXPECT_FALSE(chain.finished);
}

TEST(SingleSolutionDeal, GivesOneFittingSquareAndRegistersOnlyTheDealTaken) {
  for (const Level& l : ShippedLevels()) {
    Random random(static_cast<std::uint32_t>(4242 + l.level));
    SquareRegister squares;
    for (int deal = 0; deal < 3; ++deal) {
      const SingleSolutionDeal result = MakeSingleSolutionPuzzle(l.rules, l.reveal, true, squares, random);
      ASSERT_TRUE(result.single) << Name(l);
      EXPECT_EQ(BruteForceCount(solver::ShownFrom(l.rules, result.puzzle), nullptr), 1) << Name(l);
      EXPECT_EQ(squares.LatinSquareCount(), static_cast<std::size_t>(deal + 1)) << Name(l);
      EXPECT_TRUE(squares.Contains(result.puzzle.board.solution));
    }
  }
}

TEST(SingleSolutionDeal, FallsBackToAnOrdinaryDealAfterItsAttempts) {
  // No sums and no revealed cells: no deal ever has one solution.
  PuzzleRules rules;
  rules.randomReveal = false;
  Random random(5);
  SquareRegister squares;
  const SingleSolutionDeal result = MakeSingleSolutionPuzzle(rules, 7, true, squares, random, 10);
  EXPECT_FALSE(result.single);
  EXPECT_EQ(result.attempts, 10);
  EXPECT_TRUE(IsLatinSquare(result.puzzle.board.solution));
  EXPECT_EQ(squares.LatinSquareCount(), 1u);
}

// Puzzles for paper: a set of a seed, each puzzle with one solution and a
// square of its own; the seed deals the same set again.
TEST(PrintedPuzzles, EachHasOneSolutionOnASquareOfItsOwnAndTheSeedDealsThemAgain) {
  constexpr int kCount = 8;
  for (const Level& l : ShippedLevels()) {
    const std::vector<DealtPuzzle> set = DealSingleSolutionPuzzles(l.rules, l.reveal, kCount, 31);
    ASSERT_EQ(set.size(), static_cast<std::size_t>(kCount)) << Name(l);
    std::set<Grid> squares;
    for (const DealtPuzzle& p : set) {
      EXPECT_EQ(solver::CountSolutions(solver::ShownFrom(l.rules, p)), 1) << Name(l);
      EXPECT_EQ(p.sums.captions, ComputeSumsAndAids(l.rules, p.board.solution).captions) << Name(l);
      squares.insert(p.board.solution);
    }
    EXPECT_EQ(squares.size(), set.size()) << Name(l);
    const std::vector<DealtPuzzle> again = DealSingleSolutionPuzzles(l.rules, l.reveal, kCount, 31);
    const std::vector<DealtPuzzle> other = DealSingleSolutionPuzzles(l.rules, l.reveal, kCount, 32);
    for (std::size_t k = 0; k < set.size(); ++k) {
      EXPECT_EQ(again[k].board, set[k].board) << Name(l);
    }
    EXPECT_NE(other.front().board, set.front().board) << Name(l);
  }
}

TEST(PrintedPuzzles, StopWhereTheTypeGivesNoneWithOneSolution) {
  // No sums and no revealed cells: every puzzle fits many squares.
  PuzzleRules rules;
  rules.randomReveal = false;
  EXPECT_TRUE(DealSingleSolutionPuzzles(rules, 7, 3, 5, 10).empty());
  EXPECT_TRUE(DealSingleSolutionPuzzles(ShippedLevels().front().rules, 7, 0, 5).empty());
}

// Every single-solution puzzle of a large sample is finished by the steps a
// person takes, each placement being the digit of the solution.
TEST(Deductions, FinishEverySingleSolutionPuzzleOfTheShippedTypes) {
  constexpr int kDeals = 300;
  std::map<std::string, int> stuck;
  std::map<solver::Technique, int> used;
  std::map<std::string, int> trials;  // puzzles that need a digit tried
  for (const Level& l : ShippedLevels()) {
    Random random(static_cast<std::uint32_t>(900 + l.level));
    SquareRegister squares;
    for (int deal = 0; deal < kDeals; ++deal) {
      const SingleSolutionDeal result = MakeSingleSolutionPuzzle(l.rules, l.reveal, false, squares, random);
      if (!result.single) continue;
      const ShownPuzzle shown = solver::ShownFrom(l.rules, result.puzzle);
      const solver::DeductionChain chain = solver::SolveByDeduction(shown);
      if (!chain.finished) ++stuck[Name(l)];
      for (std::size_t k = 0; k < chain.digits.size(); ++k)
        if (chain.digits[k]) {
          ASSERT_EQ(chain.digits[k], result.puzzle.board.solution[k]) << Name(l);
        }
      for (const solver::Deduction& d : chain.steps) ++used[d.technique];
      trials[Name(l)] += std::any_of(chain.steps.begin(), chain.steps.end(), [](const solver::Deduction& d) {
        return d.technique == solver::Technique::Contradiction;
      });
    }
  }
  for (const auto& [name, count] : stuck) ADD_FAILURE() << name << ": " << count << " of " << kDeals << " not finished";
  // The sample needs more than the simplest steps.
  EXPECT_GT(used[solver::Technique::SumCombinations], 0);
  // For the record: the puzzles that only trying a digit finishes.
  for (const auto& [name, count] : trials)
    if (count) std::cout << name << ": " << count << " of " << kDeals << " need a digit tried\n";
}

TEST(Deductions, StepsCarryTheirReason) {
  // Row 1 holds 1 2 3 4: the last cell is 5.
  ShownPuzzle shown;
  for (int c = 0; c < 4; ++c) shown.givens[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 1);
  solver::Deducer deducer(shown);
  const auto step = deducer.Next();
  ASSERT_TRUE(step);
  EXPECT_EQ(step->technique, solver::Technique::LastDigitInLine);
  EXPECT_EQ(step->cell, 4);
  EXPECT_EQ(step->digit, 5);
  ASSERT_EQ(step->lines.size(), 1u);
  EXPECT_EQ(step->lines[0], (solver::Line{false, 1}));

  // A cage 11+21 of 6 with 11 = 5 revealed: 21 is 1.
  ShownPuzzle cage;
  cage.givens[0] = 5;
  cage.groups.push_back(Cage("06", 6, {0, 5}));
  const auto next = solver::Deducer(cage).Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->technique, solver::Technique::SumOneUnknown);
  EXPECT_EQ(next->cell, 5);
  EXPECT_EQ(next->digit, 1);
  EXPECT_EQ(next->group, 0);
  EXPECT_EQ(next->known, std::vector<int>{5});

  // A cage 11+12 of 3 must be 1 and 2: the combinations rule out 3, 4, 5.
  ShownPuzzle pair;
  pair.groups.push_back(Cage("03", 3, {0, 1}));
  const auto combos = solver::Deducer(pair).Next();
  ASSERT_TRUE(combos);
  EXPECT_EQ(combos->technique, solver::Technique::SumCombinations);
  EXPECT_EQ(combos->combinations, std::vector<std::string>{"12"});
  ASSERT_EQ(combos->eliminations.size(), 2u);
  EXPECT_EQ(combos->eliminations[0].digits, solver::Bit(3) | solver::Bit(4) | solver::Bit(5));
}

TEST(Deductions, NextPlacementBringsTheEliminationsItNeeds) {
  ShownPuzzle pair;
  pair.groups.push_back(Cage("03", 3, {0, 1}));
  pair.givens[0] = 0;
  pair.givens[2] = 3;
  pair.givens[3] = 4;
  // Row 1: 11 and 12 hold 1 and 2, so 5 goes to 15.
  const std::vector<solver::Deduction> steps = solver::NextPlacement(pair, Grid{});
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(steps.back().Places());
  EXPECT_EQ(steps.back().cell, 4);
  EXPECT_EQ(steps.back().digit, 5);
}

TEST(Deductions, FirstWrongEntryNamesTheCellThatFitsNoSquare) {
  const Level l = ShippedLevels().front();
  Random random(31);
  SquareRegister squares;
  const SingleSolutionDeal deal = MakeSingleSolutionPuzzle(l.rules, l.reveal, false, squares, random);
  ASSERT_TRUE(deal.single);
  const ShownPuzzle shown = solver::ShownFrom(l.rules, deal.puzzle);
  const Grid& solution = deal.puzzle.board.solution;

  Grid entries{};
  std::vector<int> hidden;
  for (int k = 0; k < kCellCount; ++k)
    if (!deal.puzzle.board.givens[static_cast<std::size_t>(k)]) hidden.push_back(k);
  ASSERT_GE(hidden.size(), 3u);
  entries[static_cast<std::size_t>(hidden[0])] = solution[static_cast<std::size_t>(hidden[0])];
  EXPECT_FALSE(solver::FirstWrongEntry(shown, entries));
  // A wrong digit further on is named, the right one before it is not.
  const auto wrong = static_cast<std::size_t>(hidden[2]);
  entries[wrong] = static_cast<std::uint8_t>(solution[wrong] % 5 + 1);
  EXPECT_EQ(solver::FirstWrongEntry(shown, entries), hidden[2]);
}

TEST(Deductions, GradeTellsEasyFromHard) {
  // Every cell but one revealed: the easiest there is.
  const Grid square = LatinSquares::All().Square(1000);
  ShownPuzzle easy;
  easy.givens = square;
  easy.givens[7] = 0;
  const solver::Grade g = solver::GradePuzzle(easy);
  EXPECT_TRUE(g.finished);
  EXPECT_EQ(g.level, 1);
  // Nothing revealed and no sums: no step at all.
  const solver::Grade none = solver::GradePuzzle(ShownPuzzle{});
  EXPECT_FALSE(none.finished);
  EXPECT_EQ(none.level, 5);
}

// Every kind of step, worded in each shipped language, keeps every
// placeholder its text is given: a text that lacks one would come out empty.
TEST(HintTexts, EveryStepReadsInEveryLanguage) {
  // A step of every kind over a sum of every place, as the deductions fill them.
  ShownPuzzle shown;
  shown.groups.push_back(Cage("07", 7, {0, 1}));
  std::vector<std::pair<ShownPuzzle, solver::Deduction>> samples;
  for (int t = 0; t < solver::kTechniqueCount; ++t)
    for (int p = 0; p <= static_cast<int>(solver::SumPlace::LinesOutside); ++p)
      for (const std::vector<int>& known : {std::vector<int>{}, std::vector<int>{3, 4}}) {
        solver::Deduction d;
        d.technique = static_cast<solver::Technique>(t);
        d.lines = {{false, 1}, {false, 3}, {true, 2}, {true, 4}};
        d.group = 0;
        d.sum = Cage("09", 9, {0, 1, 2});
        d.sum.place = static_cast<solver::SumPlace>(p);
        d.sum.lastLine = p % 2 ? 2 : 1;
        d.sum.parts = {0};
        d.cell = d.technique <= solver::Technique::OnlyDigitForCell ? 2 : -1;
        d.digit = d.cell >= 0 ? 2 : 0;
        d.digits = solver::Bit(2) | solver::Bit(5);
        d.cells = {1, 2, 3};
        d.eliminations = {{5, solver::Bit(1)}, {6, solver::Bit(1) | solver::Bit(4)}};
        d.combinations = {"126", "135"};
        d.known = known;
        samples.emplace_back(shown, d);
      }
  for (const char* code : {"svk", "cze", "eng", "deu", "hun", "pol", "ukr"}) {
    SCOPED_TRACE(code);
    const TextLookup texts = test::ShippedTexts(code);
    for (const auto& [shown, step] : samples) {
      const std::string text = solver::DescribeDeduction(step, shown, texts);
      EXPECT_FALSE(text.empty()) << static_cast<int>(step.technique) << " " << static_cast<int>(step.sum.place);
      EXPECT_EQ(text.find('#'), std::string::npos) << text;
    }
    EXPECT_FALSE(solver::DescribeWrongEntry(3, 4, texts).empty());
  }
}

}  // namespace
}  // namespace pexo
