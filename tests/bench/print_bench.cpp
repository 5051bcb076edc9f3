// Sixty puzzles on paper, the most the print dialog offers: dealt with one
// solution each and drawn into a PDF document, as the dialog's Save button
// and `pexo_puzzle print` do. The player waits for this; it is to stay well
// under a second. The game type is Majster at its hardest level, the one
// that reveals fewest cells and so deals most often before one solution.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gametypes/game_definition.h"
#include "engine/language/text_ids.h"
#include "ui/print/puzzle_sheets.h"

namespace {

using namespace pexo;

// The sheets' captions without the language files.
std::string Text(int id) { return id == text_id::PrintedPuzzleCaption ? "#1 - #2 - #3" : "Solutions"; }

void BM_PrintSixtyPuzzles(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "benchmarks";
  static char* argv[] = {name, nullptr};
  // Made once and kept to the end: Qt has one application object a process.
  static const std::unique_ptr<QGuiApplication> application = ui::ApplicationForPrinting(argc, argv);
  const ReadResult<GameDefinition> definition =
      ReadGameDefinition(std::filesystem::path(PEXO_PROGRAM_DIR) / "DEF" / "majster.df5");
  if (!definition) {
    state.SkipWithError("no majster.df5 in build/pexo/DEF (build the target pexo_data)");
    return;
  }
  const int perPage = static_cast<int>(state.range(0));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const std::vector<ui::PrintedPuzzle> puzzles =
        ui::DealPrintedPuzzles(*definition, kDifficultyLevels - 1, ui::kMostPrintedPuzzles, seed++, Text);
    const QByteArray pdf = ui::PuzzleSheetsPdf(puzzles, {perPage, QStringLiteral("Solutions")}, ui::Paper::A4,
                                               QStringLiteral("Majster"));
    if (puzzles.size() != static_cast<std::size_t>(ui::kMostPrintedPuzzles) || !pdf.startsWith("%PDF")) {
      state.SkipWithError("the sixty puzzles were not all dealt and drawn");
      return;
    }
    benchmark::DoNotOptimize(pdf.constData());
  }
}
BENCHMARK(BM_PrintSixtyPuzzles)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
