// Dealing a puzzle, the aid list of one group, and the register file of every
// square. The random-drawing enumeration of combinations is kept here only to
// compare it with the direct one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/board/aids.h"
#include "engine/board/dealing.h"
#include "engine/game/new_puzzle.h"
#include "engine/board/latin_square.h"
#include "engine/formats/square_register.h"

namespace {

using pexo::Grid;
using pexo::PuzzleRules;
using pexo::SideLabel;

// A game type with a cage of 7 cells, smaller cages and both diagonals.
PuzzleRules CageRules() {
  PuzzleRules rules;
  rules.sideLabels = {
      {"Label25", true, "11+12+13+21+22+31+41"},
      {"Label26", true, "14+15+24+25"},
      {"Label27", true, "23+32+33"},
      {"Label28", true, "34+35+44+45"},
      {"Label29", true, "42+43+51+52+53"},
      {"Label30", true, "54+55"},
  };
  rules.diagonal1Visible = true;
  rules.diagonal2Visible = true;
  return rules;
}

void BM_MakePuzzle(benchmark::State& state) {
  pexo::Random random;
  random.SeedFromClock();
  const PuzzleRules rules = CageRules();
  pexo::SquareRegister squares;
  const bool unique = state.range(0) != 0;
  // Half of all squares registered, as after years of play.
  if (unique)
    for (std::size_t i = 0; i < pexo::kLatinSquareCount; i += 2) squares.Add(pexo::LatinSquares::All().Square(i));
  for (auto _ : state) benchmark::DoNotOptimize(pexo::MakePuzzle(rules, 7, unique, squares, random));
}
BENCHMARK(BM_MakePuzzle)->Arg(0)->Arg(1)->ArgName("unique")->Unit(benchmark::kMicrosecond);

// The aid list of one label over the first `cells` cells of a square.
void BM_AidList(benchmark::State& state) {
  PuzzleRules rules;
  std::string formula;
  for (int i = 0; i < state.range(0); ++i) {
    if (!formula.empty()) formula += '+';
    formula += std::to_string(pexo::CodeOfIndex(i));
  }
  rules.sideLabels = {{"Label25", true, formula}};
  const Grid square = pexo::LatinSquares::All().Square(77777);
  std::size_t lines = 0;
  for (auto _ : state) {
    auto result = pexo::ComputeSumsAndAids(rules, square);
    lines = result.aidList.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AidList)->Arg(5)->Arg(7)->Arg(10)->Arg(25)->ArgName("cells")->Unit(benchmark::kMicrosecond);

// Every digit string of `cells` digits drawn at random until all
// maxDigit^cells have turned up, each looked up by a linear search, then
// sorted and kept when its digits add up to `sum`.
std::vector<std::string> CombinationsByRandomDrawing(int sum, int cells, int max_digit, pexo::Random& random) {
  int slots_used = 1;
  for (int i = 0; i < cells; ++i) slots_used *= max_digit;
  std::vector<std::int32_t> slots(static_cast<std::size_t>(slots_used) + 1, 0);
  int count = 0;
  while (count < slots_used) {
    const auto tick = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    random.Seed(random.State() + static_cast<std::uint32_t>(tick.count()));
    std::string text;
    for (int i = 0; i < cells; ++i) text += static_cast<char>('1' + random.Below(static_cast<std::uint32_t>(max_digit)));
    const std::int32_t number = std::stoi(text);
    const auto used_end = slots.begin() + slots_used;
    if (std::find(slots.begin(), used_end, number) != used_end) continue;
    slots[static_cast<std::size_t>(count++)] = number;
  }
  std::vector<std::string> out;
  for (std::int32_t number : slots) {
    const std::string digits = pexo::SortDigits(std::to_string(number));
    int total = 0;
    for (char c : digits) total += c - '0';
    if (total == sum) out.push_back(digits);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void BM_Combinations5RandomDrawing(benchmark::State& state) {
  pexo::Random random;
  random.SeedFromClock();
  bool same = true;
  for (auto _ : state) {
    auto lines = CombinationsByRandomDrawing(15, 5, 5, random);
    same = same && lines == pexo::Combinations(15, 5, 5);
    benchmark::DoNotOptimize(lines);
  }
  if (!same) state.SkipWithError("the two methods disagree");
}
BENCHMARK(BM_Combinations5RandomDrawing)->Unit(benchmark::kMillisecond);

void BM_Combinations5Direct(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pexo::Combinations(15, 5, 5));
}
BENCHMARK(BM_Combinations5Direct)->Unit(benchmark::kMicrosecond);

// A register of every square, saved to and loaded from a file.
class FullRegister {
 public:
  FullRegister() : path_(std::filesystem::temp_directory_path() / ("pexo-bench-" + std::to_string(::getpid()) + ".dat")) {
    const auto& all = pexo::LatinSquares::All();
    for (std::size_t i = 0; i < all.Size(); ++i) squares_.Add(all.Square(i));
  }
  ~FullRegister() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  const pexo::SquareRegister& squares() const { return squares_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  pexo::SquareRegister squares_;
};

void BM_SaveFullRegister(benchmark::State& state) {
  FullRegister full;
  for (auto _ : state) full.squares().Save(full.path());
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(full.path()));
}
BENCHMARK(BM_SaveFullRegister)->Unit(benchmark::kMillisecond);

void BM_LoadFullRegister(benchmark::State& state) {
  FullRegister full;
  full.squares().Save(full.path());
  pexo::SquareRegister loaded;
  for (auto _ : state) benchmark::DoNotOptimize(loaded.Load(full.path()));
  if (loaded.LatinSquareCount() != pexo::kLatinSquareCount) state.SkipWithError("register not read back whole");
}
BENCHMARK(BM_LoadFullRegister)->Unit(benchmark::kMillisecond);

}  // namespace
