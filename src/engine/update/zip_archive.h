// The ZIP archives of the update server: one named entry extracted into a
// folder, and archives written by the maker's publishing tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/record_io.h"

namespace pexo::update {

// No entry of an update inflates to more; a "zip bomb" stops here.
inline constexpr std::uint64_t kMaxEntryBytes = 64u << 20;

// Extracts the entry `entryName` of `archive` into `folder` as a file of the
// same name, replacing an existing one. `entryName` must be a bare file
// name: one with a folder part, "..", or a drive is refused. Returns false,
// writing nothing, when the archive cannot be read (missing, damaged,
// corrupt data, a wrong checksum), has no such entry, or the entry inflates
// beyond `maxBytes`; never throws for bad archives.
bool ExtractZipEntry(const std::filesystem::path& archive, std::string_view entryName,
                     const std::filesystem::path& folder, std::uint64_t maxBytes = kMaxEntryBytes);

// Writes a deflated ZIP archive of the given entries (name, content),
// replacing `archive`. Throws InOutError when it cannot be written.
void WriteZipArchive(const std::filesystem::path& archive,
                     const std::vector<std::pair<std::string, Bytes>>& entries);

}  // namespace pexo::update
