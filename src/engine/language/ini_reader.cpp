#include "engine/language/ini_reader.h"

#include <system_error>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"

namespace pexo {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names compare without regard to the case of ASCII letters; every section
// and key the program asks for is ASCII.
std::u16string Fold(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

std::u16string FoldUtf8(std::string_view name) { return Fold(Utf8ToUtf16(name)); }

// One pair of matching quotation marks around the whole value goes.
std::u16string_view Unquote(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Windows-1250 bytes as UTF-16 code units. The five bytes the code page
// leaves undefined become the control characters of the same value, as the
// platform's conversion gives them, so that they still sign with their own
// byte.
std::u16string Cp1250ToUnits(std::span<const std::uint8_t> bytes) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::u32string points = Utf8ToUtf32(CodePageToUtf8(raw, kCentralEuropeanPage));
  std::u16string out;
  out.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t cp = points[i];
    out += cp == 0xFFFD && i < bytes.size() ? static_cast<char16_t>(bytes[i]) : static_cast<char16_t>(cp);
  }
  return out;
}

}  // namespace

IniFile IniFile::Parse(std::span<const std::uint8_t> bytes) {
  IniFile file;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    file.ParseUnits(units);
  } else {
    file.ParseUnits(Cp1250ToUnits(bytes));
  }
  return file;
}

void IniFile::ParseUnits(std::u16string_view text) {
  // Entries before the first section header, and those of a repeated
  // section, can never be looked up.
  Section* current = nullptr;
  for (const std::u16string& untrimmed : SplitLines(text)) {
    const std::u16string_view line = Trim(untrimmed);
    if (line.empty()) continue;

    if (line.front() == u'[') {
      const std::size_t close = line.rfind(u']');
      if (close == std::u16string_view::npos || close == 0) continue;
      auto [it, inserted] = sections_.try_emplace(Fold(Trim(line.substr(1, close - 1))));
      current = inserted ? &it->second : nullptr;
      continue;
    }

    const std::size_t eq = line.find(u'=');
    // A line without "=" names no value: lookups of it give the default.
    if (!current || eq == std::u16string_view::npos) continue;
    const std::u16string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::u16string_view value = Unquote(Trim(line.substr(eq + 1)));
    if (value.size() > kIniValueMaxUnits) value = value.substr(0, kIniValueMaxUnits);
    current->try_emplace(Fold(key), value);
  }
}

std::optional<std::u16string> IniFile::FindUnits(std::string_view section, std::string_view key) const {
  const auto s = sections_.find(FoldUtf8(section));
  if (s == sections_.end()) return std::nullopt;
  const auto k = s->second.find(FoldUtf8(key));
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  auto units = FindUnits(section, key);
  if (!units) return std::nullopt;
  return Utf16ToUtf8(*units);
}

std::string IniFile::Value(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = Find(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

IniLoadResult LoadIniFile(const std::filesystem::path& path) {
  IniLoadResult result;
  std::optional<Bytes> bytes;
  try {
    bytes = ReadWholeFile(path, kIniMaxFileSize);
  } catch (const InOutError&) {
    result.state = IniFileState::Unreadable;
    return result;
  }
  if (!bytes) {
    std::error_code ec;
    result.state = std::filesystem::exists(path, ec) ? IniFileState::Unreadable : IniFileState::Missing;
    return result;
  }
  result.file = IniFile::Parse(*bytes);
  result.state = IniFileState::Read;
  return result;
}

}  // namespace pexo
