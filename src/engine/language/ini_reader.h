// A reader of INI text with the rules of the classic profile-string reader:
// section and key names match regardless of letter case, a value loses its
// surrounding blanks and one pair of enclosing quotation marks and is cut to
// 2047 characters, a file that starts with FF FE is UTF-16 little-endian and
// any other file is single-byte Windows-1250 text. Language files and the
// update manifest are read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pexo {

// The profile-string reader fills a buffer of 2048 characters, terminator
// included, so a longer value comes back cut to this many UTF-16 code units.
inline constexpr std::size_t kIniValueMaxUnits = 2047;

// Ini files are small texts; a larger file is not read into memory and reads
// as a file without entries.
inline constexpr std::uintmax_t kIniMaxFileSize = 4u << 20;

class IniFile {
 public:
  // A file without entries: every lookup gives the caller's default.
  IniFile() = default;

  // Parses the bytes of a file: UTF-16LE when they start with FF FE (an odd
  // last byte is ignored), Windows-1250 otherwise.
  static IniFile Parse(std::span<const std::uint8_t> bytes);

  // The value of `key` in `section` as the reader returns it (trimmed,
  // unquoted, cut), in UTF-16 code units; nullopt when there is no such key.
  // A key written as "key=" is present with the empty value.
  std::optional<std::u16string> FindUnits(std::string_view section, std::string_view key) const;
  // The same in UTF-8.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, or `fallback` when the key is absent.
  std::string Value(std::string_view section, std::string_view key, std::string_view fallback) const;

 private:
  void ParseUnits(std::u16string_view text);

  // Keys of one section, folded to lower case; the first spelling of a key
  // wins, as does the first section of a name.
  using Section = std::unordered_map<std::u16string, std::u16string>;
  std::unordered_map<std::u16string, Section> sections_;
};

enum class IniFileState {
  Read,        // the file was read and parsed
  Missing,     // there is no file at the path
  Unreadable,  // it exists but could not be read, or exceeds kIniMaxFileSize
};

struct IniLoadResult {
  IniFile file;  // without entries unless state is Read
  IniFileState state = IniFileState::Missing;
};

// Reads and parses the file at `path`. Never throws for a bad or hostile
// file: whatever cannot be read gives a file without entries.
IniLoadResult LoadIniFile(const std::filesystem::path& path);

}  // namespace pexo
