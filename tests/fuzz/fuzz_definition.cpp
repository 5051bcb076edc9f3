// Definition files (.df5): the container check, the cipher, the bounded
// inflate, the typed record and what a game does with a game type read from
// a file, and what the game-type editor reads of it. The first byte chooses what the rest is, so that mutations also
// reach past the cipher and the compression:
//   0: a whole file as it lies in DEF;
//   1: the bzip2 payload, closed with "TM" and enciphered here;
//   2: a record, compressed, closed and enciphered here (a short one is
//      zero-filled to 36384 bytes);
//   3 and up: changes to the record of a game type with sums, diagonals and
//      levels, three bytes each (offset, little-endian, and the new byte),
//      so that small inputs reach every field of the record.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "fuzz_game.h"
#include "fuzz_support.h"
#include "engine/gametypes/game_definition.h"
#include "engine/gametypes/gametype_design.h"
#include "engine/gametypes/gametype_source.h"

using namespace pexo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input = fuzz::SplitInput(data, size);
  Bytes file;
  switch (input.mode) {
    case 0:
      file = std::move(input.payload);
      break;
    case 1:
      file = test::Container(std::move(input.payload));
      break;
    default: {
      Bytes record;
      if (input.mode == 2) {
        record = std::move(input.payload);
        record.resize(kDefinitionRecordSize, 0);
      } else {
        static const DefinitionBytes base = fuzz::FuzzGameType().ToRecord();
        record.assign(base.begin(), base.end());
        for (std::size_t i = 0; i + 3 <= input.payload.size(); i += 3) {
          const std::size_t at = (input.payload[i] | (input.payload[i + 1] << 8)) % kDefinitionRecordSize;
          record[at] = input.payload[i + 2];
        }
      }
      CompressStream(record);
      file = test::Container(std::move(record));
      break;
    }
  }

  DefinitionBytes record{};
  try {
    if (!DecodeDefinition(file, record)) return 0;
  } catch (const StreamError&) {
    return 0;  // not bzip2: the scan skips the file
  } catch (const InOutError&) {
    return 0;  // inflates to less than a record
  }

  const GameDefinition definition = GameDefinition::FromRecord(record);
  // Writing a record that was read changes no byte of it.
  PEXO_FUZZ_CHECK(definition.ToRecord() == record);
  // Encoding it again gives a file that reads back to the same record.
  DefinitionBytes again{};
  PEXO_FUZZ_CHECK(DecodeDefinition(EncodeDefinition(record), again) && again == record);

  (void)DressBoard(definition);
  // A record no compiler made dumps to a source that names its faults. When
  // that source compiles, the record it gives dumps and compiles to itself.
  const CompiledGameType recompiled = CompileGameTypeSource(DumpGameTypeSource(definition));
  if (recompiled.definition) {
    const CompiledGameType twice = CompileGameTypeSource(DumpGameTypeSource(*recompiled.definition));
    PEXO_FUZZ_CHECK(twice.definition && twice.definition->ToRecord() == recompiled.definition->ToRecord());
  }

  // The game-type editor opens any file of DEF: a record read into a design
  // is checked and written back; a design without problems gives a record
  // that reads back into the same design.
  if (const std::optional<GameTypeDesign> design = DesignOfDefinition(definition)) {
    const bool ready = CheckGameTypeDesign(*design, {definition.gameTypeId + 1}).empty();
    const GameDefinition written = DefinitionOfDesign(*design);
    if (ready) {
      const std::optional<GameTypeDesign> back = DesignOfDefinition(written);
      PEXO_FUZZ_CHECK(back && DefinitionOfDesign(*back).ToRecord() == written.ToRecord());
    }
  }

  fuzz::PlayGameType(definition, static_cast<std::uint32_t>(size), static_cast<int>(size % kDifficultyCount));
  return 0;
}
