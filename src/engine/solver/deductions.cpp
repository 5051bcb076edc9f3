/*
 * Finds solving steps for a shown puzzle one at a time, as a person would. A Deducer keeps each
 * cell's placed digit and a bit mask of its remaining candidates. Next picks the first placement
 * it can find, else the first elimination, applies it to that state and returns it. Techniques are
 * tried from simple to hard, so a chain records the easiest reasoning available at each point.
 * SolveByDeduction runs this to the end, NextPlacement stops at the first placed digit for a hint,
 * and GradePuzzle turns the hardest kind of step into a level; FirstWrongEntry relies on the
 * solution search instead.
 */
#include "engine/solver/deductions.h"

#include <algorithm>
#include <bit>
#include <set>

#include "engine/solver/group_assignments.h"

namespace pexo::solver {
namespace {

// Both step loops and each contradiction trial stop after this many steps, so a chain that keeps
// eliminating still returns.
constexpr int kMaxSteps = 1000;  // far above the 25 placements and their eliminations
// Nobody lists the combinations of a sum over more open cells than this (the
// shipped game types have at most 7 cells in a cage); larger sums still count
// in the other steps.
constexpr int kMaxCombinationCells = 8;

Line LineOf(int line) { return line < kBoardSize ? Line{false, line + 1} : Line{true, line - kBoardSize + 1}; }
int RowLine(int cell) { return cell / kBoardSize; }
int ColumnLine(int cell) { return kBoardSize + cell % kBoardSize; }

std::vector<int> LineCells(int line) {
  std::vector<int> cells;
  for (int k = 0; k < kBoardSize; ++k) cells.push_back(LineCell(line, k));
  return cells;
}

Deduction Step(Technique technique) {
  Deduction d;
  d.technique = technique;
  return d;
}

// Groups techniques by difficulty for GradePuzzle; Contradiction falls out of the switch to tier
// 5.
int Tier(Technique t) {
  switch (t) {
    case Technique::LastDigitInLine:
    case Technique::SumOneUnknown:
    case Technique::OnlyPlaceInLine: return 1;
    case Technique::OnlyDigitForCell:
    case Technique::SumCombinations: return 2;
    case Technique::SumInLine:
    case Technique::NakedSubset:
    case Technique::HiddenSubset: return 3;
    case Technique::XWing: return 4;
    case Technique::Contradiction: break;
  }
  return 5;
}

}  // namespace

// The sums LineSums derives are appended after the shown ones, so a deduction's group index below
// puzzle.groups.size() names a shown sum.
Deducer::Deducer(const ShownPuzzle& puzzle, const Grid* entries) : groups_(puzzle.groups) {
  for (SumGroup& g : LineSums(puzzle.groups)) groups_.push_back(std::move(g));
  candidates_.fill(kAllDigits);
  // An entry counts only where no digit is given. A value outside 1..kBoardSize leaves the cell
  // empty, with every candidate.
  for (std::size_t i = 0; i < digits_.size(); ++i) {
    std::uint8_t d = puzzle.givens[i];
    if (d == 0 && entries) d = (*entries)[i];
    if (d >= 1 && d <= kBoardSize) {
      digits_[i] = d;
      candidates_[i] = Bit(d);
    }
  }
  // Only after all givens and entries are in can the rule strip their digits from the empty cells.
  ApplyRowColumnRule();
}

bool Deducer::Full() const {
  return std::none_of(digits_.begin(), digits_.end(), [](std::uint8_t d) { return d == 0; });
}

// Removes from each empty cell every digit already placed in its row or column. It only ever
// clears bits, so earlier eliminations survive, and placed cells keep their single candidate.
void Deducer::ApplyRowColumnRule() {
  std::array<Mask, kLineCount> placed{};
  for (int line = 0; line < kLineCount; ++line)
    for (int k = 0; k < kBoardSize; ++k)
      if (const int d = digits_[static_cast<std::size_t>(LineCell(line, k))]) placed[static_cast<std::size_t>(line)] |= Bit(d);
  for (int i = 0; i < kCellCount; ++i)
    if (digits_[static_cast<std::size_t>(i)] == 0)
      candidates_[static_cast<std::size_t>(i)] &=
          static_cast<Mask>(~(placed[static_cast<std::size_t>(RowLine(i))] | placed[static_cast<std::size_t>(ColumnLine(i))]));
}

// Each placement reruns the rule over the whole board, so the new digit leaves its row and column
// at once.
void Deducer::Place(int cell, int digit) {
  digits_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(digit);
  candidates_[static_cast<std::size_t>(cell)] = Bit(digit);
  ApplyRowColumnRule();
}

// Eliminations clear bits directly; the row and column rule is rerun only when a digit is placed.
void Deducer::Apply(const Deduction& d) {
  if (d.Places()) {
    Place(d.cell, d.digit);
    return;
  }
  for (const Elimination& e : d.eliminations) candidates_[static_cast<std::size_t>(e.cell)] &= static_cast<Mask>(~e.digits);
}

// The step found is applied before it is returned, so callers only collect steps. Nothing is
// returned on a full board or when a cell has no candidate left, since no step can help then.
std::optional<Deduction> Deducer::Next() {
  if (Full()) return std::nullopt;
  for (int i = 0; i < kCellCount; ++i)
    if (candidates_[static_cast<std::size_t>(i)] == 0) return std::nullopt;  // the board cannot be right
  // Placements are always preferred to eliminations.
  std::optional<Deduction> d = FindPlacement();
  if (!d) d = FindElimination();
  if (d) Apply(*d);
  return d;
}

std::optional<Deduction> Deducer::FindPlacement() {
  auto digit_at = [&](int cell) { return digits_[static_cast<std::size_t>(cell)]; };
  auto cands = [&](int cell) { return candidates_[static_cast<std::size_t>(cell)]; };

  // A line with one empty cell.
  for (int line = 0; line < kLineCount; ++line) {
    int empty = -1, count = 0;
    Mask placed = 0;
    for (int cell : LineCells(line)) {
      if (digit_at(cell) == 0) {
        empty = cell;
        ++count;
      } else {
        placed |= Bit(digit_at(cell));
      }
    }
    const Mask missing = static_cast<Mask>(kAllDigits & ~placed);
    // The single-bit test refuses a line holding a digit twice, which leaves two digits missing
    // for one cell; the candidate test refuses a digit the cell has lost. Example: placed 1, 2, 3
    // and 5 leave the mask of 4, and countr_zero plus one turns it back into 4.
    if (count == 1 && std::has_single_bit(static_cast<unsigned>(missing)) && (cands(empty) & missing)) {
      Deduction d = Step(Technique::LastDigitInLine);
      d.lines = {LineOf(line)};
      d.cell = empty;
      d.digit = std::countr_zero(static_cast<unsigned>(missing)) + 1;
      d.cells = LineCells(line);
      return d;
    }
  }

  // A sum with one unknown cell.
  for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
    const SumGroup& group = groups_[gi];
    // Each cell of the sum comes with a weight that multiplies its digit in the total.
    const GroupCells g = DistinctCells(group);
    int unknown = -1, count = 0, weight = 0, known = 0;
    std::vector<int> others;
    for (std::size_t k = 0; k < g.cells.size(); ++k) {
      if (digit_at(g.cells[k]) == 0) {
        unknown = g.cells[k];
        weight = g.weight[k];
        ++count;
      } else {
        known += g.weight[k] * digit_at(g.cells[k]);
        // d.known lists each known digit as many times as its weight counts it.
        others.insert(others.end(), static_cast<std::size_t>(g.weight[k]), digit_at(g.cells[k]));
      }
    }
    if (count != 1) continue;
    // Example: a sum of 17 with known digits 3 and 4 leaves 10. An unknown cell of weight 2 must
    // then hold 5; with weight 3 no whole digit fits and the sum is skipped.
    const int rest = group.sum - known;
    if (rest % weight != 0 || rest / weight < 1 || rest / weight > kBoardSize) continue;
    if (!(cands(unknown) & Bit(rest / weight))) continue;
    Deduction d = Step(Technique::SumOneUnknown);
    d.group = static_cast<int>(gi);
    d.sum = group;
    d.cell = unknown;
    d.digit = rest / weight;
    d.cells = g.cells;
    d.known = std::move(others);
    return d;
  }

