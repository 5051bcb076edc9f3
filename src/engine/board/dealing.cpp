#include "engine/board/dealing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/board/aids.h"
#include "engine/board/latin_square.h"
#include "engine/board/reveal.h"

namespace pexo {
namespace {

// Drawing at random until a square is new takes Size() / new squares tries on
// average; below one new square in this many, listing the new squares is cheaper.
constexpr std::size_t kDrawRatio = 64;
// A bound on the draws, so that dealing ends even when luck is bad; the list
// of new squares takes over then.
constexpr int kMaxDraws = 1000;

}  // namespace

std::optional<Grid> DrawNewSquare(const DealtBefore& dealt, Random& random) {
  const LatinSquares& all = LatinSquares::All();
  const std::size_t registered = std::min(dealt.latinSquareCount, all.Size());
  const std::size_t fresh = all.Size() - registered;
  if (fresh == 0) return std::nullopt;

  if (fresh * kDrawRatio >= all.Size()) {
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
      const Grid square = all.Draw(random);
      if (!dealt.contains(square)) return square;
    }
  }
  // Nearly every square is registered: pick among the few that are not.
  std::vector<std::uint32_t> candidates;
  candidates.reserve(fresh);
  for (std::size_t i = 0; i < all.Size(); ++i)
    if (!dealt.contains(all.Square(i))) candidates.push_back(static_cast<std::uint32_t>(i));
  if (candidates.empty()) return std::nullopt;
  return all.Square(candidates[random.Below(static_cast<std::uint32_t>(candidates.size()))]);
}

DealtPuzzle PuzzleOf(const PuzzleRules& rules, const Grid& square, const Grid& givens) {
  DealtPuzzle puzzle;
  puzzle.board.solution = square;
  puzzle.board.givens = givens;
  puzzle.sums = ComputeSumsAndAids(rules, square);
  return puzzle;
}

DealtPuzzle DealPuzzle(const PuzzleRules& rules, int revealCount, bool uniqueSquares, const DealtBefore& dealt,
                       Random& random) {
  std::optional<Grid> fresh;
  if (uniqueSquares) fresh = DrawNewSquare(dealt, random);
  // A full register: every Latin square has been dealt under "always a new
  // square", so a repeat cannot be avoided. Rather than search forever, the
  // deal then takes any square and leaves the register alone (adding the
  // square again would only pile up repeats).
  Board board;
  board.solution = fresh ? *fresh : GenerateSquare(random);
  RevealCells(board, rules, revealCount, random);
  DealtPuzzle puzzle = PuzzleOf(rules, board.solution, board.givens);
  puzzle.freshSquare = fresh.has_value();
  return puzzle;
}

}  // namespace pexo
