// The enciphered container of a game-type definition file (.df5): the
// 36384-byte record, compressed with bzip2, closed by "TM" and enciphered as a
// whole with AES-256 under a key that depends on the file's own length.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/read_result.h"
#include "engine/base/record_io.h"

namespace pexo {

inline constexpr std::size_t kDefinitionRecordSize = 36384;
using DefinitionBytes = std::array<std::uint8_t, kDefinitionRecordSize>;

// A definition file is a few kilobytes; anything above this is not one and is
// rejected before it is read whole.
inline constexpr std::uintmax_t kMaxDefinitionFileSize = 4u << 20;

// Decimal N, the container key word, decimal N again.
std::string ContainerKeyString(std::uint64_t file_length);

// Enciphers a record into the bytes of a definition file.
Bytes EncodeDefinition(const DefinitionBytes& record);

// Reads the record of the definition file `path`: Missing or Unreadable as
// ReadWholeFile, TooLarge above kMaxDefinitionFileSize, Damaged when it fails
// the container check ("BZ" first, "TM" last). Throws StreamError when the
// payload is not bzip2 and InOutError ("Read beyond end of file") when it
// inflates to less than a whole record. A longer payload gives its first
// 36384 bytes (and is not inflated further).
ReadResult<DefinitionBytes> ReadDefinitionRecord(const std::filesystem::path& path);
// The same into `record`. Returns false, leaving `record` unchanged, when
// the file does not exist, is larger than kMaxDefinitionFileSize or fails the
// container check ("BZ" first, "TM" last). Throws StreamError when the payload
// is not bzip2 and InOutError ("Read beyond end of file") when it inflates to
// less than a whole record; `record` is unchanged then too. A longer payload
// gives its first 36384 bytes (and is not inflated further).
bool ReadDefinitionFile(const std::filesystem::path& path, DefinitionBytes& record);
// The same over bytes already in memory.
bool DecodeDefinition(Bytes file, DefinitionBytes& record);

// Writes `record` to `path` as a container, replacing the file.
void WriteDefinitionFile(const std::filesystem::path& path, const DefinitionBytes& record);

}  // namespace pexo
