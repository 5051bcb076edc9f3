/*
 * Groups the history records by game type and level into win figures, builds one type's wins in
 * date order with their running median for the chart, cuts such point runs down for drawing, and
 * counts wins per ISO week. SummariseHistory makes one pass over the records: a Tally per type and
 * level gathers sums, counts and times, and each Tally turns into a WinFigures at the end. Each
 * GameTypeFigures keeps the indices of its records, and TimeSeriesOf and WinsPerWeek use them to
 * pick records out of the vector the statistics were made from. ThinPoints and LineOutline take
 * TimeSeriesOf's points, and LastWeeks pads the output of WinsPerWeek.
 */
#include "engine/formats/history_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace pexo {
namespace {

// The median of `values`, which it reorders: a selection of the middle, no
// whole sort. 0 for no values.
double MedianOf(std::vector<std::int64_t>& values) {
  if (values.empty()) return 0;
  // After nth_element, no element before `middle` is greater than it. So for an even count the
  // lower middle value is the largest of those elements: {4,1,3,2} puts 3 at index 2, the largest
  // of the first two is 2, and the median is 2.5.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return static_cast<double>(*middle);
  const std::int64_t lower = *std::max_element(values.begin(), middle);
  return (static_cast<double>(lower) + static_cast<double>(*middle)) / 2;
}

// What one level of one game type adds up while the records are read.
struct Tally {
  std::vector<std::int64_t> times;
  // Starts at the largest value so the first time always replaces it; with no wins Figures returns
  // before reading it.
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int64_t sum = 0;
  std::uint64_t errors = 0;
  std::size_t withHints = 0, withSolution = 0, daily = 0;

  void Add(const HistoryRecord& record, std::int64_t ms) {
    times.push_back(ms);
    best = std::min(best, ms);
    sum += ms;
    errors += record.errorCount;
    withHints += record.hintsTaken > 0 ? 1 : 0;
    withSolution += record.solutionShown ? 1 : 0;
    daily += record.dailyPuzzle ? 1 : 0;
  }

  // Merges the level tallies into the all-levels tally; the times are appended as copies, so each
  // level keeps its own list for its own median.
  void Add(const Tally& other) {
    times.insert(times.end(), other.times.begin(), other.times.end());
    best = std::min(best, other.best);
    sum += other.sum;
    errors += other.errors;
    withHints += other.withHints;
    withSolution += other.withSolution;
    daily += other.daily;
  }

  // The figures; the times are reordered.
  WinFigures Figures() {
    WinFigures f;
    f.wins = times.size();
    // Returning here keeps the starting `best` out of the figures and avoids dividing by zero
    // wins.
    if (f.wins == 0) return f;
    const double wins = static_cast<double>(f.wins);
    f.bestMs = best;
    f.medianMs = MedianOf(times);
    f.meanMs = static_cast<double>(sum) / wins;
    f.errors = errors;
    f.errorsPerWin = static_cast<double>(errors) / wins;
    f.withHints = withHints;
    f.withSolution = withSolution;
    f.hintShare = static_cast<double>(withHints) / wins;
    f.solutionShare = static_cast<double>(withSolution) / wins;
    f.dailyPuzzles = daily;
    return f;
  }
};

int LevelOf(const HistoryRecord& record) {
  // A level outside 1..5 counts as not known (0), so the result always indexes one of the six
  // tallies of a type.
  return record.level >= 1 && record.level <= kHistoryLevels ? record.level : kLevelNotKnown;
}

bool AtLevel(const HistoryRecord& record, int level) { return level == kAllLevels || LevelOf(record) == level; }

}  // namespace

const WinFigures& GameTypeFigures::Level(int level) const {
  static const WinFigures kNone;
  if (level == kAllLevels) return all;
  // Returns a static empty WinFigures so that the returned reference stays valid.
  if (level < 0 || level > kHistoryLevels) return kNone;
  return levels[static_cast<std::size_t>(level)];
}

