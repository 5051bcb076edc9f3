/*
 * Finds the Latin squares that fit a puzzle's givens, entries and shown sums, and builds the sums
 * a puzzle shows. SumGroupsOf turns side labels and diagonals into cell lists, ShownFrom keeps
 * those with a numeric caption, and Prepare makes weighted distinct cells for ForEachAssignment.
 * Search alternates Propagate with branching on the cell with the fewest candidates. LineSums
 * derives more sums from bands of whole lines, and Fits checks a finished square.
 */
#include "engine/solver/solver.h"

#include <algorithm>
#include <bit>

#include "engine/base/global.h"
#include "engine/board/aids.h"
#include "engine/board/latin_square.h"
#include "engine/gametypes/game_definition.h"
#include "engine/solver/group_assignments.h"

namespace pexo::solver {
namespace {



bool Single(Mask m) { return std::has_single_bit(static_cast<unsigned>(m)); }

// cells[i] and sums[i] belong to puzzle.groups[i].
struct Prepared {
  std::vector<GroupCells> cells;
  std::vector<int> sums;
};

Prepared Prepare(const ShownPuzzle& puzzle) {
  Prepared p;
  for (const SumGroup& g : puzzle.groups) {
    p.cells.push_back(DistinctCells(g));
    p.sums.push_back(g.sum);
  }
  return p;
}

// Narrows the candidates until nothing more follows from the row and column
// rule, the only place of a digit in a line and the shown sums; false when
// some cell is left without a candidate.
bool Propagate(Candidates& m, const Prepared& p) {
  // Full passes over the ten lines and then every sum repeat until a pass changes nothing; a pass
  // only removes candidates, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (int line = 0; line < kLineCount; ++line) {
      // placed holds the digits fixed in single-candidate cells of this line; the same digit fixed
      // twice breaks the board.
      Mask placed = 0;
      for (int k = 0; k < kBoardSize; ++k) {
        const Mask c = m[static_cast<std::size_t>(LineCell(line, k))];
        if (!Single(c)) continue;
        if (placed & c) return false;
        placed |= c;
      }
      // seen gathers the digits still possible in the line and twice those possible in two or more
      // cells, both counted after the fixed digits are removed.
      Mask seen = 0, twice = 0;
      for (int k = 0; k < kBoardSize; ++k) {
        Mask& c = m[static_cast<std::size_t>(LineCell(line, k))];
        if (!Single(c) && (c & placed)) {
          c &= static_cast<Mask>(~placed);
          if (c == 0) return false;
          changed = true;
        }
        twice |= seen & c;
        seen |= c;
      }
      if (seen != kAllDigits) return false;
      // A digit with one place left in the line goes there.
      for (Mask once = static_cast<Mask>(seen & ~twice & ~placed); once; once &= static_cast<Mask>(once - 1)) {
        // Example: cells {1,2}, {1,2}, {3}, {1,2,4}, {1,2,5} fix 3, and 4 and 5 each have one
        // place left, so those two cells become {4} and {5}.
        const Mask d = static_cast<Mask>(once & -once);
        for (int k = 0; k < kBoardSize; ++k) {
          Mask& c = m[static_cast<std::size_t>(LineCell(line, k))];
          if (c & d) {
            c = d;
            changed = true;
          }
        }
      }
    }
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
      const GroupCells& g = p.cells[i];
      const std::size_t n = g.cells.size();
      // support[k] holds the digits that some full assignment of the sum gives cell k; candidates
      // outside it are dropped below.
      std::array<Mask, kCellCount> support{};
      bool any = false;
      ForEachAssignment(g, p.sums[i], m, [&](const std::array<int, kCellCount>& digits) {
        any = true;
        bool all = true;
        for (std::size_t k = 0; k < n; ++k) {
          support[k] |= Bit(digits[k]);
          all = all && support[k] == m[static_cast<std::size_t>(g.cells[k])];
        }
        return !all;  // every candidate is used: nothing to narrow
      });
      // No assignment at all means the sum cannot be made from the candidates left.
      if (!any) return false;
      for (std::size_t k = 0; k < n; ++k) {
        Mask& c = m[static_cast<std::size_t>(g.cells[k])];
        if (c != support[k]) {
          c = support[k];
          changed = true;
        }
      }
    }
  }
  return true;
}

