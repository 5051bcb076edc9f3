// The reader of puzzle codes, which takes whatever the player types or
// pastes, and the puzzle a code gives among the listed game types, dealt
// and played. The first byte chooses the layer the rest feeds:
//   0 (and any mode not below): the text as typed;
//   1: the fields of a code (version, level, square number, revealed cells,
//      game type, 13 bytes), packed with a right check, so that inputs reach
//      past the check; then one character of it changed and two swapped,
//      which must be refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/board/latin_square.h"
#include "engine/board/puzzle_code.h"
#include "engine/game/given_puzzle.h"
#include "fuzz_game.h"

using namespace pexo;

namespace {

// The code as the reader takes it: without blanks and hyphens, upper case,
// O as 0, I and L as 1.
std::string Canonical(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    c = AsciiUpper(c);
    out += c == 'O' ? '0' : c == 'I' || c == 'L' ? '1' : c;
  }
  return out;
}

const std::vector<GameTypeItem>& Listed() {
  static const std::vector<GameTypeItem> items = [] {
    GameTypeItem item;
    item.definition = fuzz::FuzzGameType();
    item.name = item.definition.name;
    item.path = "DEF/fuzz.df5";
    item.tag = GameTypeTag(item.definition.gameTypeId);
    return std::vector<GameTypeItem>{item};
  }();
  return items;
}

// A code found among the listed types is dealt like New game and played.
void Deal(const CodedPuzzle& coded, const std::string& canonical) {
  PEXO_FUZZ_CHECK(coded.gameType < Listed().size());
  const GivenPuzzle& given = coded.puzzle;
  const Board& board = given.puzzle.board;
  PEXO_FUZZ_CHECK(board.givens == GivensOf(board.solution, RevealedMask(board.givens)));
  ManualClock clock;
  Game game(clock, fuzz::FuzzText);
  Random random(given.puzzle.board.solution[0]);
  SquareRegister squares;
  game.ApplyGameType(fuzz::SetupOf(Listed()[coded.gameType].definition));
  PEXO_FUZZ_CHECK(!game.NewGame(given, squares, true) || given.level == kMediumDifficulty);
  PEXO_FUZZ_CHECK(game.ChooseDifficulty(given.level));
  PEXO_FUZZ_CHECK(game.NewGame(given, squares, true));
  PEXO_FUZZ_CHECK(squares.Size() == 1 && !game.IsDailyPuzzle());
  PEXO_FUZZ_CHECK(game.PuzzleCode() == canonical);
  // Started, a digit typed and the board checked; the hint and the rest of
  // a game are the other game fuzzers' (fuzz::Play), whose pace this keeps.
  const int cell = CodeOfIndex(static_cast<int>(canonical[3]) % kCellCount);
  game.BeginStart("Hráč", random);
  game.FinishStart(std::string("Hráč"));
  game.CellChanged(cell, "3");
  clock.AdvanceMs(1250);
  game.ClockTick();
  game.CheckTick();
  fuzz::ReadGameViews(game);
  PEXO_FUZZ_CHECK(game.PuzzleCode() == canonical);
}