HistoryStatistics SummariseHistory(const std::vector<HistoryRecord>& records) {
  HistoryStatistics statistics;
  // Runs in step with statistics.types, one entry per type: tallies[t][0] holds the wins of
  // unknown level and [1..5] the levels.
  std::vector<std::array<Tally, kHistoryLevels + 1>> tallies;
  // Each spelling of a type's name seen so far, with its type: a record is
  // matched by plain comparison, and only a new spelling is folded.
  struct Spelling {
    std::int64_t gameTypeId;
    std::string gameName;
    std::size_t type;
  };
  std::vector<Spelling> spellings;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const HistoryRecord& record = records[i];
    auto spelling = std::find_if(spellings.begin(), spellings.end(), [&](const Spelling& s) {
      return s.gameTypeId == record.gameTypeId && s.gameName == record.gameName;
    });
    // A spelling not seen before is matched against the known types by id and by folded name.
    // "Sudoku" with id 3 and then "SUDOKU" with id 3 share one type through two spellings;
    // "Sudoku" with id 4 gets a type of its own.
    if (spelling == spellings.end()) {
      auto& types = statistics.types;
      const auto known = std::find_if(types.begin(), types.end(), [&](const GameTypeFigures& t) {
        return t.gameTypeId == record.gameTypeId && SameGameName(t.gameName, record.gameName);
      });
      // Taken before emplace_back: when no type matches, it equals types.size(), which is the
      // index the new type gets. emplace_back could also invalidate `known`.
      const auto type = static_cast<std::size_t>(known - types.begin());
      if (known == types.end()) {
        types.emplace_back().gameTypeId = record.gameTypeId;
        types.back().gameName = record.gameName;
        tallies.emplace_back();
      }
      spelling = spellings.insert(spellings.end(), Spelling{record.gameTypeId, record.gameName, type});
    }
    statistics.types[spelling->type].records.push_back(static_cast<std::uint32_t>(i));
    // The solving time is the duration's time of day in milliseconds.
    tallies[spelling->type][static_cast<std::size_t>(LevelOf(record))].Add(record, TimeOfDayMs(record.duration));
  }
  for (std::size_t t = 0; t < tallies.size(); ++t) {
    GameTypeFigures& type = statistics.types[t];
    Tally all;
    for (const Tally& level : tallies[t]) all.Add(level);
    type.all = all.Figures();
    // Each level's Figures reorders only its own times; the all-levels figures were already taken
    // from a merged copy.
    for (std::size_t level = 0; level < tallies[t].size(); ++level) type.levels[level] = tallies[t][level].Figures();
  }
  return statistics;
}

int FindGameType(const HistoryStatistics& statistics, std::int64_t gameTypeId, std::string_view gameName) {
  const auto& types = statistics.types;
  auto first = [&](auto matches) {
    const auto found = std::find_if(types.begin(), types.end(), matches);
    return found == types.end() ? -1 : static_cast<int>(found - types.begin());
  };
  int found =
      first([&](const GameTypeFigures& t) { return t.gameTypeId == gameTypeId && SameGameName(t.gameName, gameName); });
  // Name-only matching is skipped for an empty name, so an empty name falls through to the id
  // alone.
  if (found < 0 && !gameName.empty())
    found = first([&](const GameTypeFigures& t) { return SameGameName(t.gameName, gameName); });
  if (found < 0) found = first([&](const GameTypeFigures& t) { return t.gameTypeId == gameTypeId; });
  return found;
}