  // A digit with one place left in a line.
  for (int line = 0; line < kLineCount; ++line) {
    Mask placed = 0;
    for (int cell : LineCells(line))
      if (digit_at(cell)) placed |= Bit(digit_at(cell));
    for (int digit = 1; digit <= kBoardSize; ++digit) {
      if (placed & Bit(digit)) continue;
      int place = -1, count = 0;
      for (int cell : LineCells(line))
        if (digit_at(cell) == 0 && (cands(cell) & Bit(digit))) {
          place = cell;
          ++count;
        }
      // A digit with no place at all is skipped here, not reported.
      if (count != 1) continue;
      Deduction d = Step(Technique::OnlyPlaceInLine);
      d.lines = {LineOf(line)};
      d.cell = place;
      d.digit = digit;
      d.digits = Bit(digit);
      d.cells = LineCells(line);
      // The digits already in the crossing lines that close the other cells.
      for (int cell : LineCells(line)) {
        if (cell == place || digit_at(cell)) continue;
        const int crossing = line < kBoardSize ? ColumnLine(cell) : RowLine(cell);
        for (int other : LineCells(crossing))
          if (digit_at(other) == digit) d.cells.push_back(other);
      }
      return d;
    }
  }

  // A cell with one candidate.
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (digit_at(cell) || !std::has_single_bit(static_cast<unsigned>(cands(cell)))) continue;
    Deduction d = Step(Technique::OnlyDigitForCell);
    d.cell = cell;
    d.digit = std::countr_zero(static_cast<unsigned>(cands(cell))) + 1;
    d.cells = {cell};
    // The placed digits in the cell's row and column go into d.cells, to be shown with it.
    for (int other = 0; other < kCellCount; ++other)
      if (other != cell && digit_at(other) && (RowLine(other) == RowLine(cell) || ColumnLine(other) == ColumnLine(cell)))
        d.cells.push_back(other);
    return d;
  }
  return std::nullopt;
}

