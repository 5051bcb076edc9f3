// The solver on the game types the program ships (build/pexo/DEF): deciding
// whether a dealt puzzle has one solution, dealing a puzzle with one solution
// (its retries included), and the chain of deductions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/board/dealing.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/game_definition.h"
#include "engine/solver/deductions.h"
#include "engine/game/new_puzzle.h"
#include "engine/solver/solver.h"

namespace {

namespace fs = std::filesystem;
using pexo::PuzzleRules;

struct TypeLevel {
  std::string name;  // "majster L5"
  PuzzleRules rules;
  int reveal = 0;
};

// Every shipped game type at its hardest level (the highest it offers).
const std::vector<TypeLevel>& HardestLevels() {
  static const std::vector<TypeLevel> levels = [] {
    std::vector<TypeLevel> out;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(PEXO_PROGRAM_DIR) / "DEF", ec))
      if (entry.path().extension() == ".df5") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const auto definition = pexo::ReadGameDefinition(file);
      if (!definition) continue;
      const pexo::DifficultyTags tags = pexo::ParseDifficulties(definition->difficulties);
      for (int level = pexo::kDifficultyLevels; level >= 1; --level)
        if (tags[static_cast<std::size_t>(level - 1)] > 0) {
          out.push_back({file.stem().string() + " L" + std::to_string(level), pexo::ToPuzzleRules(*definition),
                         tags[static_cast<std::size_t>(level - 1)]});
          break;
        }
    }
    return out;
  }();
  return levels;
}

// `rounds` deals of every shipped type at its hardest level, ordinary ones or
// with one solution; none (and the benchmark skipped) without game types.
std::vector<pexo::solver::ShownPuzzle> Deals(benchmark::State& state, int rounds, bool single) {
  std::vector<pexo::solver::ShownPuzzle> puzzles;
  const auto& levels = HardestLevels();
  if (levels.empty()) state.SkipWithError("no game types in build/pexo/DEF (build the target pexo_data)");
  pexo::Random random(2026);
  pexo::SquareRegister squares;
  for (int i = 0; i < rounds; ++i)
    for (const TypeLevel& l : levels)
      puzzles.push_back(pexo::solver::ShownFrom(
          l.rules, single ? pexo::MakeSingleSolutionPuzzle(l.rules, l.reveal, false, squares, random).puzzle
                          : pexo::MakePuzzle(l.rules, l.reveal, false, squares, random)));
  return puzzles;
}

// Deals of every shipped type at its hardest level, decided one after another.
void BM_DecideUniqueness(benchmark::State& state) {
  const std::vector<pexo::solver::ShownPuzzle> puzzles = Deals(state, 64, false);
  if (puzzles.empty()) return;
  std::size_t next = 0, single = 0, decided = 0;
  for (auto _ : state) {
    const int count = pexo::solver::CountSolutions(puzzles[next]);
    single += count == 1;
    ++decided;
    next = (next + 1) % puzzles.size();
  }
  state.counters["single_share"] = static_cast<double>(single) / static_cast<double>(std::max<std::size_t>(decided, 1));
}
BENCHMARK(BM_DecideUniqueness)->Unit(benchmark::kMicrosecond);

// A whole deal with one solution, retries included, per shipped type at its
// hardest level.
void BM_SingleSolutionDeal(benchmark::State& state, const TypeLevel& level) {
  pexo::Random random(7);
  pexo::SquareRegister squares;
  double attempts = 0, deals = 0, fallbacks = 0;
  for (auto _ : state) {
    const pexo::SingleSolutionDeal deal =
        pexo::MakeSingleSolutionPuzzle(level.rules, level.reveal, false, squares, random);
    attempts += deal.attempts;
    fallbacks += !deal.single;
    ++deals;
  }
  state.counters["attempts"] = attempts / std::max(deals, 1.0);
  state.counters["fallbacks"] = fallbacks;
}

// The chain of deductions of single-solution puzzles of the same levels.
void BM_DeductionChain(benchmark::State& state) {
  const std::vector<pexo::solver::ShownPuzzle> puzzles = Deals(state, 16, true);
  if (puzzles.empty()) return;
  std::size_t next = 0, unfinished = 0;
  for (auto _ : state) {
    unfinished += !pexo::solver::SolveByDeduction(puzzles[next]).finished;
    next = (next + 1) % puzzles.size();
  }
  if (unfinished) state.SkipWithError("a single-solution puzzle was not finished");
}
BENCHMARK(BM_DeductionChain)->Unit(benchmark::kMicrosecond);

const bool kRegistered = [] {
  for (const TypeLevel& level : HardestLevels())
    benchmark::RegisterBenchmark(("BM_SingleSolutionDeal/" + level.name).c_str(), BM_SingleSolutionDeal, level)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