TimeSeries TimeSeriesOf(const std::vector<HistoryRecord>& records, const GameTypeFigures& type, int level) {
  std::vector<std::uint32_t> chosen;
  chosen.reserve(type.records.size());
  // Indices outside `records` and records whose date is not a calendar date are dropped before
  // sorting.
  for (const std::uint32_t i : type.records)
    if (i < records.size() && AtLevel(records[i], level) && IsCalendarDate(records[i].finishedAt)) chosen.push_back(i);
  // The file holds the wins in the order they were won, so this is mostly
  // a check; a clock set back leaves a few out of place.
  const auto earlier = [&](std::uint32_t a, std::uint32_t b) { return records[a].finishedAt < records[b].finishedAt; };
  // stable_sort keeps records with equal dates in file order.
  if (!std::is_sorted(chosen.begin(), chosen.end(), earlier)) std::stable_sort(chosen.begin(), chosen.end(), earlier);

  TimeSeries series;
  series.wins.reserve(chosen.size());
  series.runningMedian.reserve(chosen.size());
  // The times of the last wins, kept in order: each win takes out the time
  // of the one that leaves the window and puts its own in its place.
  std::array<double, kRunningMedianWins> window{};
  // The first `held` entries of `window` are the last wins' times in ascending order; `held` never
  // exceeds kRunningMedianWins.
  std::size_t held = 0;
  for (const std::uint32_t i : chosen) {
    const HistoryRecord& record = records[i];
    TimePoint point{record.finishedAt, static_cast<double>(TimeOfDayMs(record.duration)), record.dailyPuzzle};
    // With a full window, the leaving win is the one kRunningMedianWins back in `wins`, which does
    // not yet hold the current win. Its time is found by lower_bound because the same double was
    // stored in the window, and the entries after it shift left over it.
    if (held == kRunningMedianWins) {
      const double leaving = series.wins[series.wins.size() - kRunningMedianWins].ms;
      std::copy(std::lower_bound(window.begin(), window.end(), leaving) + 1, window.end(),
                std::lower_bound(window.begin(), window.end(), leaving));
      --held;
    }
    const auto end = window.begin() + static_cast<std::ptrdiff_t>(held);
    // upper_bound places the new time after any equal ones. held is at most 8 here, so shifting
    // the tail right by one stays inside the array.
    const auto place = std::upper_bound(window.begin(), end, point.ms);
    std::copy_backward(place, end, end + 1);
    *place = point.ms;
    ++held;
    series.wins.push_back(point);
    // For odd `held`, both indices are the same middle; for even, they are the two middles. held=4
    // averages indices 1 and 2, and held=9 uses index 4 twice.
    point.ms = (window[(held - 1) / 2] + window[held / 2]) / 2;
    series.runningMedian.push_back(point);
  }
  return series;
}

std::vector<TimePoint> ThinPoints(const std::vector<TimePoint>& points, std::size_t limit) {
  if (points.size() <= limit) return points;
  if (limit == 0) return {};
  if (limit == 1) return {points.front()};
  std::vector<TimePoint> out;
  out.reserve(limit);
  // k=0 picks the first point and k=limit-1 picks the last. With 11 points and limit 4, step is
  // 3.33 and the picks are indices 0, 3, 7 and 10.
  const double step = static_cast<double>(points.size() - 1) / static_cast<double>(limit - 1);
  for (std::size_t k = 0; k < limit; ++k)
    out.push_back(points[static_cast<std::size_t>(std::llround(static_cast<double>(k) * step))]);
  return out;
}

