// The register of dealt squares (DAT/stvorce.dat): the unscrambler, the
// inflate and the lines of keys. The first byte chooses what the rest is:
//   0: a whole file as it lies in DAT;
//   1: the bzip2 stream, scrambled here;
//   2 and up: the text of keys, compressed and scrambled here.
// A register that was read writes a file that reads back to the same keys,
// and dealing against it still gives a Latin square.
#include <cstddef>
#include <cstdint>

#include "engine/base/global.h"
#include "engine/board/dealing.h"
#include "engine/game/new_puzzle.h"
#include "engine/board/latin_square.h"
#include "engine/formats/square_register.h"
#include "engine/base/streams.h"
#include "fuzz_support.h"

using namespace pexo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input = fuzz::SplitInput(data, size);
  Bytes file = std::move(input.payload);
  if (input.mode >= 2) CompressStream(file);
  if (input.mode >= 1) ScrambleStream(file);

  SquareRegister squares;
  try {
    squares.FromFileBytes(file);
  } catch (const StreamError&) {
    return 0;  // not a register: it stays empty and the next save replaces it
  }
  PEXO_FUZZ_CHECK(squares.LatinSquareCount() <= squares.Size());

  SquareRegister again;
  again.FromFileBytes(squares.ToFileBytes());
  // Keys that hold a line end cannot exist: lines are split at them.
  PEXO_FUZZ_CHECK(again.Keys() == squares.Keys());
  PEXO_FUZZ_CHECK(again.LatinSquareCount() == squares.LatinSquareCount());

  Random random(static_cast<std::uint32_t>(size));
  const std::optional<Grid> square = DrawNewSquare(DealtBeforeIn(squares), random);
  if (square) {
    PEXO_FUZZ_CHECK(IsLatinSquare(*square));
    PEXO_FUZZ_CHECK(!squares.Contains(*square));
  }
  return 0;
}
