// What a screen reader says about the board, in the player's language: each
// cell (its row, column, content and the sum of its cage) and each sum beside
// the board (where it stands, its value and the cells it adds up).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/datetime.h"
#include "engine/board/board.h"
#include "engine/language/text_ids.h"
#include "engine/solver/solver.h"

namespace pexo {

class Game;

// What a cell holds, as it is said.
enum class CellContent { Empty, Entered, Revealed };

// "Row 1, column 2: 4, cage sum 15": the cell `code`, the digit it shows
// (`digit`, ignored when empty) and the sum of its cage when one is shown.
std::string SpokenCell(int code, CellContent content, std::string_view digit, std::optional<int> cageSum,
                       const TextLookup& texts);

// "row 2 column 3": a cell inside a longer text.
std::string SpokenPlace(int code, const TextLookup& texts);

// "Cage left of row 1: sum 15, adds up the whole row 1": a group with its
// caption; one without a caption yet (before a deal) says where it is and
// what it adds up.
std::string SpokenSum(const solver::SumGroup& group, const TextLookup& texts);

// The game's clock in whole minutes, "12 min": what a screen reader hears
// once a minute while the clock runs.
std::string SpokenMinutes(DateTime elapsed, const TextLookup& texts);

// "Pencil marks: 1 3"; empty when the cell has none.
std::string SpokenMarks(std::uint16_t marks, const TextLookup& texts);

// The whole board as the game shows it now.
struct SpokenBoard {
  std::array<std::string, kCellCount> cells;  // by grid index
  // By label name: every sum the game type shows beside the board.
  std::map<std::string, std::string> sums;
};
SpokenBoard SpeakBoard(const Game& game, const TextLookup& texts);

}  // namespace pexo