// Takes the candidates by value, so each branch narrows its own copy.
void Search(Candidates m, const Prepared& p, int limit, std::vector<Grid>& out) {
  if (!Propagate(m, p)) return;
  // Branches on the first cell with the fewest candidates above one.
  int best = -1, fewest = kBoardSize + 1;
  for (int i = 0; i < kCellCount; ++i) {
    const int n = std::popcount(static_cast<unsigned>(m[static_cast<std::size_t>(i)]));
    if (n > 1 && n < fewest) {
      fewest = n;
      best = i;
    }
  }
  // With no such cell, every cell is down to one candidate, so the board is a square.
  if (best < 0) {
    Grid square{};
    for (int i = 0; i < kCellCount; ++i)
      square[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(m[static_cast<std::size_t>(i)])) + 1);
    out.push_back(square);
    return;
  }
  // Tries the cell's candidates lowest bit first, and checks before each branch whether `limit`
  // solutions are already found.
  for (Mask rest = m[static_cast<std::size_t>(best)]; rest && static_cast<int>(out.size()) < limit;
       rest &= static_cast<Mask>(rest - 1)) {
    Candidates next = m;
    next[static_cast<std::size_t>(best)] = static_cast<Mask>(rest & -rest);
    Search(next, p, limit, out);
  }
}

SumPlace PlaceOf(Side side) {
  switch (side) {
    case Side::Left: return SumPlace::Left;
    case Side::Right: return SumPlace::Right;
    case Side::Top: return SumPlace::Top;
    case Side::Bottom: break;
  }
  return SumPlace::Bottom;
}

}  // namespace

// Keeps each cell once in first-seen order and counts repeats in weight, so [7, 7, 12] gives cells
// [7, 12] and weight [2, 1]. Bit j of a cell's conflicts marks distinct cell j in the same row
// (index / kBoardSize) or column (index % kBoardSize).
GroupCells DistinctCells(const SumGroup& group) {
  GroupCells g;
  for (int cell : group.cells) {
    auto it = std::find(g.cells.begin(), g.cells.end(), cell);
    if (it != g.cells.end()) {
      ++g.weight[static_cast<std::size_t>(it - g.cells.begin())];
      continue;
    }
    g.cells.push_back(cell);
    g.weight.push_back(1);
  }
  for (int cell : g.cells) {
    std::uint32_t conflicts = 0;
    for (std::size_t j = 0; j < g.cells.size(); ++j) {
      const int other = g.cells[j];
      if (other != cell && (other / kBoardSize == cell / kBoardSize || other % kBoardSize == cell % kBoardSize))
        conflicts |= 1u << j;
    }
    g.conflicts.push_back(conflicts);
  }
  return g;
}

// Side labels that take part come first, then the visible main and anti diagonals; ShownFrom keeps
// this order, minus the sums it drops.
std::vector<SumGroup> SumGroupsOf(const PuzzleRules& rules) {
  std::vector<SumGroup> groups;
  for (const SideLabel& label : rules.sideLabels) {
    if (!TakesPart(label)) continue;
    SumGroup group;
    group.label = label.name;
    // The place is taken from the SideLabelPlaces entry of the same name, the last one if several
    // match; line is its item plus one.
    for (const SideLabelPlace& place : SideLabelPlaces())
      if (place.name == label.name) {
        group.place = PlaceOf(place.side);
        group.line = place.item + 1;
      }
    const std::optional<std::vector<int>> codes = ParseFormula(label.formula);
    for (int code : *codes) group.cells.push_back(CellIndex(code));
    groups.push_back(std::move(group));
  }
  auto diagonal = [&](bool visible, std::string_view label, SumPlace place, const std::array<int, kBoardSize>& cells) {
    if (!visible) return;
    SumGroup group;
    group.label = std::string(label);
    group.place = place;
    for (int code : cells) group.cells.push_back(CellIndex(code));
    groups.push_back(std::move(group));
  };
  diagonal(rules.diagonal1Visible, kDiagonal1Label, SumPlace::MainDiagonal, kMainDiagonal);
  diagonal(rules.diagonal2Visible, kDiagonal2Label, SumPlace::AntiDiagonal, kAntiDiagonal);
  return groups;
}