std::vector<TimePoint> LineOutline(const std::vector<TimePoint>& points, std::size_t columns) {
  if (points.size() <= 4 * columns || columns == 0) return points;
  const DateTime first = points.front().finishedAt, span = points.back().finishedAt - first;
  // The column of a date; the last one, or one date for all, takes the rest.
  const auto columnOf = [&](DateTime date) -> std::size_t {
    // When all dates are equal (span 0) or the span is not a number, every point falls in the last
    // column, and the loop below takes them all as one column.
    if (!(span > 0)) return columns - 1;
    const double at = (date - first) / span * static_cast<double>(columns);
    if (!(at >= 0)) return 0;
    // A NaN or negative position gives column 0. The clamp to `columns` before the cast keeps the
    // cast in range, and the last date, at `columns`, is clamped to columns-1.
    return std::min(columns - 1, static_cast<std::size_t>(std::min(at, static_cast<double>(columns))));
  };
  std::vector<TimePoint> out;
  out.reserve(4 * columns);
  std::size_t begin = 0;
  while (begin < points.size()) {
    // The points of one column: those before the column's right edge.
    const std::size_t column = columnOf(points[begin].finishedAt);
    const DateTime edge = first + span * static_cast<double>(column + 1) / static_cast<double>(columns);
    std::size_t end = begin + 1;
    while (end < points.size() && (column == columns - 1 || points[end].finishedAt < edge)) ++end;
    std::size_t low = begin, high = begin;
    for (std::size_t k = begin; k < end; ++k) {
      // Strict comparisons keep the first lowest and the first highest point of the column.
      if (points[k].ms < points[low].ms) low = k;
      if (points[k].ms > points[high].ms) high = k;
    }
    // The indices never decrease, so equal ones are adjacent and each point is added once; a
    // one-point column adds one point. A column with times 5, 2, 8 and 3 keeps all four.
    std::array<std::size_t, 4> kept = {begin, std::min(low, high), std::max(low, high), end - 1};
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (k == 0 || kept[k] != kept[k - 1]) out.push_back(points[kept[k]]);
    begin = end;
  }
  return out;
}

std::vector<WeekWins> WinsPerWeek(const std::vector<HistoryRecord>& records, const GameTypeFigures* type) {
  // Wins by the day number of their week's Monday. Wins come mostly in the
  // order of their dates, so the week of the last day is worked out once.
  std::map<long long, std::size_t> byMonday;
  long long lastDay = 0, lastMonday = 0;
  bool any = false;
  auto add = [&](const HistoryRecord& record) {
    if (!IsCalendarDate(record.finishedAt)) return;
    // The floor of the date is its day number. The Monday of the day's ISO week is worked out
    // again only when the day changes.
    const long long day = static_cast<long long>(std::floor(record.finishedAt));
    if (!any || day != lastDay) {
      lastDay = day;
      lastMonday = static_cast<long long>(IsoWeekOf(record.finishedAt).monday);
      any = true;
    }
    ++byMonday[lastMonday];
  };
  // With a type, only its record indices that fall inside `records` are counted.
  if (type) {
    for (const std::uint32_t i : type->records)
      if (i < records.size()) add(records[i]);
  } else {
    for (const HistoryRecord& record : records) add(record);
  }
  std::vector<WeekWins> weeks;
  weeks.reserve(byMonday.size());
  // The map is ordered by Monday, so the weeks come out in ascending order.
  for (const auto& [monday, wins] : byMonday) weeks.push_back({IsoWeekOf(static_cast<DateTime>(monday)), wins});
  return weeks;
}

std::vector<WeekWins> LastWeeks(const std::vector<WeekWins>& weeks, std::size_t count) {
  std::vector<WeekWins> out;
  if (weeks.empty()) return out;
  out.reserve(count);
  const DateTime lastMonday = weeks.back().week.monday;
  auto known = weeks.rbegin();
  // k counts down, so `out` ascends and ends with the last Monday. A Monday that is not a calendar
  // date is skipped, so `out` can hold fewer than `count` weeks.
  for (std::size_t k = count; k-- > 0;) {
    const DateTime monday = lastMonday - 7.0 * static_cast<double>(k);
    if (!IsCalendarDate(monday)) continue;
    out.push_back({IsoWeekOf(monday), 0});
  }
  // The weeks with wins, matched from the end.
  for (auto week = out.rbegin(); week != out.rend(); ++week) {
    while (known != weeks.rend() && known->week.monday > week->week.monday) ++known;
    if (known != weeks.rend() && known->week.monday == week->week.monday) week->wins = known->wins;
  }
  return out;
}

}  // namespace pexo
