// The shipped game types: they compile, read back from the program folder,
// and are fair puzzles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/base/global.h"
#include "engine/board/board.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/gametype_source.h"
#include "shipped_types.h"

namespace pexo {
namespace {

namespace fs = std::filesystem;

// Splits a formula such as "11+12" into the codes 11 and 12; std::stoi throws if a part is not a
// number.
std::vector<int> Cells(const std::string& formula) {
  std::vector<int> cells;
  std::stringstream in(formula);
  std::string part;
  while (std::getline(in, part, '+')) cells.push_back(std::stoi(part));
  return cells;
}

TEST(ShippedGameTypes, AtLeastTenCompileWithUniqueIdsAndRoundTrip) {
  const auto& types = ShippedTypes();
  ASSERT_GE(types.size(), 10u);
  std::vector<fs::path> sources;
  for (const Shipped& t : types) sources.push_back(t.source);
  EXPECT_TRUE(CheckGameTypeFiles(sources).empty());
  for (const Shipped& t : types) {
    const DefinitionBytes record = t.definition.ToRecord();
    const CompiledGameType again = CompileGameTypeSource(DumpGameTypeSource(t.definition));
    ASSERT_TRUE(again.definition) << t.source;
    EXPECT_EQ(again.definition->ToRecord(), record) << t.source;
  }
}

TEST(ShippedGameTypes, OfferTheMixOfKinds) {
  int diagonals = 0, patterns = 0, allLevels = 0, someLevels = 0, smallCages = 0, largeCages = 0;
  for (const Shipped& t : ShippedTypes()) {
    const GameDefinition& d = t.definition;
    // A type counts toward diagonals only if it shows both of them.
    diagonals += d.diagonal1Visible && d.diagonal2Visible;
    patterns += !d.randomReveal;
    const DifficultyTags tags = ParseDifficulties(d.difficulties);
    // Levels with a cell count of 0 are not offered.
    const auto offered = std::count_if(tags.begin(), tags.end(), [](int n) { return n > 0; });
    if (d.randomReveal) {
      allLevels += offered == 5;
      someLevels += offered > 0 && offered < 5;
    }
    std::size_t largest = 0;
    // largest is the size of the biggest labelled group; 2 counts as a small cage and 5 or more as
    // a large one.
    for (int g = 0; g < kSideCount; ++g)
      for (int k = 0; k < kSideItems; ++k)
        if (d.sideVisible[g][k]) largest = std::max(largest, Cells(d.sideHint[g][k]).size());
    smallCages += largest == 2;
    largeCages += largest >= 5;
    EXPECT_EQ(d.maxDigit, 5);
    EXPECT_FALSE(d.name.empty());
  }
  EXPECT_GE(diagonals, 2);
  EXPECT_GE(patterns, 2);
  EXPECT_GE(allLevels, 2);
  EXPECT_GE(someLevels, 2);
  EXPECT_GE(smallCages, 1);
  EXPECT_GE(largeCages, 2);
}

// Checked from the walls of the record, apart from the compiler: every shown
// sum covers one region that thick walls close all around, with no wall
// inside it, and the region touches its label's row or column at the edge.
TEST(ShippedGameTypes, EverySumShownBelongsToAnOutlinedGroupBesideIt) {
  for (const Shipped& t : ShippedTypes()) {
    const GameDefinition& d = t.definition;
    for (const SideLabelPlace& place : SideLabelPlaces()) {
      const int g = static_cast<int>(place.side);
      if (!d.sideVisible[g][place.item]) continue;
      const std::vector<int> cells = Cells(d.sideHint[g][place.item]);
      const std::set<int> group(cells.begin(), cells.end());
      ASSERT_GE(group.size(), 2u) << t.source << " " << place.name;
      for (int code : group) {
        ASSERT_TRUE(IsCellCode(code)) << t.source;
        const int r = RowOf(code), c = ColumnOf(code);
        // Wall right of, left of, below and above the cell.
        const bool right = d.vWall[r - 1][c], left = d.vWall[r - 1][c - 1];
        const bool below = d.hWall[r][c - 1], above = d.hWall[r - 1][c - 1];
        EXPECT_EQ(right, !group.count(CellCode(r, c + 1))) << t.source << " " << place.name << " " << code;
        EXPECT_EQ(left, !group.count(CellCode(r, c - 1))) << t.source << " " << place.name << " " << code;
        EXPECT_EQ(below, !group.count(CellCode(r + 1, c))) << t.source << " " << place.name << " " << code;
        EXPECT_EQ(above, !group.count(CellCode(r - 1, c))) << t.source << " " << place.name << " " << code;
      }
      // The item index starts at 0, so item 0 on the left means row 1, whose cell at the left edge
      // is CellCode(1, 1).
      const int item = place.item + 1;
      const int beside = place.side == Side::Left    ? CellCode(item, 1)
                         : place.side == Side::Right ? CellCode(item, 5)
                         : place.side == Side::Top   ? CellCode(1, item)
                                                     : CellCode(5, item);
      EXPECT_TRUE(group.count(beside)) << t.source << " " << place.name;
    }
  }
}

TEST(ShippedGameTypes, BuiltFilesReadBackThroughTheContainer) {
  const fs::path def = fs::path(PEXO_PROGRAM_DIR) / "DEF";
  const std::vector<GameTypeItem> items = ScanDefinitionFolders({def});
  // The test is skipped, not failed, when the data target has not been built.
  if (items.empty()) GTEST_SKIP() << "no game types built in " << def << " (build the target pexo_data)";
  std::map<std::string, const GameTypeItem*> byFile;
  for (const GameTypeItem& item : items) byFile[item.path.filename().string()] = &item;
  for (const Shipped& t : ShippedTypes()) {
    // Each built file is matched to its source by stem, so a.txt must have produced a.df5.
    const std::string file = t.source.stem().string() + ".df5";
    ASSERT_TRUE(byFile.count(file)) << file;
    const GameTypeItem& item = *byFile[file];
    EXPECT_EQ(item.definition.ToRecord(), t.definition.ToRecord()) << file;
    EXPECT_EQ(item.name, t.definition.name);
    EXPECT_EQ(item.tag, GameTypeTag(t.definition.gameTypeId));
  }
}

// --- Fairness -----------------------------------------------------------
//
// Every 5x5 Latin square, and for each game type the squares that show the
// same sums (and the same fixed revealed cells). A puzzle is fair when the
// sums and the revealed cells leave its square the only one possible.

const std::vector<Grid>& AllSquares() {
  // Built once and cached. A backtracking fill in row-major order tries digits 1 to 5 in each cell
  // and keeps a digit only if neither its row to the left nor its column above already holds it.
  static const std::vector<Grid> squares = [] {
    std::vector<Grid> out;
    Grid g{};
    auto fill = [&](auto&& self, int index) -> void {
      if (index == kCellCount) {
        out.push_back(g);
        return;
      }
      const int r = index / 5, c = index % 5;
      for (std::uint8_t digit = 1; digit <= 5; ++digit) {
        bool free = true;
        for (int k = 0; k < c && free; ++k) free = g[r * 5 + k] != digit;
        for (int k = 0; k < r && free; ++k) free = g[k * 5 + c] != digit;
        if (!free) continue;
        g[index] = digit;
        self(self, index + 1);
      }
      // Clearing the cell on the way back leaves g all zero again once the fill returns.
      g[index] = 0;
    };
    fill(fill, 0);
    return out;
  }();
  return squares;
}

// Squares that show the same sums share a key, and members lists the squares under each key.
struct SumClasses {
  std::vector<std::uint64_t> key;                           // per square
  std::unordered_map<std::uint64_t, std::vector<int>> members;  // squares per key
};

// Each square's key folds in the sum of every shown group, then both diagonals if shown, then the
// digits of pattern cells offset by 100 so they cannot be mistaken for sums, which reach at most
// 25.
SumClasses Classify(const GameDefinition& d) {
  std::vector<std::vector<int>> groups;
  for (int g = 0; g < kSideCount; ++g)
    for (int k = 0; k < kSideItems; ++k)
      if (d.sideVisible[g][k]) {
        std::vector<int> indexes;
        for (int code : Cells(d.sideHint[g][k])) indexes.push_back(CellIndex(code));
        groups.push_back(indexes);
      }
  if (d.diagonal1Visible) groups.push_back({0, 6, 12, 18, 24});
  if (d.diagonal2Visible) groups.push_back({4, 8, 12, 16, 20});
  std::vector<int> fixed;
  if (!d.randomReveal)
    for (int i = 0; i < kCellCount; ++i)
      if (d.revealPattern[i]) fixed.push_back(i);

  SumClasses classes;
  const auto& squares = AllSquares();
  classes.key.resize(squares.size());
  for (std::size_t s = 0; s < squares.size(); ++s) {
    std::uint64_t key = 1469598103934665603ull;
    // Each value is mixed in by xor followed by multiplication by a fixed odd constant, so the
    // same sequence of sums always gives the same key.
    auto mix = [&](int value) { key = (key ^ static_cast<std::uint64_t>(value)) * 1099511628211ull; };
    for (const auto& group : groups) {
      int sum = 0;
      for (int i : group) sum += squares[s][i];
      mix(sum);
    }
    for (int i : fixed) mix(100 + squares[s][i]);
    classes.key[s] = key;
    classes.members[key].push_back(static_cast<int>(s));
  }
  return classes;
}

// The cells the game reveals at random: anywhere for fewer than 5 cells,
// otherwise 1 or 2 in every row and column.
Grid RandomReveal(int count, Random& random) {
  // Rejection sampling: draws count distinct cells and starts over until every row and column
  // holds one or two of them.
  for (;;) {
    Grid shown{};
    for (int placed = 0; placed < count;) {
      const int i = static_cast<int>(random.Below(25));
      if (shown[i]) continue;
      shown[i] = 1;
      ++placed;
    }
    if (count < 5) return shown;
    bool spread = true;
    for (int line = 0; line < 5 && spread; ++line) {
      int inRow = 0, inColumn = 0;
      for (int k = 0; k < 5; ++k) {
        inRow += shown[line * 5 + k];
        inColumn += shown[k * 5 + line];
      }
      spread = inRow >= 1 && inRow <= 2 && inColumn >= 1 && inColumn <= 2;
    }
    if (spread) return shown;
  }
}

// Shares of puzzles with one solution that the shipped set keeps to. With
// random reveals a few deals stay open between two squares (either one
// then wins, as the board check asks only for rows and columns of 15).
constexpr double kRandomRevealFair = 0.75;
// Under a fixed pattern every deal shows the same cells, so the share is measured over all squares
// and held higher.
constexpr double kPatternFair = 0.95;
// Deals drawn for each offered level of every type that has random reveals.
constexpr int kDealsPerLevel = 400;

TEST(ShippedGameTypes, SumsAndRevealedCellsLeadToTheSolution) {
  const auto& squares = AllSquares();
  ASSERT_EQ(squares.size(), 161280u);
  for (const Shipped& t : ShippedTypes()) {
    const GameDefinition& d = t.definition;
    const SumClasses classes = Classify(d);
    if (!d.randomReveal) {
      std::size_t unique = 0;
      // A square is fair when no other square shares its key.
      for (std::size_t s = 0; s < squares.size(); ++s) unique += classes.members.at(classes.key[s]).size() == 1;
      EXPECT_GE(static_cast<double>(unique) / squares.size(), kPatternFair) << t.source;
      continue;
    }
    const DifficultyTags tags = ParseDifficulties(d.difficulties);
    for (int level = 0; level < kDifficultyLevels; ++level) {
      if (tags[level] == 0) continue;
      // Seeding from the level keeps the deals the same on every run, so a failing share can be
      // reproduced.
      Random random(static_cast<std::uint32_t>(1000 + level));
      int unique = 0;
      for (int deal = 0; deal < kDealsPerLevel; ++deal) {
        const int s = static_cast<int>(random.Below(static_cast<std::uint32_t>(squares.size())));
        const Grid shown = RandomReveal(tags[level], random);
        int solutions = 0;
        // Only squares with the same sums can compete, and among them only those agreeing on every
        // shown cell count as solutions; the dealt square itself always fits, so solutions is at
        // least 1.
        for (int other : classes.members.at(classes.key[s])) {
          bool fits = true;
          for (int i = 0; i < kCellCount && fits; ++i) fits = !shown[i] || squares[other][i] == squares[s][i];
          solutions += fits;
        }
        unique += solutions == 1;
      }
      EXPECT_GE(static_cast<double>(unique) / kDealsPerLevel, kRandomRevealFair)
          << t.source << " level " << level + 1 << " (" << tags[level] << " cells)";
    }
  }
}

}  // namespace
}  // namespace pexo