// Reads `text` and checks what came of it.
void Read(std::string_view text) {
  const PuzzleCodeRead read = DecodePuzzleCode(text);
  const std::string canonical = Canonical(text);
  if (!read) {
    if (read.failure == PuzzleCodeFailure::BadCharacter) {
      PEXO_FUZZ_CHECK(read.position < text.size());
      const char c = AsciiUpper(text[read.position]);
      PEXO_FUZZ_CHECK(kPuzzleCodeAlphabet.find(c) == std::string_view::npos && c != 'O' && c != 'I' && c != 'L');
    }
    if (read.failure == PuzzleCodeFailure::Empty) PEXO_FUZZ_CHECK(canonical.empty());
    if (read.failure == PuzzleCodeFailure::WrongLength) PEXO_FUZZ_CHECK(canonical.size() != kPuzzleCodeLength);
    return;
  }
  // What is read is a puzzle, and its code is the text as the reader took it.
  const PuzzleCode& code = *read.code;
  PEXO_FUZZ_CHECK(code.level >= 0 && code.level < kDifficultyLevels);
  PEXO_FUZZ_CHECK(IsLatinSquare(code.square) && (code.revealed & ~kAllCellsMask) == 0);
  PEXO_FUZZ_CHECK(EncodePuzzleCode(code) == canonical);

  const CodedPuzzle coded = PuzzleOfCode(text, Listed());
  if (coded.outcome == CodedPuzzle::Outcome::GameTypeMissing) {
    PEXO_FUZZ_CHECK(coded.missingGameType == code.gameTypeTag && code.gameTypeTag != Listed()[0].tag);
    return;
  }
  PEXO_FUZZ_CHECK(coded.outcome == CodedPuzzle::Outcome::Found);
  Deal(coded, canonical);
}

std::uint32_t Bits(const Bytes& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) value |= std::uint32_t{at + k < bytes.size() ? bytes[at + k] : 0u} << (8 * k);
  return value;
}

void Fields(const Bytes& payload) {
  PuzzleCodeFields fields;
  fields.version = static_cast<int>(Bits(payload, 0, 1) & 7);
  fields.level = static_cast<int>(Bits(payload, 1, 1) & 7);
  fields.squareIndex = Bits(payload, 2, 3) & 0x3FFFF;
  fields.revealed = Bits(payload, 5, 4) & kAllCellsMask;
  fields.gameTypeBits = Bits(payload, 9, 4);
  // Most inputs name the listed type, so that they are dealt.
  if ((Bits(payload, 1, 1) & 0x80) == 0) fields.gameTypeBits = static_cast<std::uint32_t>(Listed()[0].tag);
  const std::string code = PackPuzzleCode(fields);
  PEXO_FUZZ_CHECK(code.size() == kPuzzleCodeLength);

  const PuzzleCodeRead read = DecodePuzzleCode(code);
  const bool possible =
      fields.version == kPuzzleCodeVersion && fields.level < kDifficultyLevels && fields.squareIndex < kLatinSquareCount;
  PEXO_FUZZ_CHECK(read.code.has_value() == possible);
  if (!possible)
    PEXO_FUZZ_CHECK(read.failure == (fields.version != kPuzzleCodeVersion ? PuzzleCodeFailure::UnknownVersion
                                                                         : PuzzleCodeFailure::OutOfRange));
  if (possible) {
    PEXO_FUZZ_CHECK(read.code->level == fields.level && read.code->revealed == fields.revealed);
    PEXO_FUZZ_CHECK(static_cast<std::uint32_t>(read.code->gameTypeTag) == fields.gameTypeBits);
    PEXO_FUZZ_CHECK(read.code->square == LatinSquares::All().Square(fields.squareIndex));
    Read(code);
  }

  // One character mistyped, two neighbours swapped: refused by the check.
  const std::size_t at = Bits(payload, 13, 1) % kPuzzleCodeLength;
  std::string typed = code;
  typed[at] = kPuzzleCodeAlphabet[(kPuzzleCodeAlphabet.find(code[at]) + 1 + Bits(payload, 14, 1) % 31) % 32];
  const PuzzleCodeRead read_typed = DecodePuzzleCode(typed);
  PEXO_FUZZ_CHECK(!read_typed && read_typed.failure == PuzzleCodeFailure::CheckFailed);
  if (at + 1 < code.size() && code[at] != code[at + 1]) {
    std::string swapped = code;
    std::swap(swapped[at], swapped[at + 1]);
    const PuzzleCodeRead read_swapped = DecodePuzzleCode(swapped);
    PEXO_FUZZ_CHECK(!read_swapped && read_swapped.failure == PuzzleCodeFailure::CheckFailed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input = fuzz::SplitInput(data, size);
  if (input.mode == 1)
    Fields(input.payload);
  else
    Read(fuzz::AsText(input.payload));
  return 0;
}
