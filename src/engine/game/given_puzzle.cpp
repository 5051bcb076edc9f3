/*
 * Turns puzzle codes and calendar dates into puzzles given whole. A code is decoded, matched by
 * its game-type tag to the first listed game type, and rebuilt with that type's rules, the code's
 * square and its revealed cells. A date is checked, turned into a day number and a weekday, and a
 * SplitMix64 generator seeded from that number picks the day's definition file and level from the
 * weekly table and then draws the dealing seed. The caller finds the listed type with
 * FindDailyGameType, then deals it with DealDailyPuzzle.
 */
#include "engine/game/given_puzzle.h"

#include <array>

#include "engine/base/global.h"
#include "engine/formats/square_register.h"
#include "engine/game/new_puzzle.h"

namespace pexo {
namespace {

// The weekly table, Monday first. Levels count from 0 (Lahka1) to 4
// (Ultratazka1); every entry's game type offers its level.
constexpr DailyChoice kMonday[] = {{"zaciatocnik.df5", 0}, {"riadky.df5", 0}, {"stlpce.df5", 0}};
// Each weekday's list must stay non-empty: DailyPuzzleFor takes a draw modulo its size.
constexpr DailyChoice kTuesday[] = {
    {"riadky_a_stlpce.df5", 1}, {"male_klietky.df5", 1}, {"trojice.df5", 1}, {"velke_klietky.df5", 1}};
constexpr DailyChoice kWednesday[] = {
    {"pevny_vzor.df5", 1}, {"riadky.df5", 2}, {"stlpce.df5", 2}, {"uhlopriecky.df5", 1}};
constexpr DailyChoice kThursday[] = {
    {"kriz.df5", 1}, {"velke_klietky.df5", 2}, {"trojice.df5", 2}, {"male_klietky.df5", 2}};
constexpr DailyChoice kFriday[] = {
    {"riadky_a_stlpce.df5", 3}, {"male_klietky.df5", 3}, {"velke_klietky.df5", 3}, {"uhlopriecky.df5", 2}};
constexpr DailyChoice kSaturday[] = {
    {"uhlopriecky.df5", 3}, {"veterny_mlyn.df5", 3}, {"trojice.df5", 3}, {"majster.df5", 3}};
constexpr DailyChoice kSunday[] = {
    {"majster.df5", 4}, {"veterny_mlyn.df5", 4}, {"uhlopriecky.df5", 4}, {"trojice.df5", 4}};
constexpr std::array<std::span<const DailyChoice>, 7> kWeek = {kMonday,   kTuesday, kWednesday, kThursday,
                                                              kFriday,   kSaturday, kSunday};

// The number of the day from 1970-01-01 in the Gregorian calendar (negative
// before it), after H. Hinnant's days_from_civil.
std::int64_t DayNumber(int year, int month, int day) {
  // Counts the year from March, so a leap day falls at the end of the counted year. Worked
  // example, 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Rounds the era down for negative years, where plain division would round toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12 for the table index; DailyPuzzleFor checks the month before calling this.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// SplitMix64 (Steele, Lea and Flood): the generator of the day's choices,
// fixed here so that every copy draws the same.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// Mixed into the day's number, so that the days do not start the generator
// where another one of the program's would: "PEXO-OXE" in ASCII.
constexpr std::uint64_t kDailySalt = 0x5045584F2D4F5845u;

}  // namespace

// ---------------------------------------------------------------- codes

std::string PuzzleCodeOf(std::int64_t gameTypeId, int level, const Board& board) {
  return EncodePuzzleCode(gameTypeId, level, board.solution, RevealedMask(board.givens));
}

std::optional<std::size_t> FindGameTypeOfCode(const PuzzleCode& code, const std::vector<GameTypeItem>& listed) {
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (GameTypeTag(listed[i].definition.gameTypeId) == code.gameTypeTag) return i;
  return std::nullopt;
}

GivenPuzzle GivenPuzzleOf(const PuzzleCode& code, const GameDefinition& definition) {
  GivenPuzzle given;
  given.gameTypeId = definition.gameTypeId;
  given.level = code.level;
  // The rules come from the listed definition, so the rebuilt sums follow that type even though
  // the code carries only its tag.
  given.puzzle = PuzzleOf(ToPuzzleRules(definition), code.square, GivensOf(code.square, code.revealed));
  return given;
}

CodedPuzzle PuzzleOfCode(const PuzzleCode& code, const std::vector<GameTypeItem>& listed) {
  CodedPuzzle coded;
  const std::optional<std::size_t> found = FindGameTypeOfCode(code, listed);
  if (!found) {
    coded.outcome = CodedPuzzle::Outcome::GameTypeMissing;
    coded.missingGameType = code.gameTypeTag;
    return coded;
  }
  coded.outcome = CodedPuzzle::Outcome::Found;
  coded.gameType = *found;
  coded.puzzle = GivenPuzzleOf(code, listed[*found].definition);
  return coded;
}

CodedPuzzle PuzzleOfCode(std::string_view text, const std::vector<GameTypeItem>& listed) {
  const PuzzleCodeRead read = DecodePuzzleCode(text);
  // A code that does not decode keeps the reason and position from the decoder and never looks at
  // the list.
  if (!read) {
    CodedPuzzle coded;
    coded.outcome = CodedPuzzle::Outcome::NotACode;
    coded.failure = read.failure;
    coded.position = read.position;
    return coded;
  }
  return PuzzleOfCode(*read.code, listed);
}

// ---------------------------------------------------------------- the puzzle of the day

std::span<const DailyChoice> DailyChoices(int weekday) {
  // Any weekday outside 0..6 gets an empty list rather than an out-of-range index.
  if (weekday < 0 || weekday >= static_cast<int>(kWeek.size())) return {};
  return kWeek[static_cast<std::size_t>(weekday)];
}

std::optional<DailyPuzzle> DailyPuzzleFor(int year, int month, int day) {
  // The month is checked before DaysInMonth is called, so its table is never read out of range;
  // dates outside years 1..9999 give no puzzle.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  const std::int64_t number = DayNumber(year, month, day);
  DailyPuzzle daily;
  daily.year = year;
  daily.month = month;
  daily.day = day;
  // 1970-01-01 was a Thursday, weekday 3.
  daily.weekday = static_cast<int>(((number + 3) % 7 + 7) % 7);
  SplitMix64 generator(static_cast<std::uint64_t>(number) ^ kDailySalt);
  const std::span<const DailyChoice> choices = DailyChoices(daily.weekday);
  // The first draw picks the choice, so the same date always picks the same entry.
  const DailyChoice& choice = choices[static_cast<std::size_t>(generator.Next() % choices.size())];
  daily.definitionFile = choice.definitionFile;
  daily.level = choice.level;
  // The second draw's high 32 bits become the dealing seed, independent of which entry was picked.
  daily.seed = static_cast<std::uint32_t>(generator.Next() >> 32);
  return daily;
}

std::optional<DailyPuzzle> DailyPuzzleFor(DateTime date) {
  const DateTimeParts parts = DecodeDateTime(date);
  return DailyPuzzleFor(parts.year, parts.month, parts.day);
}

DailyDeal DealDailyPuzzle(const DailyPuzzle& daily, const GameDefinition& definition) {
  const PuzzleRules rules = ToPuzzleRules(definition);
  const DifficultyTags tags = ParseDifficulties(definition.difficulties);
  // A level outside 0..4 falls back to level 0 instead of indexing past the tags.
  const int level = daily.level >= 0 && daily.level < kDifficultyLevels ? daily.level : 0;
  Random random(daily.seed);
  // No register: every copy deals the same, whatever it dealt before.
  SquareRegister none;
  SingleSolutionDeal deal =
      MakeSingleSolutionPuzzle(rules, tags[static_cast<std::size_t>(level)], false, none, random, kDailyAttempts);
  DailyDeal result;
  result.puzzle.gameTypeId = definition.gameTypeId;
  result.puzzle.level = level;
  result.puzzle.puzzle = std::move(deal.puzzle);
  result.puzzle.daily = true;
  result.attempts = deal.attempts;
  result.single = deal.single;
  return result;
}

std::optional<std::size_t> FindDailyGameType(const DailyPuzzle& daily, const std::vector<GameTypeItem>& listed) {
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (SameTextIgnoringCase(listed[i].path.filename().string(), daily.definitionFile)) return i;
  return std::nullopt;
}

}  // namespace pexo