// Sum reasoning comes before subsets and X-wings. Trial by contradiction comes last and is
// switched off inside a trial, so trials never nest.
std::optional<Deduction> Deducer::FindElimination() {
  if (auto d = SumSteps(false)) return d;
  if (auto d = SumSteps(true)) return d;
  if (auto d = Subsets()) return d;
  if (auto d = XWings()) return d;
  return tryDigits_ ? Contradictions() : std::nullopt;
}

// True when the state cannot lead to a square: a line holds a digit twice, an empty cell has no
// candidates, some digit is neither placed nor possible in a line, or a sum has no assignment
// under the current candidates. One fitting assignment is enough to clear a sum.
bool Deducer::Broken() const {
  for (int line = 0; line < kLineCount; ++line) {
    Mask placed = 0, open = 0;
    for (int k = 0; k < kBoardSize; ++k) {
      const auto c = static_cast<std::size_t>(LineCell(line, k));
      if (digits_[c]) {
        if (placed & Bit(digits_[c])) return true;
        placed |= Bit(digits_[c]);
      } else {
        if (candidates_[c] == 0) return true;
        open |= candidates_[c];
      }
    }
    if ((placed | open) != kAllDigits) return true;
  }
  for (const SumGroup& group : groups_) {
    bool any = false;
    ForEachAssignment(DistinctCells(group), group.sum, candidates_, [&](const std::array<int, kCellCount>&) {
      any = true;
      return false;
    });
    if (!any) return true;
  }
  return false;
}

