// The pencil marks file beside a saved game (<name>.sav.marks) and the marks
// it gives a game taken over. The input is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/formats/marks_file.h"
#include "fuzz_game.h"

using namespace pexo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText({data, size});
  const std::optional<MarkGrid> parsed = ParseMarks(text);
  if (parsed) {
    // Only digits 1..9 are marked, and the file's text gives the same marks.
    for (std::uint16_t cell : *parsed) PEXO_FUZZ_CHECK((cell & ~0x3FEu) == 0);
    PEXO_FUZZ_CHECK(ParseMarks(MarksText(*parsed)) == parsed);
  }
  const std::filesystem::path saved = fuzz::Scratch().path() / "game.sav";
  fuzz::PutFile(MarksFilePath(saved), {data, size});
  const MarkGrid read = ReadMarksFile(saved);
  PEXO_FUZZ_CHECK(read == (size <= 4096 ? parsed.value_or(MarkGrid{}) : MarkGrid{}));

  // A game takes the marks only in its empty cells and for its digits. One
  // game, dealt and started once, takes the marks of every input.
  static const GameDefinition definition = fuzz::FuzzGameType();
  static ManualClock clock;
  static Game& game = []() -> Game& {
    static Game started(clock, fuzz::FuzzText);
    Random random(11);
    SquareRegister squares;
    started.ApplyGameType(fuzz::SetupOf(definition));
    started.NewGame(squares, random, true);
    fuzz::Play(started, clock, random, CodeOfIndex(12));
    return started;
  }();
  game.SetMarks(read);
  (void)game.ToggleMark(CodeOfIndex(static_cast<int>(size % kCellCount)), static_cast<int>(size % 11));
  const int top = fuzz::SetupOf(definition).rules.maxDigit;
  for (int i = 0; i < kCellCount; ++i) {
    const std::uint16_t marks = game.Marks()[static_cast<std::size_t>(i)];
    PEXO_FUZZ_CHECK(marks == 0 || game.Cells()[static_cast<std::size_t>(i)].text.empty());
    PEXO_FUZZ_CHECK((marks >> (top + 1)) == 0 && (marks & 1u) == 0);
  }
  fuzz::ReadGameViews(game);
  return 0;
}
