// Whole-file reading and safe replacing of files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/data/read_result.h"
#include "engine/data/record_io.h"

namespace pexo {

// An input/output failure: a file that cannot be created, written or read,
// or a record read past the end of its data ("Read beyond end of file").
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kReadBeyondEnd = "Read beyond end of file";

// Reads a whole file: Missing when it does not exist, Unreadable when it is
// no regular file or cannot be read. Throws InOutError when it is larger than
// `max_size` bytes, so a hostile file is never read into memory whole.
ReadResult<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t max_size);

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so that a crash leaves either the old or the new
// file whole. Throws InOutError on failure (the old file is then untouched).
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// Appends `data` at byte `offset` of `path` (creating it), cutting the file
// there first: used for record files whose damaged tail is overwritten.
void WriteFileAt(const std::filesystem::path& path, std::uintmax_t offset, std::span<const std::uint8_t> data);

}  // namespace pexo