// A digit whose trial leads, by the steps short of this one, to a board that
// cannot be completed. Cells with fewer candidates are tried first.
std::optional<Deduction> Deducer::Contradictions() {
  // Each trial copies the whole Deducer and runs up to kMaxSteps steps on the copy. The first
  // broken digit found is eliminated from that one cell only.
  for (int size = 2; size <= kBoardSize; ++size)
    for (int cell = 0; cell < kCellCount; ++cell) {
      const Mask mask = candidates_[static_cast<std::size_t>(cell)];
      if (digits_[static_cast<std::size_t>(cell)] || std::popcount(static_cast<unsigned>(mask)) != size) continue;
      for (int digit = 1; digit <= kBoardSize; ++digit) {
        if (!(mask & Bit(digit))) continue;
        Deducer trial = *this;
        trial.tryDigits_ = false;
        trial.Place(cell, digit);
        bool broken = trial.Broken();
        // Broken is checked after every step, because Next stops as soon as a cell has no
        // candidate and would end the loop without a verdict. A trial that fills the board or
        // stalls without breaking proves nothing, and the next digit is tried.
        for (int i = 0; i < kMaxSteps && !broken && trial.Next(); ++i) broken = trial.Broken();
        if (!broken) continue;
        Deduction d = Step(Technique::Contradiction);
        d.digits = Bit(digit);
        d.cells = {cell};
        d.eliminations = {{cell, Bit(digit)}};
        return d;
      }
    }
  return std::nullopt;
}

