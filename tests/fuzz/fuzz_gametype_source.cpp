// The game-type compiler over any text: it either names the mistakes or gives
// a record, and a record's dump compiles back to the very same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_game.h"
#include "fuzz_support.h"
#include "engine/gametypes/game_definition.h"
#include "engine/gametypes/gametype_source.h"

using namespace pexo;

// Compiles the raw bytes as game-type source, requires that a record survives a dump and recompile
// unchanged, then plays a game over it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CompiledGameType compiled = CompileGameTypeSource(text);
  // A compile gives a record exactly when it lists no errors, and each listed error carries a
  // message.
  PEXO_FUZZ_CHECK(compiled.definition.has_value() == compiled.errors.empty());
  for (const SourceError& error : compiled.errors) PEXO_FUZZ_CHECK(!error.message.empty());
  (void)CheckUniqueIds({{"a.txt", compiled.idLine, compiled.id}, {"b.txt", compiled.idLine, compiled.id}});
  if (!compiled.definition) return 0;

  const DefinitionBytes record = compiled.definition->ToRecord();
  const std::string dump = DumpGameTypeSource(*compiled.definition);
  const CompiledGameType again = CompileGameTypeSource(dump);
  // When the dump does not compile, its errors and text go to stderr first, so the check below
  // fails with the offending source visible.
  if (!again.definition) {
    for (const SourceError& error : again.errors)
      std::fprintf(stderr, "dump line %d: %s\n", error.line, error.message.c_str());
    std::fprintf(stderr, "--- dump:\n%s---\n", dump.c_str());
  }
  PEXO_FUZZ_CHECK(again.definition.has_value());
  if (again.definition->ToRecord() != record) std::fprintf(stderr, "--- dump:\n%s---\n", dump.c_str());
  PEXO_FUZZ_CHECK(again.definition->ToRecord() == record);
  // The dump of the recompiled record must equal the first dump, so dumping is stable after one
  // round.
  PEXO_FUZZ_CHECK(DumpGameTypeSource(*again.definition) == dump);

  // The input size seeds the game's random numbers and, taken modulo kDifficultyCount, picks the
  // level to play.
  fuzz::PlayGameType(GameDefinition::FromRecord(record), static_cast<std::uint32_t>(size),
                     static_cast<int>(size % kDifficultyCount));
  return 0;
}
