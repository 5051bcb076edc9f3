// The maker's text form of a game type: what a person writes to draw a
// puzzle (cages as a map of letters, labels placed on a side), compiled into a
// definition record and dumped back. assets/gametypes/README.md describes the
// form for makers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gametypes/game_definition.h"

namespace pexo {

// A mistake in a source; line 0 when it concerns the whole source (a missing
// statement).
struct SourceError {
  int line = 0;
  std::string message;
  friend bool operator==(const SourceError&, const SourceError&) = default;
};

struct CompiledGameType {
  // Set exactly when there are no errors. Bytes outside the fields are zero.
  std::optional<GameDefinition> definition;
  std::vector<SourceError> errors;  // in line order
  std::int64_t id = 0;              // the id as written, for the check across sources
  int idLine = 0;                   // 0 when the source has no valid id
};

// Compiles a source (UTF-8) into a game type, validating everything a player
// relies on: cell codes on the board, every shown sum's cells outlined by
// walls and touching its label's row or column, MaxDigit 5, difficulty items
// well formed, a name that fits the record.
CompiledGameType CompileGameTypeSource(std::string_view text);

// The source form of a record. Walls are written as a cage map when a map
// gives exactly these walls and compiles, otherwise drawn as lines. A record
// made by the compiler dumps to a source that compiles to the same bytes;
// fields that the compiler would refuse are written as they are, so that
// compiling the dump names them.
std::string DumpGameTypeSource(const GameDefinition& definition);

// One compiled source in a set that is checked for unique ids.
struct SourceId {
  std::string source;  // the file name used in messages
  int line = 0;        // the line of its id
  std::int64_t id = 0;
};

// Messages "file:line: ..." for every id that repeats an earlier one, or
// repeats its low 32 bits (the menu tells game types apart by those).
std::vector<std::string> CheckUniqueIds(const std::vector<SourceId>& sources);

// The maker's tool on files. Each returns the messages to print, one per
// mistake, as "file:line: message"; no messages means success.
//
// Compiles `source` into the definition file `output` (written only when the
// source has no mistakes).
std::vector<std::string> CompileGameTypeFile(const std::filesystem::path& source,
                                             const std::filesystem::path& output);
// Compiles every source without writing anything and checks that their ids
// are unique.
std::vector<std::string> CheckGameTypeFiles(const std::vector<std::filesystem::path>& sources);
// The source form of a definition file; nullopt when it is not one.
std::optional<std::string> DumpGameTypeFile(const std::filesystem::path& input);

}  // namespace pexo
