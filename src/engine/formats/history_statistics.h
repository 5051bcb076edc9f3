// Figures over the history of solved puzzles, for the statistics window: per
// game type and level the wins, their times, errors and the help taken; the
// times of one type and level over the dates of the wins with their running
// median; and the wins of each ISO week.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/formats/history.h"

namespace pexo {

// A level of the figures: 1..5 as the records name them, kLevelNotKnown for
// the records of older copies, which do not know theirs, and kAllLevels for
// every level together.
inline constexpr int kLevelNotKnown = 0;
inline constexpr int kAllLevels = -1;

// The figures of a set of wins. Times are solving times in milliseconds (the
// time of day of each record's duration). With no wins every figure is 0.
struct WinFigures {
  std::size_t wins = 0;
  std::int64_t bestMs = 0;
  // The middle time; of an even number of wins the mean of the two middle ones.
  double medianMs = 0;
  double meanMs = 0;
  std::uint64_t errors = 0;
  double errorsPerWin = 0;
  // Wins with at least one hint taken, and with the solution shown, and
  // their shares of the wins (0..1).
  std::size_t withHints = 0;
  std::size_t withSolution = 0;
  double hintShare = 0;
  double solutionShare = 0;
  // Wins of the puzzle of the day.
  std::size_t dailyPuzzles = 0;
};

// One game type: the wins recorded under its id and its name (names compared
// as SameGameName does).
struct GameTypeFigures {
  std::int64_t gameTypeId = 0;
  std::string gameName;  // as its first record writes it
  // By level: [0] the wins whose level is not known, [1..5] the levels.
  std::array<WinFigures, kHistoryLevels + 1> levels;
  WinFigures all;
  // The indices of its records in the history, in file order.
  std::vector<std::uint32_t> records;

  // The figures of a level (1..5, kLevelNotKnown or kAllLevels); a level
  // outside these has none.
  const WinFigures& Level(int level) const;
};

struct HistoryStatistics {
  // The game types in the order of their first win.
  std::vector<GameTypeFigures> types;
};

// The figures of every game type and level, in one pass over the records and
// a selection of the middle times for the medians.
HistoryStatistics SummariseHistory(const std::vector<HistoryRecord>& records);

// The index in `statistics.types` of the type being played: the one with
// both its id and name, else the first with its name, else the first with
// its id; -1 when the history has no win of it.
int FindGameType(const HistoryStatistics& statistics, std::int64_t gameTypeId, std::string_view gameName);

// A win on the chart of times.
struct TimePoint {
  DateTime finishedAt = 0;
  double ms = 0;
  bool dailyPuzzle = false;
  friend bool operator==(const TimePoint&, const TimePoint&) = default;
};

// The running median is that of each win and the wins before it, this many
// in all (fewer at the start).
inline constexpr std::size_t kRunningMedianWins = 9;

struct TimeSeries {
  // The wins in the order of their dates (records of equal dates in file
  // order); a record whose date is not a calendar date is left out.
  std::vector<TimePoint> wins;
  // For each of `wins`, at its date: the median time of it and the wins
  // before it, kRunningMedianWins at most. Its day's flag is that of the win.
  std::vector<TimePoint> runningMedian;
};

// The times of one game type's wins at `level` (1..5, kLevelNotKnown or
// kAllLevels).
TimeSeries TimeSeriesOf(const std::vector<HistoryRecord>& records, const GameTypeFigures& type, int level);

// At most `limit` of `points`, spread evenly over them in their order, the
// first and the last among them: what the chart draws of a long run of wins.
std::vector<TimePoint> ThinPoints(const std::vector<TimePoint>& points, std::size_t limit);

// What a line through `points` (in date order) looks like drawn `columns`
// pixels wide: the span of their dates cut into that many equal columns, of
// each column its first, lowest, highest and last point, in their order. The
// line drawn through these covers the same pixels as the one through every
// point. `points` as they are when they are no more than four a column.
std::vector<TimePoint> LineOutline(const std::vector<TimePoint>& points, std::size_t columns);

// The wins of one ISO week.
struct WeekWins {
  IsoWeek week;
  std::size_t wins = 0;
  friend bool operator==(const WeekWins&, const WeekWins&) = default;
};

// The wins of each ISO week, in the order of the weeks, weeks without a win
// left out: of every record, or of one game type's when `type` is given.
// Records whose date is not a calendar date are not counted.
std::vector<WeekWins> WinsPerWeek(const std::vector<HistoryRecord>& records, const GameTypeFigures* type = nullptr);

// The `count` weeks that end with the last of `weeks`, the weeks without a
// win among them included with none; no weeks when `weeks` is empty.
std::vector<WeekWins> LastWeeks(const std::vector<WeekWins>& weeks, std::size_t count);

}  // namespace pexo
