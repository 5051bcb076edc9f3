#include "core/dealing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/aids.h"
#include "core/latin_square.h"
#include "core/reveal.h"
#include "data/square_register.h"

namespace pexo {
namespace {

constexpr std::array<int, kBoardSize> kMainDiagonal{11, 22, 33, 44, 55};
constexpr std::array<int, kBoardSize> kAntiDiagonal{15, 24, 33, 42, 51};

// Drawing at random until a square is new takes Size() / new squares tries on
// average; below one new square in this many, listing the new squares is cheaper.
constexpr std::size_t kDrawRatio = 64;
// A bound on the draws, so that dealing ends even when luck is bad; the list
// of new squares takes over then.
constexpr int kMaxDraws = 1000;

}  // namespace

SumsAndAids ComputeSumsAndAids(const PuzzleRules& rules, const Grid& solution) {
  SumsAndAids result;
  std::set<std::pair<int, int>> listed;  // (sum, cells) whose lines are in
  // A cell of the board holds 1..5 whatever MaxDigit a definition file
  // claims. Larger digits would only add combinations no group can hold, and
  // with a long formula hundreds of millions of them.
  const int maxDigit = std::min(rules.maxDigit, kBoardSize);
  auto add_lines = [&](int sum, int cells) {
    if (!listed.emplace(sum, cells).second) return;
    for (const auto& digits : Combinations(sum, cells, maxDigit)) result.aidList.push_back(AidLine(sum, digits));
  };
  auto digit_sum = [&](const auto& codes) {
    int sum = 0;
    for (int code : codes) sum += solution[static_cast<std::size_t>(CellIndex(code))];
    return sum;
  };

  for (const auto& label : rules.sideLabels) {
    if (!label.visible || label.formula.size() <= 2) continue;
    const auto cells = ParseFormula(label.formula);
    if (!cells) continue;  // malformed: see TakesPart
    const int sum = digit_sum(*cells);
    result.captions.push_back({label.name, Pad(std::to_string(sum), 2)});
    add_lines(sum, static_cast<int>(cells->size()));
  }
  // The diagonal captions are not padded ("9"); their aid lines are.
  if (rules.diagonal1Visible) {
    const int sum = digit_sum(kMainDiagonal);
    result.captions.push_back({"Label8", std::to_string(sum)});
    add_lines(sum, kBoardSize);
  }
  if (rules.diagonal2Visible) {
    const int sum = digit_sum(kAntiDiagonal);
    result.captions.push_back({"Label9", std::to_string(sum)});
    add_lines(sum, kBoardSize);
  }

  std::sort(result.aidList.begin(), result.aidList.end());
  result.aidList.erase(std::unique(result.aidList.begin(), result.aidList.end()), result.aidList.end());
  return result;
}

std::optional<Grid> DrawNewSquare(const SquareRegister& squares, Random& random) {
  const LatinSquares& all = LatinSquares::All();
  const std::size_t registered = std::min(squares.LatinSquareCount(), all.Size());
  const std::size_t fresh = all.Size() - registered;
  if (fresh == 0) return std::nullopt;

  if (fresh * kDrawRatio >= all.Size()) {
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
      const Grid square = all.Draw(random);
      if (!squares.Contains(square)) return square;
    }
  }
  // Nearly every square is registered: pick among the few that are not.
  std::vector<std::uint32_t> candidates;
  candidates.reserve(fresh);
  for (std::size_t i = 0; i < all.Size(); ++i)
    if (!squares.Contains(all.Square(i))) candidates.push_back(static_cast<std::uint32_t>(i));
  if (candidates.empty()) return std::nullopt;
  return all.Square(candidates[random.Below(static_cast<std::uint32_t>(candidates.size()))]);
}

DealtPuzzle DealPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, const SquareRegister& squares,
                       Random& random) {
  DealtPuzzle puzzle;
  std::optional<Grid> fresh;
  if (uniqueSquares) fresh = DrawNewSquare(squares, random);
  // A full register: every Latin square has been dealt under "always a new
  // square", so a repeat cannot be avoided. Rather than search forever, the
  // deal then takes any square and leaves the register alone (adding the
  // square again would only pile up repeats).
  puzzle.board.solution = fresh ? *fresh : GenerateSquare(random);
  puzzle.freshSquare = fresh.has_value();
  RevealCells(puzzle.board, rules, revealCount, random);
  puzzle.sums = ComputeSumsAndAids(rules, puzzle.board.solution);
  return puzzle;
}

void RegisterDeal(const DealtPuzzle& puzzle, SquareRegister& squares) {
  if (puzzle.freshSquare) squares.Add(puzzle.board.solution);
}

DealtPuzzle MakePuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, SquareRegister& squares,
                       Random& random) {
  DealtPuzzle puzzle = DealPuzzle(rules, revealCount, uniqueSquares, squares, random);
  RegisterDeal(puzzle, squares);
  return puzzle;
}

}  // namespace pexo