// The combinations of each sum that still fit: the candidates of its cells,
// two of its cells in one line differ, and a digit whose every place left in a
// line lies in the sum's cells must be there. `lines` false: the digits no
// fitting combination puts in a cell go; true: a digit that every fitting
// combination puts in one line of the sum goes from the rest of that line.
std::optional<Deduction> Deducer::SumSteps(bool lines) {
  for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
    const SumGroup& group = groups_[gi];
    const GroupCells g = DistinctCells(group);
    const std::size_t n = g.cells.size();
    const auto open = std::count_if(g.cells.begin(), g.cells.end(),
                                    [&](int c) { return digits_[static_cast<std::size_t>(c)] == 0; });
    // A sum whose cells are all placed has nothing to remove. Sums with more open cells than
    // kMaxCombinationCells are not listed.
    if (open == 0 || open > kMaxCombinationCells) continue;
    // (line, digit) pairs the sum must hold.
    std::vector<std::pair<int, int>> required;
    // A pair counts as required when the digit is not placed in the line and every open cell of
    // the line that may still take it belongs to the sum. For example, if 3 can go in row 2 only
    // in two cells of this sum, every fitting combination must put 3 in one of them.
    for (int line = 0; line < kLineCount; ++line)
      for (int digit = 1; digit <= kBoardSize; ++digit) {
        bool any = false, inside = true;
        for (int cell : LineCells(line)) {
          const auto c = static_cast<std::size_t>(cell);
          if (digits_[c] == digit) {
            any = false;
            inside = false;
            break;
          }
          if (digits_[c] == 0 && (candidates_[c] & Bit(digit))) {
            any = true;
            inside = inside && std::find(g.cells.begin(), g.cells.end(), cell) != g.cells.end();
          }
        }
        if (any && inside) required.emplace_back(line, digit);
      }
    std::array<Mask, kCellCount> support{};
    // always starts full and is narrowed by each fitting combination, so afterwards a line's bits
    // are the digits that every combination puts in it.
    std::array<Mask, kLineCount> always;
    always.fill(kAllDigits);
    std::set<std::string> combinations;
    bool found = false;
    ForEachAssignment(g, group.sum, candidates_, [&](const std::array<int, kCellCount>& digits) {
      std::array<Mask, kLineCount> present{};
      for (std::size_t k = 0; k < n; ++k) {
        present[static_cast<std::size_t>(RowLine(g.cells[k]))] |= Bit(digits[k]);
        present[static_cast<std::size_t>(ColumnLine(g.cells[k]))] |= Bit(digits[k]);
      }
      for (const auto& [line, digit] : required)
        if (!(present[static_cast<std::size_t>(line)] & Bit(digit))) return true;
      found = true;
      std::string combination;
      for (std::size_t k = 0; k < n; ++k) {
        // support is indexed by position in g.cells, as the assignment is. The combination spells
        // out the multiset of digits, with a weight-2 cell writing its digit twice, and is sorted
        // so equal multisets collapse in the set; for example, 3, 1 and 2 give "123".
        support[k] |= Bit(digits[k]);
        combination.append(static_cast<std::size_t>(g.weight[k]), static_cast<char>('0' + digits[k]));
      }
      std::sort(combination.begin(), combination.end());
      combinations.insert(combination);
      for (int line = 0; line < kLineCount; ++line) always[static_cast<std::size_t>(line)] &= present[static_cast<std::size_t>(line)];
      return true;
    });
    if (!found) continue;  // the board cannot be right; other steps will not help either

    Deduction d = Step(lines ? Technique::SumInLine : Technique::SumCombinations);
    d.group = static_cast<int>(gi);
    d.sum = group;
    d.cells = g.cells;
    if (!lines) {
      for (std::size_t k = 0; k < n; ++k) {
        const Mask lost = static_cast<Mask>(candidates_[static_cast<std::size_t>(g.cells[k])] & ~support[k]);
        if (lost) d.eliminations.push_back({g.cells[k], lost});
      }
      // A sum that removes nothing is skipped so the next sum gets its turn.
      if (d.eliminations.empty()) continue;
      d.combinations.assign(combinations.begin(), combinations.end());
      return d;
    }
    for (int line = 0; line < kLineCount; ++line)
      for (int digit = 1; digit <= kBoardSize; ++digit) {
        // Only the first line and digit that remove something are reported, so each deduction
        // carries one line and one digit.
        if (!(always[static_cast<std::size_t>(line)] & Bit(digit))) continue;
        for (int cell : LineCells(line)) {
          const auto c = static_cast<std::size_t>(cell);
          if (digits_[c] == 0 && (candidates_[c] & Bit(digit)) &&
              std::find(g.cells.begin(), g.cells.end(), cell) == g.cells.end())
            d.eliminations.push_back({cell, Bit(digit)});
        }
        if (d.eliminations.empty()) continue;
        d.lines = {LineOf(line)};
        d.digits = Bit(digit);
        d.combinations.assign(combinations.begin(), combinations.end());
        return d;
      }
  }
  return std::nullopt;
}

