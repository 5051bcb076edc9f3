// The statistics window's figures over a history of 200,000 wins: reading
// the file, the figures of every type and level, the times of the busiest
// type and level with their running median, and the wins per week.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/formats/history.h"
#include "engine/formats/history_statistics.h"
#include "history_fixture.h"

namespace {

using namespace pexo;

const std::vector<HistoryRecord>& Records() {
  static const std::vector<HistoryRecord> records = bench::LargeHistory();
  return records;
}

void BM_ReadLargeHistory(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pexo-bench-hry.dat";
  bench::WriteHistory(file, Records());
  for (auto _ : state) {
    const auto read = ReadHistory(file);
    if (!read || read->size() != Records().size()) state.SkipWithError("the history read back differs");
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_ReadLargeHistory)->Unit(benchmark::kMillisecond);

void BM_SummariseHistory(benchmark::State& state) {
  for (auto _ : state) {
    const HistoryStatistics s = SummariseHistory(Records());
    std::size_t wins = 0;
    for (const GameTypeFigures& t : s.types) wins += t.all.wins;
    if (s.types.size() != 12 || wins != Records().size()) state.SkipWithError("the figures miss wins");
  }
}
BENCHMARK(BM_SummariseHistory)->Unit(benchmark::kMillisecond);

void BM_TimesOfTheBusiestLevel(benchmark::State& state) {
  const HistoryStatistics s = SummariseHistory(Records());
  const GameTypeFigures& busy = s.types[static_cast<std::size_t>(FindGameType(s, bench::kBusyTypeId, ""))];
  for (auto _ : state) {
    const TimeSeries series = TimeSeriesOf(Records(), busy, bench::kBusyLevel);
    // As the window's chart draws them: a thousand wins, the median 590 pixels wide.
    const std::vector<TimePoint> drawn = ThinPoints(series.wins, 1000);
    const std::vector<TimePoint> line = LineOutline(series.runningMedian, 590);
    if (series.runningMedian.size() != busy.Level(bench::kBusyLevel).wins || drawn.size() != 1000 ||
        line.size() > 4 * 590)
      state.SkipWithError("the series misses wins");
  }
}
BENCHMARK(BM_TimesOfTheBusiestLevel)->Unit(benchmark::kMillisecond);

void BM_WinsPerWeek(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<WeekWins> weeks = WinsPerWeek(Records());
    std::size_t wins = 0;
    for (const WeekWins& w : weeks) wins += w.wins;
    if (wins != Records().size()) state.SkipWithError("the weeks miss wins");
  }
}
BENCHMARK(BM_WinsPerWeek)->Unit(benchmark::kMillisecond);

}  // namespace