ShownPuzzle ShownFrom(const PuzzleRules& rules, const std::map<std::string, std::string>& captions,
                      const Grid& givens) {
  ShownPuzzle puzzle;
  puzzle.givens = givens;
  for (SumGroup& group : SumGroupsOf(rules)) {
    const auto it = captions.find(group.label);
    long long value = 0;
    // A sum with no caption, a caption that is not an integer, or one outside 0..1000 is left out,
    // so puzzle.groups indexes can differ from those of SumGroupsOf.
    if (it == captions.end() || !ParseInt(it->second, value) || value < 0 || value > 1000) continue;
    group.caption = it->second;
    group.sum = static_cast<int>(value);
    puzzle.groups.push_back(std::move(group));
  }
  return puzzle;
}

// Returns the sum containing the cell that has the fewest distinct cells, the earliest on a tie,
// or nullptr when no sum contains the cell.
const SumGroup* CageGroupOf(const std::vector<SumGroup>& groups, int cell) {
  const SumGroup* cage = nullptr;
  std::size_t fewest = 0;
  for (const SumGroup& group : groups) {
    if (std::find(group.cells.begin(), group.cells.end(), cell) == group.cells.end()) continue;
    const std::size_t size = DistinctCells(group).cells.size();
    if (!cage || size < fewest) {
      cage = &group;
      fewest = size;
    }
  }
  return cage;
}

// Derives sums over bands of 1 to 4 consecutive rows or columns, with each line adding kLineSum.
// Inside: shown sums lying wholly in the band leave the rest to its other cells, so a 3-cell sum
// of 7 in row 1 gives the row's two other cells kLineSum - 7. Outside: when touching sums cover
// the whole band, their cells outside the band add up to their total minus the band's.
std::vector<SumGroup> LineSums(const std::vector<SumGroup>& shown) {
  constexpr std::size_t kMaxCells = 5;
  std::vector<SumGroup> out;
  std::vector<std::vector<int>> known;  // sorted cell sets already named
  for (const SumGroup& g : shown) {
    std::vector<int> cells = g.cells;
    std::sort(cells.begin(), cells.end());
    known.push_back(cells);
  }
  // Rejects an empty set, a set of more than five cells, or a cell set already shown or derived.
  auto add = [&](SumGroup group) {
    std::sort(group.cells.begin(), group.cells.end());
    if (group.cells.empty() || group.cells.size() > kMaxCells) return;
    if (std::find(known.begin(), known.end(), group.cells) != known.end()) return;
    known.push_back(group.cells);
    out.push_back(std::move(group));
  };
  for (int columns = 0; columns <= 1; ++columns)
    for (int count = 1; count < kBoardSize; ++count)
      for (int first = 1; first + count - 1 <= kBoardSize; ++first) {
        std::array<bool, kCellCount> in{};
        for (int i = 0; i < kCellCount; ++i) {
          const int line = (columns ? i % kBoardSize : i / kBoardSize) + 1;
          in[static_cast<std::size_t>(i)] = line >= first && line < first + count;
        }
        SumGroup base;
        base.columns = columns != 0;
        base.line = first;
        base.lastLine = first + count - 1;
        // Shown sums of distinct cells, taken in order while they do not overlap.
        std::array<bool, kCellCount> coveredInside{}, coveredAll{};
        SumGroup inside = base, outside = base;
        inside.place = SumPlace::LinesInside;
        outside.place = SumPlace::LinesOutside;
        int insideSum = 0, allSum = 0;
        for (std::size_t gi = 0; gi < shown.size(); ++gi) {
          const SumGroup& g = shown[gi];
          std::vector<int> cells = g.cells;
          std::sort(cells.begin(), cells.end());
          if (std::adjacent_find(cells.begin(), cells.end()) != cells.end()) continue;  // a cell counted twice
          const bool all_in = std::all_of(cells.begin(), cells.end(), [&](int c) { return in[static_cast<std::size_t>(c)]; });
          const bool touches = std::any_of(cells.begin(), cells.end(), [&](int c) { return in[static_cast<std::size_t>(c)]; });
          auto free_of = [&](const std::array<bool, kCellCount>& covered) {
            return std::none_of(cells.begin(), cells.end(), [&](int c) { return covered[static_cast<std::size_t>(c)]; });
          };
          // Greedy in shown order: a sum that overlaps one already taken for this band is passed
          // over.
          if (all_in && free_of(coveredInside)) {
            for (int c : cells) coveredInside[static_cast<std::size_t>(c)] = true;
            insideSum += g.sum;
            inside.parts.push_back(static_cast<int>(gi));
          }
          if (touches && free_of(coveredAll)) {
            for (int c : cells) coveredAll[static_cast<std::size_t>(c)] = true;
            allSum += g.sum;
            outside.parts.push_back(static_cast<int>(gi));
          }
        }
        const int lineTotal = kLineSum * count;
        if (!inside.parts.empty()) {
          for (int i = 0; i < kCellCount; ++i)
            if (in[static_cast<std::size_t>(i)] && !coveredInside[static_cast<std::size_t>(i)]) inside.cells.push_back(i);
          inside.sum = lineTotal - insideSum;
          inside.caption = std::to_string(inside.sum);
          add(inside);
        }
        // Needs every band cell covered; otherwise part of the band's total is unaccounted for.
        bool covers = !outside.parts.empty();
        for (int i = 0; i < kCellCount; ++i) {
          if (in[static_cast<std::size_t>(i)] && !coveredAll[static_cast<std::size_t>(i)]) covers = false;
          if (!in[static_cast<std::size_t>(i)] && coveredAll[static_cast<std::size_t>(i)]) outside.cells.push_back(i);
        }
        if (covers) {
          outside.sum = allSum - lineTotal;
          outside.caption = std::to_string(outside.sum);
          add(outside);
        }
      }
  return out;
}

