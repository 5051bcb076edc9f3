// The version number of a program file: four 16-bit numbers (major, minor,
// release, build), as the about window and the update check show them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexo {

using FileVersion = std::array<std::uint16_t, 4>;

// Reads "1.2.3.4"; fewer than four numbers are completed with 0 ("1.2" is
// 1.2.0.0). nullopt for anything else: empty text, more than four parts, a
// part that is not a decimal number or that exceeds 65535.
std::optional<FileVersion> ParseFileVersion(std::string_view text);

// The four numbers joined by "."; "0.0.0.0" for a file without a version.
std::string VersionText(const std::optional<FileVersion>& version);

// The version of this program, compiled in from the build's version number.
std::optional<FileVersion> ProgramFileVersion();

}  // namespace pexo
