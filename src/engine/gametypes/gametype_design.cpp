/*
 * Checks game-type designs (a drawn form with a cage map of letters, side labels and levels) and
 * converts them to and from the typed definition record. WallsOfMap derives walls from a cage map,
 * and Regions flood-fills the cells those walls enclose; the checks and the reverse conversion
 * both build on these two. CheckGameTypeDesign runs the name, id, level, cage and label checks in
 * that order and collects every problem rather than stopping at the first. DefinitionOfDesign
 * writes a design into a fresh record, and DesignOfDefinition reads one back through MapOfWalls,
 * which refuses records whose walls no cage map reproduces.
 */
#include "engine/gametypes/gametype_design.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/board/aids.h"
#include "engine/board/board.h"
#include "engine/board/reveal.h"
#include "engine/gametypes/definition_scan.h"

namespace pexo {

bool IsCageLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every position off the board counts as kNoCage, so an edge wall stands exactly beside a cell
// that has a cage letter, and two neighbouring kNoCage cells get no wall between them. Line i = 0
// compares off-board row 0 with row 1, and x = 1 compares column 0 with column 1.
Walls WallsOfMap(const CageMap& map) {
  auto at = [&](int row, int column) {
    if (row < 1 || row > 5 || column < 1 || column > 5) return kNoCage;
    return map[CellIndex(row, column)];
  };
  Walls walls;
  for (int i = 0; i < kWallLines; ++i)
    for (int c = 1; c <= 5; ++c) walls.h[i][c - 1] = at(i, c) != at(i + 1, c);
  for (int r = 1; r <= 5; ++r)
    for (int x = 1; x <= kWallLines; ++x) walls.v[r - 1][x - 1] = at(r, x - 1) != at(r, x);
  return walls;
}

namespace {

// h[row] lies above row + 1, so this is the wall under (row, column); for row 5 it is the board's
// bottom edge.
bool WallBelow(const Walls& walls, int row, int column) { return walls.h[row][column - 1]; }
// v[row-1][column] is the segment left of column + 1, which is the wall on the right of (row,
// column).
bool WallRight(const Walls& walls, int row, int column) { return walls.v[row - 1][column]; }

// Regions of cells that are connected without crossing a wall; each cell gets
// the number of its region, numbered in row-by-row order of first cells.
std::array<int, 25> Regions(const Walls& walls, int& count) {
  std::array<int, 25> region;
  region.fill(-1);
  count = 0;
  // Depth-first fill from each cell not yet reached. Steps off the board are dropped, so edge
  // walls never matter, and a dangling segment whose two cells connect around it splits nothing.
  // With no walls at all, every cell gets region 0 and count ends at 1.
  for (int start = 0; start < 25; ++start) {
    if (region[start] >= 0) continue;
    std::vector<int> stack = {start};
    region[start] = count;
    while (!stack.empty()) {
      const int index = stack.back();
      stack.pop_back();
      const int r = index / 5 + 1, c = index % 5 + 1;
      // A cell is marked when it is pushed, so no cell is pushed twice.
      auto visit = [&](int row, int column, bool wall) {
        if (wall || row < 1 || row > 5 || column < 1 || column > 5) return;
        const int next = CellIndex(row, column);
        if (region[next] >= 0) return;
        region[next] = count;
        stack.push_back(next);
      };
      visit(r, c + 1, c < 5 && WallRight(walls, r, c));
      visit(r, c - 1, c > 1 && WallRight(walls, r, c - 1));
      visit(r + 1, c, r < 5 && WallBelow(walls, r, c));
      visit(r - 1, c, r > 1 && WallBelow(walls, r - 1, c));
    }
    ++count;
  }
  return region;
}

// Why a group of cells is not one region outlined by walls.
OutlineFault OutlineFaultOf(const Walls& walls, const std::vector<int>& cells) {
  std::set<int> group(cells.begin(), cells.end());
  // Cells are checked in the order given, each on its right, left, lower and upper side, and the
  // first fault found is returned. cells.front() is read at the end, so the group must not be
  // empty; CheckGameTypeDesign calls this only with two or more cells.
  for (int code : cells) {
    const int r = RowOf(code), c = ColumnOf(code);
    struct Neighbour {
      int row, column;
      bool wall;
    };
    const std::array<Neighbour, 4> sides = {{
        {r, c + 1, walls.v[r - 1][c]},
        {r, c - 1, walls.v[r - 1][c - 1]},
        {r + 1, c, walls.h[r][c - 1]},
        {r - 1, c, walls.h[r - 1][c - 1]},
    }};
    for (const Neighbour& n : sides) {
      const bool onBoard = n.row >= 1 && n.row <= 5 && n.column >= 1 && n.column <= 5;
      const int other = CellCode(n.row, n.column);
      if (!onBoard) {
        if (!n.wall) return {OutlineFault::Kind::OpenEdge, code, 0};
      } else if (group.count(other)) {
        if (n.wall) return {OutlineFault::Kind::WallInside, std::min(code, other), std::max(code, other)};
      } else if (!n.wall) {
        return {OutlineFault::Kind::NoWallBetween, code, other};
      }
    }
  }
  // No wall inside and walls all around: the group is connected exactly when
  // it is one region.
  int count = 0;
  const std::array<int, 25> region = Regions(walls, count);
  for (int code : cells)
    if (region[CellIndex(code)] != region[CellIndex(cells.front())]) return {OutlineFault::Kind::NotConnected};
  return {};
}

// Empty, control-character and code-page problems each end the check, so at most one of them is
// reported. The length test compares Utf8Length of the name with NameCapacity and carries that
// length as the problem's value.
void CheckName(const std::string& name, std::vector<DesignProblem>& out) {
  if (name.empty()) return out.push_back({DesignProblemKind::NameEmpty});
  // Every byte of a multibyte UTF-8 sequence is 0x80 or above, so only single-byte control
  // characters are caught here.
  for (unsigned char c : name)
    if (c < 0x20) return out.push_back({DesignProblemKind::NameControlCharacter});
  if (!CodePageHolds(name, kCentralEuropeanPage)) return out.push_back({DesignProblemKind::NameOutsideCodePage});
  if (Utf8Length(name) > definition_layout::NameCapacity) {
    DesignProblem p{DesignProblemKind::NameTooLong};
    p.value = static_cast<int>(Utf8Length(name));
    out.push_back(p);
  }
}

// An id of zero or below stops the check. Otherwise only the first clashing id is reported:
// IdTaken for an exact match, IdLowBitsTaken for an equal GameTypeTag, with the other id in
// value64.
void CheckId(std::int64_t id, const std::vector<std::int64_t>& otherIds, std::vector<DesignProblem>& out) {
  if (id <= 0) return out.push_back({DesignProblemKind::IdNotPositive});
  for (std::int64_t other : otherIds) {
    const IdClash clash = IdClashOf(id, other);
    if (clash == IdClash::None) continue;
    DesignProblem p{clash == IdClash::Same ? DesignProblemKind::IdTaken : DesignProblemKind::IdLowBitsTaken};
    p.value64 = other;
    return out.push_back(p);
  }
}

// Each level item gives at most one problem, and its subject is the item's index. An out-of-range
// level, or a second item for the same level, reports the level in value; only the first item of a
// level has its cells checked, and those then go in value.
void CheckLevels(const GameTypeDesign& design, std::vector<DesignProblem>& out) {
  std::array<bool, kDifficultyLevels> seen{};
  for (std::size_t i = 0; i < design.levels.size(); ++i) {
    const DesignLevel& level = design.levels[i];
    DesignProblem p{DesignProblemKind::LevelOutOfRange};
    p.subject = static_cast<int>(i);
    p.value = level.level;
    if (level.level < 1 || level.level > kDifficultyLevels) {
      out.push_back(p);
      continue;
    }
    if (seen[level.level - 1]) {
      p.kind = DesignProblemKind::LevelTwice;
      out.push_back(p);
      continue;
    }
    seen[level.level - 1] = true;
    p.value = level.cells;
    if (!design.patternReveal && (level.cells < kFewestRevealedCells || level.cells > 9)) {
      p.kind = DesignProblemKind::RandomRevealCells;
      out.push_back(p);
    } else if (design.patternReveal && (level.cells < 1 || level.cells > 9)) {
      p.kind = DesignProblemKind::PatternRevealCells;
      out.push_back(p);
    }
  }
}

// The walls here come from the cage map itself, so each cell is walled off from every other letter
// and from kNoCage, and a letter's region is just its connected piece. Letters go in ascending
// character order (capitals first), and each cage reports at most its first cell in board order
// that lies outside the first cell's region.
void CheckCagesConnected(const CageMap& map, const Walls& walls, std::vector<DesignProblem>& out) {
  int count = 0;
  const std::array<int, 25> region = Regions(walls, count);
  std::set<char> letters(map.begin(), map.end());
  letters.erase(kNoCage);
  for (char letter : letters) {
    const std::vector<int> cells = CageCells(map, letter);
    for (int code : cells) {
      if (region[CellIndex(code)] == region[CellIndex(cells.front())]) continue;
      DesignProblem p{DesignProblemKind::CageFallsApart};
      p.cage = letter;
      p.cells = {code};
      out.push_back(p);
      break;
    }
  }
}

}  // namespace

// Empty when the letter does not occur; CheckGameTypeDesign reports that as LabelNoSuchCage.
std::vector<int> CageCells(const CageMap& map, char letter) {
  std::vector<int> cells;
  for (int index = 0; index < 25; ++index)
    if (map[index] == letter) cells.push_back(CodeOfIndex(index));
  return cells;
}

// The cells keep the order given, and an empty list gives an empty string.
std::string FormulaOf(const std::vector<int>& cells) {
  std::string out;
  for (int code : cells) {
    if (!out.empty()) out += '+';
    out += std::to_string(code);
  }
  return out;
}

// The item must lie in 0..4, and a side outside the four enum values gives 0. For example,
// Side::Bottom with item 2 is the cell at row 5, column 3.
int CellBeside(int side, int item) {
  switch (static_cast<Side>(side)) {
    case Side::Left: return CellCode(item + 1, 1);
    case Side::Right: return CellCode(item + 1, 5);
    case Side::Top: return CellCode(1, item + 1);
    case Side::Bottom: return CellCode(5, item + 1);
  }
  return 0;
}

IdClash IdClashOf(std::int64_t a, std::int64_t b) {
  // Equality is tested first, so equal ids never report SameLowBits.
  if (a == b) return IdClash::Same;
  if (GameTypeTag(a) == GameTypeTag(b)) return IdClash::SameLowBits;
  return IdClash::None;
}

std::vector<DesignProblem> CheckGameTypeDesign(const GameTypeDesign& design, const std::vector<std::int64_t>& otherIds) {
  std::vector<DesignProblem> out;
  CheckName(design.name, out);
  CheckId(design.id, otherIds, out);
  CheckLevels(design, out);

  // With a cage map, design.walls is ignored and every wall check uses the walls the map implies.
  const Walls walls = design.cages ? WallsOfMap(*design.cages) : design.walls;
  if (design.cages) CheckCagesConnected(*design.cages, walls, out);

  std::map<std::pair<int, int>, int> placeOf;  // the first label at each place
  std::map<std::set<int>, int> groupOf;        // the first shown label of each group of cells
  for (std::size_t i = 0; i < design.labels.size(); ++i) {
    const DesignLabel& label = design.labels[i];
    DesignProblem p;
    p.subject = static_cast<int>(i);
    auto report = [&](DesignProblemKind kind) {
      p.kind = kind;
      out.push_back(p);
    };
    // The place is claimed before any other check, so even a hidden or unreadable label makes a
    // later label at the same side and item a LabelPlaceTwice (value: the first label's index).
    // That later label is checked no further.
    auto [place, fresh] = placeOf.emplace(std::make_pair(label.side, label.item), static_cast<int>(i));
    if (!fresh) {
      p.value = place->second;
      report(DesignProblemKind::LabelPlaceTwice);
      continue;
    }
    std::vector<int> cells = label.cells;
    // A cage label sums the cage's current cells in place of any cells it lists. p.cage is set so
    // every later problem of this label names the cage.
    if (label.cage) {
      p.cage = label.cage;
      if (!design.cages) {
        report(DesignProblemKind::LabelWithoutCageMap);
        continue;
      }
      cells = CageCells(*design.cages, label.cage);
      if (cells.empty()) {
        report(DesignProblemKind::LabelNoSuchCage);
        continue;
      }
    }
    // Hidden and unreadable labels, and labels with a cell code that IsCellCode rejects, end here
    // without a problem. They never enter groupOf, so they neither clash over the same cells nor
    // count as a cage's label.
    if (!label.readable || label.hidden) continue;
    if (!std::all_of(cells.begin(), cells.end(), [](int code) { return IsCellCode(code); })) continue;
    p.cells = cells;
    if (cells.size() < 2) {
      report(DesignProblemKind::LabelTooFewCells);
      continue;
    }
    if (const OutlineFault fault = OutlineFaultOf(walls, cells); fault.kind != OutlineFault::Kind::None) {
      p.outline = fault;
      report(DesignProblemKind::LabelNotOutlined);
      continue;
    }
    // A sum that misses the cell beside its label is reported but checked further, so the same
    // label may also report LabelSameCells.
    const int beside = CellBeside(label.side, label.item);
    if (std::find(cells.begin(), cells.end(), beside) == cells.end()) {
      p.value = beside;
      report(DesignProblemKind::LabelNotTouching);
    }
    // Cells are compared as sets, so the same cells listed in another order still clash.
    auto [group, first] = groupOf.emplace(std::set<int>(cells.begin(), cells.end()), static_cast<int>(i));
    if (!first) {
      p.value = group->second;
      report(DesignProblemKind::LabelSameCells);
    }
  }
  // A drawn cage without a sum would puzzle the player; cells that no sum
  // covers belong to no cage instead.
  if (design.cages) {
    std::set<char> letters(design.cages->begin(), design.cages->end());
    letters.erase(kNoCage);
    for (char letter : letters) {
      const std::vector<int> cells = CageCells(*design.cages, letter);
      // Only a shown label over exactly the cage's cells counts; a sum over a larger group that
      // contains the cage does not.
      if (groupOf.count(std::set<int>(cells.begin(), cells.end()))) continue;
      DesignProblem p{DesignProblemKind::CageWithoutLabel};
      p.cage = letter;
      p.cells = cells;
      out.push_back(p);
    }
  }
  return out;
}

GameDefinition DefinitionOfDesign(const GameTypeDesign& design) {
  GameDefinition d;
  d.name = design.name;
  d.gameTypeId = design.id;
  // Always 5, whatever the design holds.
  d.maxDigit = 5;
  d.randomReveal = !design.patternReveal;
  d.revealPattern = design.pattern;
  d.diagonal1Visible = design.diagonal1;
  d.diagonal2Visible = design.diagonal2;
  for (const DesignLevel& level : design.levels)
    d.difficulties += (d.difficulties.empty() ? "" : ";") + std::to_string(level.level) + std::to_string(level.cells);
  const Walls walls = design.cages ? WallsOfMap(*design.cages) : design.walls;
  d.hWall = walls.h;
  d.vWall = walls.v;
  // An unreadable label writes nothing, so its place keeps an empty, hidden hint, and a hidden
  // label writes its formula with the label switched off. A cage label without a map falls back to
  // its listed cells. A later label at the same place overwrites an earlier one.
  for (const DesignLabel& label : design.labels) {
    if (!label.readable) continue;
    const std::vector<int> cells =
        label.cage && design.cages ? CageCells(*design.cages, label.cage) : label.cells;
    d.sideHint[label.side][label.item] = FormulaOf(cells);
    d.sideVisible[label.side][label.item] = !label.hidden;
  }
  return d;
}

std::optional<CageMap> MapOfWalls(const GameDefinition& d) {
  const Walls walls{d.hWall, d.vWall};
  int count = 0;
  const std::array<int, 25> region = Regions(walls, count);
  // Only shown hints that ParseFormula reads decide which enclosed regions become cages.
  std::set<std::set<int>> summed;
  for (int g = 0; g < kSideCount; ++g)
    for (int k = 0; k < kSideItems; ++k)
      if (d.sideVisible[g][k])
        if (const std::optional<std::vector<int>> cells = ParseFormula(d.sideHint[g][k]))
          summed.insert(std::set<int>(cells->begin(), cells->end()));
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::vector<char> symbol(static_cast<std::size_t>(count), 0);
  std::size_t next = 0;
  // Regions are lettered in board order of their first cells, with A for the first cage region; at
  // most 25 regions exist, so the 52 letters always suffice. A region is open when one of its edge
  // cells lacks the board-edge wall on that side.
  for (int index = 0; index < 25; ++index) {
    char& s = symbol[static_cast<std::size_t>(region[index])];
    if (s) continue;
    std::set<int> cells;
    bool open = false;
    for (int other = 0; other < 25; ++other) {
      if (region[other] != region[index]) continue;
      cells.insert(CodeOfIndex(other));
      const int r = other / 5 + 1, c = other % 5 + 1;
      open = open || (c == 1 && !walls.v[r - 1][0]) || (c == 5 && !walls.v[r - 1][5]) ||
             (r == 1 && !walls.h[0][c - 1]) || (r == 5 && !walls.h[5][c - 1]);
    }
    s = (open || !summed.count(cells)) ? kNoCage : kLetters[next++];
  }
  CageMap map{};
  for (int index = 0; index < 25; ++index) map[index] = symbol[static_cast<std::size_t>(region[index])];
  // This rejects walls that no cage map gives. Examples are a dangling segment inside a region, a
  // wall between two regions that both became kNoCage, and the edge walls of an enclosed region
  // with no sum that lies on the board's edge.
  if (WallsOfMap(map) != walls) return std::nullopt;
  return map;
}

std::optional<GameTypeDesign> DesignOfDefinition(const GameDefinition& d) {
  const std::optional<CageMap> map = MapOfWalls(d);
  if (!map) return std::nullopt;
  GameTypeDesign design;
  design.name = d.name;
  design.id = d.gameTypeId;
  // Blanks are removed before splitting, and empty items are skipped. An item IntOr cannot read
  // becomes level 0 with 0 cells, and levels outside 1..5 are kept so CheckLevels can report them.
  // For example, "36; 52" gives level 3 with 6 cells and level 5 with 2.
  for (const std::string& item : Split(RemoveBlanks(d.difficulties), ";")) {
    if (item.empty()) continue;
    const long long v = IntOr(item, 0);
    design.levels.push_back({static_cast<int>(v / 10), static_cast<int>(v % 10)});
  }
  design.patternReveal = !d.randomReveal;
  design.pattern = d.revealPattern;
  design.diagonal1 = d.diagonal1Visible;
  design.diagonal2 = d.diagonal2Visible;
  design.cages = map;
  // MapOfWalls has already verified that this map reproduces the record's walls.
  design.walls = WallsOfMap(*map);
  std::map<std::set<int>, char> cageOfCells;
  for (int index = 0; index < 25; ++index) {
    const char letter = (*map)[index];
    if (letter == kNoCage) continue;
    const std::vector<int> cells = CageCells(*map, letter);
    cageOfCells[std::set<int>(cells.begin(), cells.end())] = letter;
  }
  for (int g = 0; g < kSideCount; ++g) {
    for (int k = 0; k < kSideItems; ++k) {
      // A place with neither a shown label nor a hint yields no label.
      if (!d.sideVisible[g][k] && d.sideHint[g][k].empty()) continue;
      DesignLabel label;
      label.side = g;
      label.item = k;
      label.hidden = !d.sideVisible[g][k];
      // A malformed formula, or one naming a cell twice, was never written
      // by a maker's tool; it is not read.
      label.cells = ParseFormula(d.sideHint[g][k]).value_or(std::vector<int>{});
      const std::set<int> distinct(label.cells.begin(), label.cells.end());
      label.readable = !label.cells.empty() && distinct.size() == label.cells.size();
      // A label whose cells form exactly one cage points at that cage instead, so
      // DefinitionOfDesign later writes the cage's cells in board order.
      const auto cage = cageOfCells.find(std::set<int>(label.cells.begin(), label.cells.end()));
      if (cage != cageOfCells.end()) {
        label.cage = cage->second;
        label.cells.clear();
      }
      design.labels.push_back(std::move(label));
    }
  }
  return design;
}

}  // namespace pexo
