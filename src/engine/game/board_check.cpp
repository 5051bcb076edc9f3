/*
 * Turns a Board into BoardFinding records and marks conflicting cells. FindRepeats looks for
 * repeated digits in rows and columns, and also tells whether every cell holds a digit.
 * FindLineSumMisses compares each row and column with kLineSum. FindShownSumMisses checks the sum
 * groups built by solver::ShownFrom against the player's digits. FindDiagonalMisses checks the
 * diagonal captions against the solution. ConflictCells reuses the repeat and shown-sum findings
 * to flag cells, and DescribeFinding words any finding through the text lookup.
 */
#include "engine/game/board_check.h"

#include <array>
#include <string_view>

#include "engine/base/global.h"
#include "engine/language/language.h"
#include "engine/solver/hint_text.h"

namespace pexo {
namespace {

std::size_t At(int row, int column) { return static_cast<std::size_t>(CellIndex(row, column)); }

// A cell's digit is taken as its entry plus its given, so revealed and typed digits count alike in
// every sum and comparison.
int Digit(const Board& board, std::size_t at) { return board.entries[at] + board.givens[at]; }

// A label with no caption yields an empty string, which IntOr below turns into 0.
std::string Caption(const std::map<std::string, std::string>& captions, std::string_view label) {
  const auto it = captions.find(std::string(label));
  return it == captions.end() ? std::string() : it->second;
}

}  // namespace

// Rows are scanned first, then columns. Each line is scanned once per digit d, so the empty-cell
// test below runs kBoardSize times per cell but can only clear `full`.
RepeatFindings FindRepeats(const Board& board) {
  const Grid& e = board.entries;
  const Grid& g = board.givens;
  RepeatFindings found;
  for (const bool rows : {true, false})
    for (int line = 1; line <= kBoardSize; ++line)
      for (int d = 1; d <= kBoardSize; ++d) {
        int k = 0;
        for (int i = 1; i <= kBoardSize; ++i) {
          const std::size_t at = rows ? At(line, i) : At(i, line);
          if (e[at] == 0 && g[at] == 0) found.full = false;
          // A cell matches d when either its entry or its given equals d.
          if (e[at] != d && g[at] != d) continue;
          // k counts the cells holding d so far in this line, so a finding appears from the second
          // one on. Digit 5 three times in row 4 gives two findings, with counts 2 and 3.
          if (++k >= 2)
            found.findings.push_back(
                {.kind = rows ? BoardFinding::Kind::RowRepeat : BoardFinding::Kind::ColumnRepeat,
                 .line = line, .digit = d, .count = k});
        }
      }
  return found;
}

std::vector<BoardFinding> FindShownSumMisses(const PuzzleRules& rules,
                                             const std::map<std::string, std::string>& captions, const Board& board) {
  std::vector<BoardFinding> found;
  // The loop takes each group by non-const reference so it can be moved into its finding.
  for (solver::SumGroup& group : solver::ShownFrom(rules, captions, board.givens).groups) {
    int s = 0;
    bool filled = true;
    for (int cell : group.cells) {
      const auto k = static_cast<std::size_t>(cell);
      filled = filled && (board.entries[k] != 0 || board.givens[k] != 0);
      s += Digit(board, k);
    }
    // A group with any empty cell, or whose digits reach its sum exactly, gives no finding.
    if (!filled || s == group.sum) continue;
    // The sum is read before `group` is moved into the finding.
    const int expected = group.sum;
    found.push_back({.kind = BoardFinding::Kind::ShownSum, .count = s, .expected = expected, .group = std::move(group)});
  }
  return found;
}

// Partly filled lines are included too, and an empty cell counts as 0. `count` is the actual sum
// and `expected` is kLineSum.
std::vector<BoardFinding> FindLineSumMisses(const Board& board) {
  std::vector<BoardFinding> found;
  for (const bool rows : {true, false})
    for (int line = 1; line <= kBoardSize; ++line) {
      int s = 0;
      for (int k = 1; k <= kBoardSize; ++k) s += Digit(board, rows ? At(line, k) : At(k, line));
      if (s != kLineSum)
        found.push_back({.kind = rows ? BoardFinding::Kind::RowSum : BoardFinding::Kind::ColumnSum,
                         .line = line, .count = s, .expected = kLineSum});
    }
  return found;
}

// Only visible diagonals are checked. The sum comes from the solution's cells, not the player's
// digits. A missing or non-numeric caption reads as 0, so it misses unless the solution's diagonal
// sums to 0.
std::vector<BoardFinding> FindDiagonalMisses(const PuzzleRules& rules,
                                             const std::map<std::string, std::string>& captions, const Board& board) {
  std::vector<BoardFinding> found;
  auto compare = [&](bool visible, std::string_view label, const std::array<int, kBoardSize>& cells,
                     BoardFinding::Kind kind) {
    if (!visible) return;
    int sum = 0;
    for (int code : cells) sum += board.solution[static_cast<std::size_t>(CellIndex(code))];
    const int shown = static_cast<int>(IntOr(Caption(captions, label), 0));
    // `count` holds the caption and `expected` the solution's sum; DescribeFinding uses neither
    // for diagonals.
    if (shown != sum) found.push_back({.kind = kind, .count = shown, .expected = sum});
  };
  compare(rules.diagonal1Visible, kDiagonal1Label, kMainDiagonal, BoardFinding::Kind::Diagonal1Sum);
  compare(rules.diagonal2Visible, kDiagonal2Label, kAntiDiagonal, BoardFinding::Kind::Diagonal2Sum);
  return found;
}

std::array<bool, kCellCount> ConflictCells(const PuzzleRules& rules,
                                           const std::map<std::string, std::string>& captions, const Board& board) {
  // Index by cell index; cells start unmarked.
  std::array<bool, kCellCount> in{};
  for (const BoardFinding& f : FindRepeats(board).findings)
    for (int i = 1; i <= kBoardSize; ++i) {
      // A finding that is not a row repeat is a column repeat, the only other kind FindRepeats
      // gives. Every cell holding the digit is marked, including the first one, which has no
      // finding of its own.
      const std::size_t at = f.kind == BoardFinding::Kind::RowRepeat ? At(f.line, i) : At(i, f.line);
      if (Digit(board, at) == f.digit) in[at] = true;
    }
  for (const BoardFinding& f : FindShownSumMisses(rules, captions, board))
    for (int cell : f.group.cells) in[static_cast<std::size_t>(cell)] = true;
  return in;
}

std::string DescribeFinding(const BoardFinding& f, const TextLookup& texts) {
  // Fills the text's three placeholders with the given numbers in order.
  auto numbers = [&](int id, long long a, long long b, long long c) {
    return FillPlaceholders(texts(id), {std::to_string(a), std::to_string(b), std::to_string(c)});
  };
  switch (f.kind) {
    case BoardFinding::Kind::RowRepeat: return numbers(text_id::RowRepeat, f.line, f.count, f.digit);
    case BoardFinding::Kind::ColumnRepeat: return numbers(text_id::ColumnRepeat, f.line, f.count, f.digit);
    case BoardFinding::Kind::RowSum: return numbers(text_id::RowSum, f.line, f.count, f.expected);
    case BoardFinding::Kind::ColumnSum: return numbers(text_id::ColumnSum, f.line, f.count, f.expected);
    case BoardFinding::Kind::Diagonal1Sum: return texts(text_id::Diagonal1Sum);
    case BoardFinding::Kind::Diagonal2Sum: return texts(text_id::Diagonal2Sum);
    // Shown sums leave the switch for the return below, which fills the group's name, its caption
    // and the player's total.
    case BoardFinding::Kind::ShownSum: break;
  }
  return FillPlaceholders(texts(text_id::SumMismatch),
                          {solver::SumName(f.group, texts), f.group.caption, std::to_string(f.count)});
}

}  // namespace pexo
