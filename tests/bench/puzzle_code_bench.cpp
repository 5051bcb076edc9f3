// Puzzle codes: writing the code of a puzzle, reading one back (the square's
// number looked up and the check computed each way), refusing a mistyped
// one, and dealing the puzzle of the day on the shipped game types.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/board/latin_square.h"
#include "engine/board/puzzle_code.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/game/given_puzzle.h"

namespace {

// A spread of squares and reveals, so that no one code is measured alone.
struct Sample {
  pexo::Grid square;
  std::uint32_t revealed;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> out;
    pexo::Random random(4242);
    for (int i = 0; i < 256; ++i)
      out.push_back({pexo::GenerateSquare(random), random.Step() & pexo::kAllCellsMask});
    return out;
  }();
  return samples;
}

void BM_EncodePuzzleCode(benchmark::State& state) {
  const std::vector<Sample>& samples = Samples();
  std::size_t i = 0;
  bool ok = true;
  for (auto _ : state) {
    const Sample& s = samples[i++ % samples.size()];
    std::string code = pexo::EncodePuzzleCode(1005, 2, s.square, s.revealed);
    ok = ok && code.size() == pexo::kPuzzleCodeLength;
    benchmark::DoNotOptimize(code);
  }
  if (!ok) state.SkipWithError("a code of the wrong length");
}
BENCHMARK(BM_EncodePuzzleCode)->Unit(benchmark::kNanosecond);

void BM_DecodePuzzleCode(benchmark::State& state) {
  std::vector<std::string> codes;
  for (const Sample& s : Samples()) codes.push_back(pexo::EncodePuzzleCode(1005, 2, s.square, s.revealed));
  std::size_t i = 0;
  bool ok = true;
  for (auto _ : state) {
    const std::size_t k = i++ % codes.size();
    const pexo::PuzzleCodeRead read = pexo::DecodePuzzleCode(codes[k]);
    ok = ok && read && read.code->square == Samples()[k].square;
    benchmark::DoNotOptimize(read);
  }
  if (!ok) state.SkipWithError("a code did not read back");
}
BENCHMARK(BM_DecodePuzzleCode)->Unit(benchmark::kNanosecond);

// A code with one character mistyped, refused by its check.
void BM_DecodeMistypedCode(benchmark::State& state) {
  std::string code = pexo::EncodePuzzleCode(1005, 2, Samples()[0].square, Samples()[0].revealed);
  code[7] = code[7] == 'A' ? 'B' : 'A';
  bool ok = true;
  for (auto _ : state) {
    const pexo::PuzzleCodeRead read = pexo::DecodePuzzleCode(code);
    ok = ok && !read && read.failure == pexo::PuzzleCodeFailure::CheckFailed;
    benchmark::DoNotOptimize(read);
  }
  if (!ok) state.SkipWithError("a mistyped code was not refused by its check");
}
BENCHMARK(BM_DecodeMistypedCode)->Unit(benchmark::kNanosecond);

void BM_LatinSquareIndexOf(benchmark::State& state) {
  const std::vector<Sample>& samples = Samples();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(pexo::LatinSquares::All().IndexOf(samples[i++ % samples.size()].square));
}
BENCHMARK(BM_LatinSquareIndexOf)->Unit(benchmark::kNanosecond);

// The puzzle of the day over the days of a year, its retries included, on the
// game types of build/pexo/DEF.
void BM_DealDailyPuzzle(benchmark::State& state) {
  const std::vector<pexo::GameTypeItem> listed =
      pexo::ScanDefinitionFolders({std::filesystem::path(PEXO_PROGRAM_DIR) / "DEF"});
  int day = 0;
  bool ok = true;
  for (auto _ : state) {
    const auto daily = pexo::DailyPuzzleFor(2026, 1 + day / 28 % 12, 1 + day % 28);
    ++day;
    const auto found = pexo::FindDailyGameType(*daily, listed);
    if (!found) {
      state.SkipWithError("a game type of the weekly table is not in build/pexo/DEF");
      return;
    }
    const pexo::DailyDeal deal = pexo::DealDailyPuzzle(*daily, listed[*found].definition);
    ok = ok && deal.single;
    benchmark::DoNotOptimize(deal);
  }
  if (!ok) state.SkipWithError("a puzzle of the day with more than one solution");
}
BENCHMARK(BM_DealDailyPuzzle)->Unit(benchmark::kMicrosecond);

}  // namespace
