// Hashes of the program's files: FileMd5Hex, the cache of local hashes kept
// in the settings (FileHashCache), and the files an update covers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pexo::update {

// The command-line argument that rebuilds the cache at start.
inline constexpr std::string_view kRebuildHashesArgument = "-rebmd5";

// The MD5 of a file's bytes as 32 upper-case hexadecimal digits. Throws
// InOutError when the file cannot be opened for reading.
std::string FileMd5Hex(const std::filesystem::path& path);

// The files of `programFolder` that an update covers, as manifest names in
// the order of the patterns: the program file, *.rtf beside it, HLP/*.ths,
// the shared libraries (*.so) beside it, INI/*.ini and, with
// `withDefinitions`, DEF/*.df5 and DEF/*.df6. Extensions match without
// regard to case; only regular files count (no links, folders or devices);
// names are sorted within each pattern. The program file is listed only
// when it exists.
std::vector<std::string> UpdateCoveredFiles(const std::filesystem::path& programFolder, bool withDefinitions);

// Builds the cache at start: kept as loaded when `argument` is not -rebmd5
// and `hashCacheBuilt` is set; otherwise cleared and filled with "name;MD5" of the
// program file, *.rtf, HLP/*.ths, *.so and INI/*.ini (names without folder).
// `hashCacheBuilt` is set when all of it succeeded; an error (a missing program
// file, an unreadable file) ends the build there, keeping the entries made.
void BuildFileHashCache(const std::filesystem::path& programFolder, std::string_view argument,
                        std::vector<std::string>& cache, bool& hashCacheBuilt);

}  // namespace pexo::update