// Naked and hidden pairs, then triples, in each line.
std::optional<Deduction> Deducer::Subsets() {
  for (int size = 2; size <= 3; ++size) {
    for (int line = 0; line < kLineCount; ++line) {
      std::vector<int> empty;
      Mask open = 0;
      for (int cell : LineCells(line))
        if (digits_[static_cast<std::size_t>(cell)] == 0) {
          empty.push_back(cell);
          open |= candidates_[static_cast<std::size_t>(cell)];
        }
      const int n = static_cast<int>(empty.size());
      // With no more empty cells than the subset size, there is no other cell to clear.
      if (n <= size) continue;
      // Every choice of `size` of the empty cells, as a bit set over `empty`.
      for (unsigned pick = 0; pick < (1u << n); ++pick) {
        if (std::popcount(pick) != size) continue;
        Mask together = 0;
        std::vector<int> chosen;
        for (int k = 0; k < n; ++k)
          if (pick & (1u << k)) {
            together |= candidates_[static_cast<std::size_t>(empty[static_cast<std::size_t>(k)])];
            chosen.push_back(empty[static_cast<std::size_t>(k)]);
          }
        // Naked subset: that many cells whose candidates together hold exactly that many digits
        // own those digits, so the other empty cells of the line lose them. For example, two cells
        // with {2,4} and {2,4}.
        if (std::popcount(static_cast<unsigned>(together)) != size) continue;
        Deduction d = Step(Technique::NakedSubset);
        for (int k = 0; k < n; ++k) {
          const int cell = empty[static_cast<std::size_t>(k)];
          const Mask lost = static_cast<Mask>(candidates_[static_cast<std::size_t>(cell)] & together);
          if (!(pick & (1u << k)) && lost) d.eliminations.push_back({cell, lost});
        }
        if (d.eliminations.empty()) continue;
        d.lines = {LineOf(line)};
        d.digits = together;
        d.cells = chosen;
        return d;
      }
      // Every choice of `size` open digits.
      for (unsigned pick = 1; pick <= kAllDigits; ++pick) {
        const Mask digits = static_cast<Mask>(pick);
        if (std::popcount(pick) != size || (digits & ~open)) continue;
        std::vector<int> chosen;
        for (int cell : empty)
          if (candidates_[static_cast<std::size_t>(cell)] & digits) chosen.push_back(cell);
        if (static_cast<int>(chosen.size()) != size) continue;
        Deduction d = Step(Technique::HiddenSubset);
        for (int cell : chosen) {
          const Mask lost = static_cast<Mask>(candidates_[static_cast<std::size_t>(cell)] & ~digits);
          if (lost) d.eliminations.push_back({cell, lost});
        }
        if (d.eliminations.empty()) continue;
        d.lines = {LineOf(line)};
        d.digits = digits;
        d.cells = chosen;
        return d;
      }
    }
  }
  return std::nullopt;
}

// A digit that fits in two rows only in the same two columns is in those
// columns only in these rows (and the same with rows and columns swapped).
std::optional<Deduction> Deducer::XWings() {
  for (int base = 0; base < kLineCount; base += kBoardSize)
    for (int digit = 1; digit <= kBoardSize; ++digit) {
      // Bit k of places[l] is set when the digit fits the k-th cell of line base + l.
      std::array<unsigned, kBoardSize> places{};  // positions k within each line
      for (int l = 0; l < kBoardSize; ++l)
        for (int k = 0; k < kBoardSize; ++k) {
          const auto c = static_cast<std::size_t>(LineCell(base + l, k));
          if (digits_[c] == 0 && (candidates_[c] & Bit(digit))) places[static_cast<std::size_t>(l)] |= 1u << k;
        }
      for (int a = 0; a < kBoardSize; ++a)
        for (int b = a + 1; b < kBoardSize; ++b) {
          const unsigned p = places[static_cast<std::size_t>(a)];
          if (std::popcount(p) != 2 || places[static_cast<std::size_t>(b)] != p) continue;
          Deduction d = Step(Technique::XWing);
          d.digits = Bit(digit);
          // Base 0 (rows) gives a crossing base of kBoardSize (columns), and the other way round.
          // Position k of a row is taken to lie in column line kBoardSize + k, and position k of a
          // column in row k.
          const int cross = kBoardSize - base;  // the crossing lines' base
          d.lines = {LineOf(base + a), LineOf(base + b)};
          for (int k = 0; k < kBoardSize; ++k) {
            if (!(p & (1u << k))) continue;
            // d.lines ends up holding the two base lines, then the two crossing lines; d.cells
            // holds the four corners.
            d.lines.push_back(LineOf(cross + k));
            d.cells.push_back(LineCell(base + a, k));
            d.cells.push_back(LineCell(base + b, k));
            for (int l = 0; l < kBoardSize; ++l)
              if (l != a && l != b && (places[static_cast<std::size_t>(l)] & (1u << k)))
                d.eliminations.push_back({LineCell(base + l, k), Bit(digit)});
          }
          // A pattern that removes nothing is passed over in favour of the next pair.
          if (!d.eliminations.empty()) return d;
        }
    }
  return std::nullopt;
}

