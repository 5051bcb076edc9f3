// Saved games (SAV/*.sav): the 80000-byte record, every field read from it,
// the checks of a file read from disk, and the game taking the record over and
// playing on. An input shorter than a record is also read zero-filled, so
// short inputs reach the fields too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/global.h"
#include "engine/formats/game_state.h"
#include "fuzz_game.h"
#include "fuzz_support.h"

using namespace pexo;

namespace {

void ReadEveryField(const GameState& state) {
  (void)state.PlayerName();
  (void)FormatLongTime(state.StartTime());
  (void)FormatLongTime(state.CurrentTime());
  (void)FormatLongTime(state.ElapsedTime());
  (void)DecodeDateTime(state.SavedAt());
  (void)FormatShortDate(state.SavedAt());
  (void)state.GameTypeId();
  for (const std::string& text : {state.NotesText(), state.MessagesText(), state.ErrorListText()}) {
    for (const std::string& line : SplitLines(text)) PEXO_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  }
  (void)state.GetBoard();
  (void)state.DefinitionPath();
  (void)state.SavePath();
  (void)state.ErrorCount();
  (void)state.ProgressPercent();
  (void)state.GameRunning();
  (void)state.HasNotice();
  const std::vector<std::string> aids = state.AidLines();
  PEXO_FUZZ_CHECK(aids.size() <= kAidSlotCount);
  for (const std::string& line : aids) PEXO_FUZZ_CHECK(line != kEmptyAidSlot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const GameDefinition gameType = fuzz::FuzzGameType();

  const std::span<const std::uint8_t> bytes(data, size);
  std::optional<GameState> state = GameState::FromBytes(bytes);
  PEXO_FUZZ_CHECK(state.has_value() == (size >= kGameStateSize));
  if (!state) {
    GameState::Record record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    state = GameState::FromBytes(record);
  }
  ReadEveryField(*state);

  // As the program opens a saved game: the file is read and checked, then the
  // game type applied and the record taken over.
  const std::filesystem::path path = fuzz::PutFile(fuzz::Scratch().path() / "SAV" / "fuzz.sav", bytes);
  const GameFileResult read = ReadGameFile(path);
  if (size < kGameStateSize) PEXO_FUZZ_CHECK(!read && read.Failure() == ReadFailure::TooShort);
  if (read.has_value()) PEXO_FUZZ_CHECK(!read.value().SavePath().empty());

  ManualClock clock;
  Game game(clock, fuzz::FuzzText);
  Random random(static_cast<std::uint32_t>(size));
  game.ApplyGameType(fuzz::SetupOf(gameType));
  game.TakeOverSaved(*state);
  fuzz::ReadGameViews(game);
  (void)game.ClockCaption();
  fuzz::Play(game, clock, random, 11);
  return 0;
}
