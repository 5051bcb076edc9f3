// The figures the game-type editor shows for one level while the player
// draws: the standard number of deals, each solved and, with one solution,
// graded. It runs on the second core and should take well under half a
// second for one level.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/gametypes/game_definition.h"
#include "engine/solver/level_statistics.h"

namespace {

// A hard shipped type and an easy one, at a level they offer.
void BM_MeasureLevel(benchmark::State& state, const char* file, int cells) {
  const auto definition = pexo::ReadGameDefinition(std::filesystem::path(PEXO_PROGRAM_DIR) / "DEF" / file);
  if (!definition) {
    state.SkipWithError("the shipped game type is missing");
    return;
  }
  const pexo::PuzzleRules rules = pexo::ToPuzzleRules(*definition);
  std::uint32_t seed = 1;
  bool ok = true;
  for (auto _ : state) {
    const pexo::solver::LevelStatistics figures =
        pexo::solver::MeasureLevel(rules, cells, pexo::solver::kStatisticsDeals, seed++);
    ok = ok && figures.complete && figures.deals == pexo::solver::kStatisticsDeals && figures.single > 0;
    benchmark::DoNotOptimize(figures);
  }
  if (!ok) state.SkipWithError("a level without a single-solution deal");
}
BENCHMARK_CAPTURE(BM_MeasureLevel, riadky_9_cells, "riadky.df5", 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureLevel, majster_4_cells, "majster.df5", 4)->Unit(benchmark::kMillisecond);

}  // namespace
