// Puzzles given whole instead of dealt at random: the puzzle of a puzzle code
// (engine/board/puzzle_code.h) and the puzzle of the day. Both are built here
// for a game type the game-type menu lists, and dealt by
// Game::NewGame(const GivenPuzzle&, ...) the way New game deals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/board/dealing.h"
#include "engine/board/puzzle_code.h"
#include "engine/gametypes/definition_scan.h"

namespace pexo {

// A puzzle to deal with its game type and level.
struct GivenPuzzle {
  std::int64_t gameTypeId = 0;  // the game type it is for
  int level = 0;                // 0..4, as Game::ChooseDifficulty takes it
  DealtPuzzle puzzle;           // the square, the revealed cells, the sums and aids; never taken as fresh
  bool daily = false;           // the puzzle of the day
};

// ---------------------------------------------------------------- codes

// The code of a puzzle on the board: its game type, level, square and revealed
// cells; empty when the board holds no puzzle a code can hold.
std::string PuzzleCodeOf(std::int64_t gameTypeId, int level, const Board& board);

// The first of `listed` (the game-type menu's items, in its order) whose id
// has the low 32 bits the code names; nullopt when none has.
std::optional<std::size_t> FindGameTypeOfCode(const PuzzleCode& code, const std::vector<GameTypeItem>& listed);

// The puzzle of `code` in the game type of `definition`: its square with
// exactly the code's revealed cells, and the sums and aids of the type.
GivenPuzzle GivenPuzzleOf(const PuzzleCode& code, const GameDefinition& definition);

// What a code comes to among the listed game types.
struct CodedPuzzle {
  enum class Outcome {
    Found,            // `gameType` and `puzzle` hold it
    NotACode,         // the text was refused: `failure` (and `position`) say why
    GameTypeMissing,  // no listed game type is the one of `missingGameType`
  };
  Outcome outcome = Outcome::NotACode;
  PuzzleCodeFailure failure = PuzzleCodeFailure::Empty;
  std::size_t position = 0;  // BadCharacter: the byte offset of the character
  // The id the code names (its low 32 bits, which are the whole id of any id
  // from -2^31 to 2^31 - 1).
  std::int32_t missingGameType = 0;
  std::size_t gameType = 0;  // Found: the index in `listed`
  GivenPuzzle puzzle;        // Found
};
CodedPuzzle PuzzleOfCode(const PuzzleCode& code, const std::vector<GameTypeItem>& listed);
// The same for a code as the player typed it (DecodePuzzleCode).
CodedPuzzle PuzzleOfCode(std::string_view text, const std::vector<GameTypeItem>& listed);

// ---------------------------------------------------------------- the puzzle of the day

// One entry of the weekly table: a shipped game type by its file name, and a
// level 0..4 that it offers.
struct DailyChoice {
  std::string_view definitionFile;
  int level = 0;
};

// The weekly table: the choices of a weekday, 0 = Monday .. 6 = Sunday, from
// easy on Monday to hard on Sunday; empty for another number.
std::span<const DailyChoice> DailyChoices(int weekday);

// The puzzle of a day, as the date alone decides it.
struct DailyPuzzle {
  int year = 0, month = 0, day = 0;
  int weekday = 0;                  // 0 = Monday .. 6 = Sunday
  std::string_view definitionFile;  // the game type's file name, "riadky.df5"
  int level = 0;                    // 0..4
  std::uint32_t seed = 0;           // the seed of the Random the day's deal draws from
};

// The puzzle of the day of a date of the Gregorian calendar: SplitMix64 over
// the day's number chooses among the weekday's entries of the table and gives
// the seed. nullopt for a date that does not exist or a year outside 1..9999.
std::optional<DailyPuzzle> DailyPuzzleFor(int year, int month, int day);
// The same for the date part of a date-time value (engine/base/datetime.h).
std::optional<DailyPuzzle> DailyPuzzleFor(DateTime date);

// Deals of the day's puzzle looked at, at most; the shipped game types leave
// one square in more than four deals of five.
inline constexpr int kDailyAttempts = 4096;

struct DailyDeal {
  GivenPuzzle puzzle;   // daily
  int attempts = 0;     // deals looked at
  bool single = false;  // false: no deal within kDailyAttempts had one solution (never for the shipped types)
};

// Deals the day's puzzle in the game type of `definition` at the day's level:
// a Random seeded with `daily.seed` and no register of dealt squares, dealing
// again until the revealed cells and sums leave exactly one square, as
// MakeSingleSolutionPuzzle deals. The same on every copy for the same
// definition.
DailyDeal DealDailyPuzzle(const DailyPuzzle& daily, const GameDefinition& definition);

// The day's game type among `listed`: the first whose file is named
// `daily.definitionFile`, letter case aside; nullopt when none is.
std::optional<std::size_t> FindDailyGameType(const DailyPuzzle& daily, const std::vector<GameTypeItem>& listed);

}  // namespace pexo
