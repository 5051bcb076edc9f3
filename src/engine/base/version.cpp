/*
 * Parses dotted version text into four 16-bit numbers and formats them back; ProgramFileVersion
 * applies the parser to the compiled-in program version.
 */
#include "engine/base/version.h"

#include <charconv>
#include <vector>

#include "engine/base/global.h"

namespace pexo {

std::optional<FileVersion> ParseFileVersion(std::string_view text) {
  FileVersion version{};
  std::size_t part = 0;
  while (true) {
    // Reached with four parts already stored, so a fifth part gives nullopt.
    if (part == version.size()) return std::nullopt;
    const std::size_t dot = text.find('.');
    const std::string_view digits = text.substr(0, dot);
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // An empty field ("1..2", "1.") or trailing non-digits ("1a") fail here.
    if (digits.empty() || error != std::errc() || stop != end || value > 0xFFFF) return std::nullopt;
    version[part++] = static_cast<std::uint16_t>(value);
    // Parts not read keep their zero from initialization.
    if (dot == std::string_view::npos) return version;
    text.remove_prefix(dot + 1);
  }
}

std::string VersionText(const std::optional<FileVersion>& version) {
  std::vector<std::string> numbers;
  for (std::uint16_t n : version.value_or(FileVersion{})) numbers.push_back(std::to_string(n));
  return Join(numbers, ".");
}

std::optional<FileVersion> ProgramFileVersion() { return ParseFileVersion(constants::ProgramVersion); }

}  // namespace pexo
