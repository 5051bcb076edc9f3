// The steps a person takes to solve a puzzle, each with the cells it uses and
// its reason as data (what kind of step, which line or sum, which digits), so
// that a window can word it in any language; the chain of steps that solves a
// puzzle, its grade, and the first entry of a player that cannot be right.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/board/board.h"
#include "engine/solver/solver.h"

namespace pexo::solver {

// From the simplest on; the order is the order in which a step is looked for.
enum class Technique {
  LastDigitInLine,   // a row or column with one empty cell: its missing digit
  SumOneUnknown,     // a cage or diagonal with one unknown cell: the rest of its sum
  OnlyPlaceInLine,   // a digit with one place left in a row or column
  OnlyDigitForCell,  // a cell with one candidate left
  SumCombinations,   // the combinations of a sum that still fit rule out digits of its cells
  SumInLine,         // every fitting combination puts a digit in one row or column of the sum
  NakedSubset,       // two or three cells of a line hold two or three digits between them
  HiddenSubset,      // two or three digits of a line fit only in two or three cells
  XWing,             // a digit fits in two lines only in the same two crossing lines
  // Trying a digit in a cell and following the steps above from it ends in a
  // contradiction (a cell, or a digit of a line, without a place; a sum no
  // digits can make), so the digit is not there. The last resort before
  // guessing, and the hardest step the grade knows.
  Contradiction,
};
inline constexpr int kTechniqueCount = 10;

// A row (column = false) or a column, numbered 1..5.
struct Line {
  bool column = false;
  int number = 0;
  friend bool operator==(const Line&, const Line&) = default;
};

struct Elimination {
  int cell = 0;    // grid index
  Mask digits = 0; // the digits it loses
};

struct Deduction {
  Technique technique = Technique::LastDigitInLine;
  std::vector<Line> lines;  // the lines it reasons about (XWing: the two lines, then the two crossing ones)
  int group = -1;           // the sum it uses: index into ShownPuzzle::groups, then LineSums(groups)
  SumGroup sum;             // that sum, when `group` is set
  int cell = -1;            // a placement: the cell (grid index) ...
  int digit = 0;            // ... and its digit
  Mask digits = 0;          // the digits of the reason (the subset, the digit of a line or X-wing)
  std::vector<int> cells;   // the cells it looks at (grid indexes)
  std::vector<Elimination> eliminations;  // what it rules out
  std::vector<std::string> combinations;  // SumCombinations, SumInLine: the digit combinations left ("15", "114")
  std::vector<int> known;                 // SumOneUnknown: the digits of its other cells, as often as the sum counts them

  bool Places() const { return cell >= 0; }
};

// Every step taken from the givens (and entries) on, until the board is full
// or no step is found.
struct DeductionChain {
  std::vector<Deduction> steps;
  Grid digits{};  // the board at the end: givens, entries and the placed digits
  bool finished = false;
};

// The state a person keeps: the digits on the board and the candidates left.
class Deducer {
 public:
  // `entries` are taken as they stand: check them with FirstWrongEntry first.
  explicit Deducer(const ShownPuzzle& puzzle, const Grid* entries = nullptr);
  // The next step, applied; nullopt when the board is full or nothing follows.
  std::optional<Deduction> Next();
  bool Full() const;
  const Grid& Digits() const { return digits_; }
  Mask CandidatesOf(int cell) const { return candidates_[static_cast<std::size_t>(cell)]; }

 private:
  void Place(int cell, int digit);
  void ApplyRowColumnRule();
  std::optional<Deduction> FindPlacement();
  std::optional<Deduction> FindElimination();
  std::optional<Deduction> SumSteps(bool lines);
  std::optional<Deduction> Subsets();
  std::optional<Deduction> XWings();
  std::optional<Deduction> Contradictions();
  // The board cannot be completed: a cell or a digit of a line has no place
  // left, a line repeats a digit, or a sum has no combination left.
  bool Broken() const;
  void Apply(const Deduction& d);

  std::vector<SumGroup> groups_;  // the shown sums, then those worked out from lines
  bool tryDigits_ = true;         // Contradiction may be used (not inside one)
  Grid digits_{};
  std::array<Mask, kCellCount> candidates_{};
};

DeductionChain SolveByDeduction(const ShownPuzzle& puzzle, const Grid* entries = nullptr);

// Steps up to and including the next placement (the eliminations it needs come
// first); empty when the board is full or no step is found.
std::vector<Deduction> NextPlacement(const ShownPuzzle& puzzle, const Grid& entries);

// The first entry (grid index, in board order) that no fitting square holds
// together with the entries before it; nullopt when every entry can be right.
std::optional<int> FirstWrongEntry(const ShownPuzzle& puzzle, const Grid& entries);

// How hard a puzzle is for a person, 1 (easy) .. 5: from the hardest technique
// its chain needs, one level up when 5 or fewer cells are revealed: 1 the
// simplest placements, 2 candidates and sum combinations, 3 sums in lines and
// subsets, 4 X-wings; 5 trying digits (Contradiction), or the steps here do
// not finish it (`finished` false).
struct Grade {
  int level = 0;
  Technique hardest = Technique::LastDigitInLine;
  bool finished = false;
  int steps = 0;
};
Grade GradePuzzle(const ShownPuzzle& puzzle);

}  // namespace pexo::solver
