// Opening the statistics window over a history of 200,000 wins: reading the
// file, the figures, the rows, the charts of the busiest type and level, and
// the first paint of the whole window (offscreen unless a platform is set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <string>

#include "history_fixture.h"
#include "ui/history/statistics_window.h"

namespace {

using namespace pexo;

std::filesystem::path* historyFile = nullptr;

void BM_OpenStatisticsWindow(benchmark::State& state) {
  const auto texts = [](int id) { return "text " + std::to_string(id); };
  for (auto _ : state) {
    ui::StatisticsWindow window(*historyFile, nullptr, texts);
    window.setCurrentGame(bench::kBusyTypeId, bench::kBusyTypeName, bench::kBusyLevel);
    window.show();
    const QPixmap painted = window.grab();
    std::size_t wins = 0;
    for (const GameTypeFigures& t : window.statistics().types) wins += t.all.wins;
    if (wins != bench::kLargeHistoryWins || window.chosenLevel() != bench::kBusyLevel || painted.isNull())
      state.SkipWithError("the window does not show the history");
  }
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "hry.dat";
  bench::WriteHistory(file, bench::LargeHistory());
  historyFile = &file;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