ShownPuzzle ShownFrom(const PuzzleRules& rules, const DealtPuzzle& dealt) {
  std::map<std::string, std::string> captions;
  for (const LabelCaption& c : dealt.sums.captions) captions[c.name] = c.caption;
  return ShownFrom(rules, captions, dealt.board.givens);
}

std::vector<Grid> FindSolutions(const ShownPuzzle& puzzle, const Grid* entries, int limit) {
  std::vector<Grid> out;
  // Every cell starts with all digits and keeps only its given and entered digit. A digit above
  // kBoardSize, or a given and an entry that disagree, give no solutions.
  Candidates m;
  m.fill(kAllDigits);
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    for (const Grid* grid : {&puzzle.givens, entries}) {
      if (!grid || (*grid)[k] == 0) continue;
      if ((*grid)[k] > kBoardSize) return out;
      m[k] &= Bit((*grid)[k]);
    }
    if (m[k] == 0) return out;
  }
  if (limit < 1) return out;
  Search(m, Prepare(puzzle), limit, out);
  return out;
}

int CountSolutions(const ShownPuzzle& puzzle, const Grid* entries) {
  // With the limit at 2, the result is 0, 1 or 2, where 2 means two or more.
  return static_cast<int>(FindSolutions(puzzle, entries, 2).size());
}

// Checks the square itself: it must be a Latin square, agree with every given, and match each sum
// over its listed cells, with a repeated cell adding each time it is listed.
bool Fits(const ShownPuzzle& puzzle, const Grid& square) {
  if (!IsLatinSquare(square)) return false;
  for (std::size_t i = 0; i < square.size(); ++i)
    if (puzzle.givens[i] != 0 && puzzle.givens[i] != square[i]) return false;
  for (const SumGroup& g : puzzle.groups) {
    int sum = 0;
    for (int cell : g.cells) sum += square[static_cast<std::size_t>(cell)];
    if (sum != g.sum) return false;
  }
  return true;
}

}  // namespace pexo::solver
