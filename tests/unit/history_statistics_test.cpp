#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/formats/history_statistics.h"

namespace pexo {
namespace {

DateTime Day(int year, int month, int day, int hour = 12) { return EncodeDateTime({year, month, day, hour}); }

struct Win {
  const char* game = "Riadky";
  int level = 2;
  int seconds = 60;
  DateTime finished = Day(2026, 3, 2);
  std::uint32_t errors = 0;
  std::uint32_t hints = 0;
  bool solution = false;
  bool daily = false;
  std::int64_t id = 4;
};

HistoryRecord RecordOf(const Win& w) {
  HistoryRecord r;
  r.gameTypeId = w.id;
  r.gameName = w.game;
  r.playerName = "Jana";
  r.finishedAt = w.finished;
  r.duration = EncodeTime(0, 0, 0, w.seconds * 1000);
  r.errorCount = w.errors;
  r.hintsTaken = w.hints;
  r.solutionShown = w.solution;
  r.level = w.level;
  r.dailyPuzzle = w.daily;
  return r;
}

std::vector<HistoryRecord> RecordsOf(const std::vector<Win>& wins) {
  std::vector<HistoryRecord> records;
  for (const Win& w : wins) records.push_back(RecordOf(w));
  return records;
}

// Records whose level is given, one of an older copy and one of another type.
std::vector<HistoryRecord> Sample() {
  return RecordsOf({
      {.level = 2, .seconds = 300, .errors = 2, .hints = 1},
      {.level = 2, .seconds = 100, .errors = 0, .daily = true},
      {.game = "Kríž", .level = 2, .seconds = 10, .id = 7},
      {.level = 2, .seconds = 200, .errors = 7, .hints = 3, .solution = true},
      {.game = "RIADKY", .level = 0, .seconds = 1000, .errors = 1},
      {.level = 5, .seconds = 50, .solution = true, .daily = true},
  });
}

TEST(HistoryStatistics, FiguresOfEachTypeAndLevel) {
  const std::vector<HistoryRecord> records = Sample();
  const HistoryStatistics s = SummariseHistory(records);
  ASSERT_EQ(s.types.size(), 2u);
  // Names that differ in case are one type, named as its first record names it.
  const GameTypeFigures& riadky = s.types[0];
  EXPECT_EQ(riadky.gameName, "Riadky");
  EXPECT_EQ(riadky.gameTypeId, 4);
  EXPECT_EQ(riadky.records, (std::vector<std::uint32_t>{0, 1, 3, 4, 5}));
  EXPECT_EQ(s.types[1].gameName, "Kríž");
  EXPECT_EQ(s.types[1].all.wins, 1u);

  const WinFigures& medium = riadky.Level(2);
  EXPECT_EQ(medium.wins, 3u);
  EXPECT_EQ(medium.bestMs, 100'000);
  EXPECT_EQ(medium.medianMs, 200'000);
  EXPECT_EQ(medium.meanMs, 200'000);
  EXPECT_EQ(medium.errors, 9u);
  EXPECT_DOUBLE_EQ(medium.errorsPerWin, 3.0);
  EXPECT_EQ(medium.withHints, 2u);
  EXPECT_DOUBLE_EQ(medium.hintShare, 2.0 / 3);
  EXPECT_DOUBLE_EQ(medium.solutionShare, 1.0 / 3);
  EXPECT_EQ(medium.dailyPuzzles, 1u);

  // The record of an older copy counts under "not known".
  EXPECT_EQ(riadky.Level(kLevelNotKnown).wins, 1u);
  EXPECT_EQ(riadky.Level(kLevelNotKnown).bestMs, 1'000'000);
  EXPECT_EQ(riadky.Level(1).wins, 0u);
  EXPECT_EQ(riadky.Level(1).medianMs, 0);
  EXPECT_EQ(riadky.Level(6).wins, 0u);

  // Every level together: 50, 100, 200, 300, 1000 s.
  const WinFigures& all = riadky.Level(kAllLevels);
  EXPECT_EQ(all.wins, 5u);
  EXPECT_EQ(all.bestMs, 50'000);
  EXPECT_EQ(all.medianMs, 200'000);
  EXPECT_EQ(all.meanMs, 330'000);
  EXPECT_EQ(all.errors, 10u);
  EXPECT_DOUBLE_EQ(all.solutionShare, 0.4);
  EXPECT_EQ(all.dailyPuzzles, 2u);
}

TEST(HistoryStatistics, MedianOfOddAndEvenCounts) {
  struct Case {
    std::vector<int> seconds;
    double median;
  };
  const Case cases[] = {{{}, 0},           {{42}, 42},          {{30, 10}, 20}, {{4, 1, 3, 2}, 2.5},
                        {{9, 7, 1, 7}, 7}, {{5, 1, 9, 3, 7}, 5}};
  for (const Case& c : cases) {
    std::vector<Win> wins;
    for (int seconds : c.seconds) wins.push_back({.seconds = seconds});
    const HistoryStatistics s = SummariseHistory(RecordsOf(wins));
    const double median = s.types.empty() ? 0 : s.types[0].Level(kAllLevels).medianMs;
    EXPECT_DOUBLE_EQ(median, c.median * 1000) << ::testing::PrintToString(c.seconds);
  }
}

TEST(HistoryStatistics, TypesAreKnownByIdAndName) {
  const std::vector<HistoryRecord> records = RecordsOf({
      {.game = "Riadky", .id = 4},
      {.game = "Riadky", .id = 9},  // another type under the same name
      {.game = "Stĺpce", .id = 5},
      {.game = "stĹpce", .id = 5},  // its name in other letter cases
  });
  const HistoryStatistics s = SummariseHistory(records);
  ASSERT_EQ(s.types.size(), 3u);
  EXPECT_EQ(s.types[2].all.wins, 2u);
  EXPECT_EQ(FindGameType(s, 9, "RIADKY"), 1);
  EXPECT_EQ(FindGameType(s, 77, "riadky"), 0);  // by name when the id is new
  EXPECT_EQ(FindGameType(s, 5, "Renamed"), 2);  // by id when the name is new
  EXPECT_EQ(FindGameType(s, 77, "Kríž"), -1);
  EXPECT_EQ(FindGameType(SummariseHistory({}), 4, "Riadky"), -1);
}

TEST(HistoryStatistics, RunningMedianOverTheLastWinsInDateOrder) {
  // Twelve wins with times 12, 11, ..., 1 minutes, written to the file in
  // reverse order of their dates but the last, and one of another level.
  std::vector<Win> wins;
  for (int n = 11; n >= 1; --n) wins.push_back({.seconds = (12 - n + 1) * 60, .finished = Day(2026, 1, n)});
  wins.push_back({.seconds = 60, .finished = Day(2026, 1, 12), .daily = true});
  wins.push_back({.level = 3, .seconds = 5, .finished = Day(2026, 1, 5)});
  const std::vector<HistoryRecord> records = RecordsOf(wins);
  const HistoryStatistics s = SummariseHistory(records);
  const TimeSeries series = TimeSeriesOf(records, s.types[0], 2);
  ASSERT_EQ(series.wins.size(), 12u);
  ASSERT_EQ(series.runningMedian.size(), 12u);
  // In date order the times fall from 12 minutes to 1.
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(series.wins[i].finishedAt, Day(2026, 1, static_cast<int>(i) + 1));
    EXPECT_EQ(series.wins[i].ms, (12.0 - static_cast<double>(i)) * 60'000);
    EXPECT_EQ(series.runningMedian[i].finishedAt, series.wins[i].finishedAt);
  }
  // The median of the wins so far (12; 12, 11 -> 11.5; ...), then of the last nine.
  const double minutes[] = {12, 11.5, 11, 10.5, 10, 9.5, 9, 8.5, 8, 7, 6, 5};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(series.runningMedian[i].ms, minutes[i] * 60'000) << i;
  EXPECT_TRUE(series.wins.back().dailyPuzzle);
  EXPECT_FALSE(series.wins.front().dailyPuzzle);

  // Every level together takes the 5-second win on 5 January in.
  const TimeSeries all = TimeSeriesOf(records, s.types[0], kAllLevels);
  ASSERT_EQ(all.wins.size(), 13u);
  EXPECT_EQ(all.wins[5].ms, 5000);  // after the win of that day from the file's earlier record
  EXPECT_EQ(TimeSeriesOf(records, s.types[0], 1).wins.size(), 0u);

  // A long run with many equal times, against the median worked out afresh at every win.
  Random random(3);
  std::vector<Win> many;
  for (int n = 0; n < 300; ++n)
    many.push_back({.seconds = 60 * static_cast<int>(random.Below(5)), .finished = static_cast<DateTime>(n)});
  const std::vector<HistoryRecord> manyRecords = RecordsOf(many);
  const TimeSeries long_ = TimeSeriesOf(manyRecords, SummariseHistory(manyRecords).types[0], kAllLevels);
  ASSERT_EQ(long_.runningMedian.size(), 300u);
  for (std::size_t n = 0; n < 300; ++n) {
    std::vector<double> last;
    for (std::size_t k = n + 1 - std::min<std::size_t>(n + 1, kRunningMedianWins); k <= n; ++k)
      last.push_back(long_.wins[k].ms);
    std::sort(last.begin(), last.end());
    ASSERT_EQ(long_.runningMedian[n].ms, (last[(last.size() - 1) / 2] + last[last.size() / 2]) / 2) << n;
  }
}

TEST(HistoryStatistics, DamagedDatesCountInTheFiguresButNotOnTheCharts) {
  std::vector<HistoryRecord> records = RecordsOf({{.seconds = 60}, {.seconds = 120}, {.seconds = 180}});
  records[0].finishedAt = std::numeric_limits<double>::quiet_NaN();
  records[1].finishedAt = 1e300;
  records[2].duration = std::numeric_limits<double>::infinity();
  const HistoryStatistics s = SummariseHistory(records);
  EXPECT_EQ(s.types[0].all.wins, 3u);
  const TimeSeries series = TimeSeriesOf(records, s.types[0], kAllLevels);
  ASSERT_EQ(series.wins.size(), 1u);
  EXPECT_GE(series.wins[0].ms, 0);
  EXPECT_LT(series.wins[0].ms, kMsPerDay);
  const std::vector<WeekWins> weeks = WinsPerWeek(records);
  ASSERT_EQ(weeks.size(), 1u);
  EXPECT_EQ(weeks[0].wins, 1u);
}

TEST(HistoryStatistics, ThinnedPointsKeepTheEndsAndTheirOrder) {
  std::vector<TimePoint> points;
  for (int i = 0; i < 10'000; ++i) points.push_back({static_cast<double>(i), static_cast<double>(i)});
  const std::vector<TimePoint> thin = ThinPoints(points, 2000);
  ASSERT_EQ(thin.size(), 2000u);
  EXPECT_EQ(thin.front(), points.front());
  EXPECT_EQ(thin.back(), points.back());
  for (std::size_t i = 1; i < thin.size(); ++i) ASSERT_LT(thin[i - 1].finishedAt, thin[i].finishedAt);
  EXPECT_EQ(ThinPoints(points, 1).size(), 1u);
  EXPECT_TRUE(ThinPoints(points, 0).empty());
  const std::vector<TimePoint> few(points.begin(), points.begin() + 5);
  EXPECT_EQ(ThinPoints(few, 2000), few);
}

TEST(HistoryStatistics, LineOutlineKeepsTheExtremesOfEveryColumn) {
  // A noisy run of 10,000 times over 400 days, drawn 50 columns wide.
  Random random(11);
  std::vector<TimePoint> points;
  for (int i = 0; i < 10'000; ++i)
    points.push_back({Day(2025, 1, 1) + i * 0.04, static_cast<double>(random.Below(100'000))});
  constexpr std::size_t kColumns = 50;
  const std::vector<TimePoint> outline = LineOutline(points, kColumns);
  ASSERT_LE(outline.size(), 4 * kColumns);
  EXPECT_EQ(outline.front(), points.front());
  EXPECT_EQ(outline.back(), points.back());
  // Points of the run, in its order.
  auto next = points.begin();
  for (const TimePoint& p : outline) {
    next = std::find(next, points.end(), p);
    ASSERT_NE(next, points.end());
  }
  // Each column's lowest and highest time stay.
  const DateTime first = points.front().finishedAt, span = points.back().finishedAt - first;
  for (std::size_t c = 0; c < kColumns; ++c) {
    const auto inColumn = [&](const TimePoint& p) {
      return std::min(kColumns - 1, static_cast<std::size_t>((p.finishedAt - first) / span * kColumns)) == c;
    };
    const auto range = [&](const std::vector<TimePoint>& of) {
      std::pair<double, double> r{1e18, -1e18};
      for (const TimePoint& p : of)
        if (inColumn(p)) r = {std::min(r.first, p.ms), std::max(r.second, p.ms)};
      return r;
    };
    EXPECT_EQ(range(outline), range(points)) << c;
  }
  // Few points, or all on one date: as they are, or the four that matter.
  EXPECT_EQ(LineOutline(std::vector<TimePoint>(points.begin(), points.begin() + 200), kColumns).size(), 200u);
  const std::vector<TimePoint> oneDay = {{1, 5}, {1, 9}, {1, 2}, {1, 7}, {1, 3}, {1, 6}};
  EXPECT_EQ(LineOutline(oneDay, 1), (std::vector<TimePoint>{{1, 5}, {1, 9}, {1, 2}, {1, 6}}));
}

TEST(HistoryStatistics, WinsPerIsoWeekAcrossTheTurnOfTheYear) {
  // 2026 has 53 weeks: its last Thursday, Friday and the Sunday after lie in
  // week 53; Monday 4 January 2027 starts week 1. 30 December 2024 lay in
  // week 1 of 2025.
  const std::vector<HistoryRecord> records = RecordsOf({
      {.finished = Day(2024, 12, 30, 0)},
      {.finished = Day(2026, 12, 31)},
      {.game = "Kríž", .finished = Day(2027, 1, 1), .id = 7},
      {.finished = Day(2027, 1, 3, 23)},
      {.finished = Day(2027, 1, 4, 0)},
      {.finished = Day(2026, 12, 28)},  // out of order: week 53 again
  });
  const std::vector<WeekWins> weeks = WinsPerWeek(records);
  const std::vector<WeekWins> expected = {
      {{2025, 1, Day(2024, 12, 30, 0)}, 1},
      {{2026, 53, Day(2026, 12, 28, 0)}, 4},
      {{2027, 1, Day(2027, 1, 4, 0)}, 1},
  };
  EXPECT_EQ(weeks, expected);

  // One type's wins only.
  const HistoryStatistics s = SummariseHistory(records);
  const std::vector<WeekWins> riadky = WinsPerWeek(records, &s.types[0]);
  ASSERT_EQ(riadky.size(), 3u);
  EXPECT_EQ(riadky[1].wins, 3u);

  // The last four weeks, those without a win among them.
  const std::vector<WeekWins> last = LastWeeks(weeks, 4);
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[0].week, (IsoWeek{2026, 51, Day(2026, 12, 14, 0)}));
  EXPECT_EQ(last[1].wins, 0u);
  EXPECT_EQ(last[2], expected[1]);
  EXPECT_EQ(last[3], expected[2]);
  EXPECT_TRUE(LastWeeks({}, 4).empty());
}

}  // namespace
}  // namespace pexo
