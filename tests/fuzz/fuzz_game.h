// The course of a game over a game type or a saved game read from outside
// bytes, as the main window drives it: apply the type, deal, start, type a
// digit, check the board. The fuzzers of definition files, game-type
// sources and saved games share it, since a damaged file does its harm here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/clock.h"
#include "engine/game/game.h"
#include "engine/formats/square_register.h"
#include "fuzz_support.h"
#include "engine/gametypes/game_definition.h"
#include "engine/gametypes/gametype_source.h"

namespace pexo::fuzz {

// Every text the game asks for holds the three placeholders, so that
// FillPlaceholders fills them and the messages are not empty.
inline std::string FuzzText(int id) { return "text " + std::to_string(id) + " #1 #2 #3"; }

// A game type with side sums and both diagonals, so that taking over a saved
// game computes captions and aids from its solution.
inline GameDefinition FuzzGameType() {
  const CompiledGameType compiled = CompileGameTypeSource(R"(name: Fuzz
id: 4242
difficulties: 19;27;36
reveal: random
diagonals: both

cages:
  A A . . B
  . . . . B
  . . . . .
  C . . . .
  C . . D D

label left 1: A
label right 1: B
label left 4: C
label bottom 5: D
)");
  PEXO_FUZZ_CHECK(compiled.definition.has_value());
  return *compiled.definition;
}

inline GameTypeSetup SetupOf(const GameDefinition& definition) {
  return GameTypeSetup::FromDefinition(definition, "DEF/fuzz.df5");
}

// Reads what the window shows after an operation.
inline void ReadGameViews(const Game& game) {
  (void)game.WindowCaption();
  (void)game.ProgressCaption(',');
  (void)game.BestTimeCaption();
  (void)game.FileMenu();
  for (const CellView& cell : game.Cells()) (void)cell.text.size();
  for (const auto& [label, caption] : game.Captions()) (void)(label.size() + caption.size());
}

// Starts the game, types into one cell, ticks the clock and checks the board
// once.
inline void Play(Game& game, ManualClock& clock, Random& random, int cell) {
  game.BeginStart("Hráč", random);
  game.FinishStart(std::string("Hráč"));
  game.CellChanged(cell, "7");
  (void)game.Hint();  // the entry above 5 is named, or the next step
  game.CellLeft(cell);
  (void)game.Hint();
  clock.AdvanceMs(1250);
  game.ClockTick();
  game.CheckTick();
  ReadGameViews(game);
}

// Applies the game type and plays a game of level `level` (0..4), or of the
// medium level when the type does not offer that one.
inline void PlayGameType(const GameDefinition& definition, std::uint32_t seed, int level) {
  ManualClock clock;
  Game game(clock, FuzzText);
  Random random(seed);
  SquareRegister squares;
  // The extras beyond the classic game for some of the inputs.
  game.SetOptions({.singleSolution = (seed & 1) != 0, .strictCheck = (seed & 2) != 0});
  game.ApplyGameType(SetupOf(definition));
  game.ChooseDifficulty(game.DifficultyOffered(level) ? level : kMediumDifficulty);
  game.NewGame(squares, random, true);
  Play(game, clock, random, CodeOfIndex(static_cast<int>(random.Below(kCellCount))));
}

}  // namespace pexo::fuzz
