/*
 * Builds the sentences a screen reader speaks for the board, each from a template of the player's
 * language with its placeholders filled. SpeakBoard walks the game's cells and the rules' sum
 * groups. For each cell it decides whether the digit is empty, entered or revealed, and finds its
 * cage sum among the groups built with the current captions. For each group it speaks the shown
 * version that has the same label. Cell places come from SpokenPlace, and a group's members come
 * from SpokenCells.
 */
#include "engine/game/spoken_board.h"

#include <algorithm>
#include <vector>

#include "engine/base/global.h"
#include "engine/game/game.h"
#include "engine/language/language.h"
#include "engine/solver/hint_text.h"

namespace pexo {
namespace {

// The distinct cells of `group`, in the order its formula lists them.
std::vector<int> DistinctIndexes(const solver::SumGroup& group) {
  // Linear search keeps first-appearance order: a formula naming cells {3, 4, 3} gives {3, 4}.
  std::vector<int> cells;
  for (int cell : group.cells)
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
  return cells;
}

// "the whole row 2", "the whole column 4", or the cells one by one.
std::string SpokenCells(const solver::SumGroup& group, const TextLookup& texts) {
  const std::vector<int> cells = DistinctIndexes(group);
  // Only a group of exactly kBoardSize distinct cells can be a whole line; all must share the
  // first cell's row (index / kBoardSize) or column (index % kBoardSize), spoken 1-based.
  if (cells.size() == static_cast<std::size_t>(kBoardSize)) {
    const auto sameRow = [&](int cell) { return cell / kBoardSize == cells.front() / kBoardSize; };
    const auto sameColumn = [&](int cell) { return cell % kBoardSize == cells.front() % kBoardSize; };
    if (std::all_of(cells.begin(), cells.end(), sameRow))
      return FillPlaceholders(texts(text_id::access::WholeRow), {std::to_string(cells.front() / kBoardSize + 1)});
    if (std::all_of(cells.begin(), cells.end(), sameColumn))
      return FillPlaceholders(texts(text_id::access::WholeColumn), {std::to_string(cells.front() % kBoardSize + 1)});
  }
  // Any other group, including a full-size one that is not a single row or column, is spoken cell
  // by cell, joined with ", ".
  std::vector<std::string> places;
  for (int cell : cells) places.push_back(SpokenPlace(CodeOfIndex(cell), texts));
  return Join(places, ", ");
}

}  // namespace

std::string SpokenCell(int code, CellContent content, std::string_view digit, std::optional<int> cageSum,
                       const TextLookup& texts) {
  const std::string row = std::to_string(RowOf(code)), column = std::to_string(ColumnOf(code));
  std::string held;
  switch (content) {
    case CellContent::Empty: held = texts(text_id::access::Empty); break;
    case CellContent::Entered: held = std::string(digit); break;
    case CellContent::Revealed: held = FillPlaceholders(texts(text_id::access::Revealed), {digit}); break;
  }
  if (!cageSum) return FillPlaceholders(texts(text_id::access::Cell), {row, column, held});
  return FillPlaceholders(texts(text_id::access::CellInCage), {row, column, held, std::to_string(*cageSum)});
}

std::string SpokenPlace(int code, const TextLookup& texts) {
  return FillPlaceholders(texts(text_id::access::Place), {std::to_string(RowOf(code)), std::to_string(ColumnOf(code))});
}

std::string SpokenSum(const solver::SumGroup& group, const TextLookup& texts) {
  const std::string name = solver::SumName(group, texts), cells = SpokenCells(group, texts);
  // An empty caption means no sum has been dealt yet, so the sentence leaves the value out.
  if (group.caption.empty()) return FillPlaceholders(texts(text_id::access::SumNotDealt), {name, cells});
  return FillPlaceholders(texts(text_id::access::Sum), {name, std::to_string(group.sum), cells});
}

std::string SpokenMinutes(DateTime elapsed, const TextLookup& texts) {
  // Only the time-of-day part is counted, in whole minutes truncated: 754000 ms gives 12.
  return FillPlaceholders(texts(text_id::access::Minutes), {std::to_string(TimeOfDayMs(elapsed) / 60'000)});
}

std::string SpokenMarks(std::uint16_t marks, const TextLookup& texts) {
  const std::string digits = MarkedDigits(marks);
  // With no marked digits the result is an empty string rather than a sentence naming nothing.
  return digits.empty() ? std::string() : FillPlaceholders(texts(text_id::access::Marks), {digits});
}

SpokenBoard SpeakBoard(const Game& game, const TextLookup& texts) {
  SpokenBoard spoken;
  const PuzzleRules& rules = game.GameType().rules;
  const Board& board = game.GetBoard();
  const solver::ShownPuzzle shown = solver::ShownFrom(rules, game.Captions(), board.givens);
  for (int i = 0; i < kCellCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string& digit = game.Cells()[k].text;
    // A non-empty cell is spoken as revealed only once the puzzle is ready and the cell is a
    // given; before that every digit counts as entered.
    const CellContent content = digit.empty()                          ? CellContent::Empty
                                : game.PuzzleReady() && board.givens[k] ? CellContent::Revealed
                                                                        : CellContent::Entered;
    // The cage is looked up among the groups built from the current captions, so the sum spoken is
    // the one shown; a cell in no cage gets no sum.
    const solver::SumGroup* cage = solver::CageGroupOf(shown.groups, i);
    spoken.cells[k] = SpokenCell(CodeOfIndex(i), content, digit, cage ? std::optional(cage->sum) : std::nullopt, texts);
  }
  // Every group of the rules gets one entry keyed by its label. The group from `shown` with the
  // same label is preferred. When none matches, the bare rules group is passed on, and SpokenSum
  // speaks it without a value if its caption is empty.
  for (const solver::SumGroup& group : solver::SumGroupsOf(rules)) {
    const auto caption = std::find_if(shown.groups.begin(), shown.groups.end(),
                                      [&](const solver::SumGroup& s) { return s.label == group.label; });
    spoken.sums[group.label] = SpokenSum(caption != shown.groups.end() ? *caption : group, texts);
  }
  return spoken;
}

}  // namespace pexo