// Stops when Next finds nothing or after kMaxSteps. finished tells whether every cell got a digit;
// digits keeps the partial board otherwise.
DeductionChain SolveByDeduction(const ShownPuzzle& puzzle, const Grid* entries) {
  DeductionChain chain;
  Deducer deducer(puzzle, entries);
  for (int i = 0; i < kMaxSteps; ++i) {
    std::optional<Deduction> d = deducer.Next();
    if (!d) break;
    chain.steps.push_back(std::move(*d));
  }
  chain.digits = deducer.Digits();
  chain.finished = deducer.Full();
  return chain;
}

// Returns the eliminations leading to the first placement, followed by that placement. It returns
// nothing if deduction stalls, the board is broken, or kMaxSteps pass first. The entries are
// treated as placed digits.
std::vector<Deduction> NextPlacement(const ShownPuzzle& puzzle, const Grid& entries) {
  std::vector<Deduction> steps;
  Deducer deducer(puzzle, &entries);
  for (int i = 0; i < kMaxSteps; ++i) {
    std::optional<Deduction> d = deducer.Next();
    if (!d) return {};
    steps.push_back(std::move(*d));
    if (steps.back().Places()) return steps;
  }
  return {};
}

std::optional<int> FirstWrongEntry(const ShownPuzzle& puzzle, const Grid& entries) {
  // When the entries still fit some solution, none of them is wrong.
  if (CountSolutions(puzzle, &entries) > 0) return std::nullopt;
  // An entry that is wrong on its own comes first, in board order; then the
  // first entry that makes the entries before it impossible.
  for (int i = 0; i < kCellCount; ++i) {
    if (entries[static_cast<std::size_t>(i)] == 0 || puzzle.givens[static_cast<std::size_t>(i)] != 0) continue;
    Grid one{};
    one[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i)];
    // Each entry is tested together with the givens and nothing else, so entries that clash only
    // with each other pass this loop.
    if (FindSolutions(puzzle, &one, 1).empty()) return i;
  }
  Grid so_far{};
  // Entries are added one by one in board order, and the first whose addition leaves no solution
  // is blamed.
  for (int i = 0; i < kCellCount; ++i) {
    if (entries[static_cast<std::size_t>(i)] == 0 || puzzle.givens[static_cast<std::size_t>(i)] != 0) continue;
    so_far[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i)];
    if (FindSolutions(puzzle, &so_far, 1).empty()) return i;
  }
  return std::nullopt;  // the givens and sums alone admit no square
}

Grade GradePuzzle(const ShownPuzzle& puzzle) {
  const DeductionChain chain = SolveByDeduction(puzzle);
  Grade grade;
  grade.finished = chain.finished;
  grade.steps = static_cast<int>(chain.steps.size());
  int tier = 1;
  // The tier only rises, so hardest is taken over the steps at the highest tier reached; among
  // those, std::max keeps the larger Technique value.
  for (const Deduction& d : chain.steps)
    if (Tier(d.technique) >= tier) {
      tier = Tier(d.technique);
      grade.hardest = std::max(grade.hardest, d.technique);
    }
  const int revealed = static_cast<int>(
      std::count_if(puzzle.givens.begin(), puzzle.givens.end(), [](std::uint8_t d) { return d != 0; }));
  // Few revealed cells make every technique longer to apply.
  if (!chain.finished || tier >= Tier(Technique::Contradiction))
    grade.level = 5;
  else
    grade.level = std::min(4, tier + (revealed <= 5 ? 1 : 0));
  return grade;
}

}  // namespace pexo::solver
