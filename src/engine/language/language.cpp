/*
 * Maps each language index to its code, menu caption and file, and loads that file through the INI
 * reader. Loading checks that the classic texts are present and verifies the signature.
 * LoadStartLanguage falls back across the table when the wanted file cannot speak. Captions carry
 * text ids after "~", and placeholders "#n" are filled in turn. BuildLanguageFile checks a UTF-8
 * source line by line, writes UTF-16LE text, and signs it by parsing that text back with the same
 * reader and signature the program uses.
 */
#include "engine/language/language.h"

#include <array>
#include <limits>
#include <map>
#include <utility>

#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/streams.h"

namespace pexo {
namespace {

struct LanguageEntry {
  std::string_view code;
  std::string_view item_caption;
  std::string_view iso_code;
};

// The array position is the language index, and it matches the number in each caption.
// LoadStartLanguage tries the entries in this order, so Slovak at position 0 is the first
// fallback.
constexpr std::array<LanguageEntry, kLanguageCount> kLanguages = {{
    {"svk", "0 - Slovenčina", "sk"},
    {"cze", "1 - Čeština", "cs"},
    {"eng", "2 - English", "en"},
    {"deu", "3 - Deutsch", "de"},
    {"hun", "4 - Hungary", "hu"},
    {"pol", "5 - Polski", "pl"},
    {"ukr", "6 - Ukraine", "uk"},
}};

// Every table lookup goes through this, so an index such as -1 or 7 yields "xxx" or an empty view
// instead of reading past the array.
bool InTable(int index) { return index >= 0 && index < kLanguageCount; }

// Only the low byte of each code unit is kept: "č" (U+010D) contributes 0x0D, and "A" (U+0041)
// contributes 0x41.
void AppendLowBytes(Bytes& out, std::u16string_view units) {
  for (char16_t unit : units) out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
}

}  // namespace

std::string_view LanguageCode(int index) {
  return InTable(index) ? kLanguages[static_cast<std::size_t>(index)].code : kUnknownLanguageCode;
}

std::string_view LanguageIsoCode(int index) {
  return InTable(index) ? kLanguages[static_cast<std::size_t>(index)].iso_code : std::string_view();
}

std::string_view LanguageItemCaption(int index) {
  return InTable(index) ? kLanguages[static_cast<std::size_t>(index)].item_caption : std::string_view();
}

// For example, index 2 gives "texty_eng.ini", and index 9 gives "texty_xxx.ini".
std::string LanguageFileName(int index) { return "texty_" + std::string(LanguageCode(index)) + ".ini"; }

std::filesystem::path LanguageFilePath(const std::filesystem::path& program_folder, int index) {
  return program_folder / std::string(folders::Ini) / LanguageFileName(index);
}

std::string MissingLanguageFileText(std::string_view file_name) {
  return "Subor " + std::string(file_name) + " neexistuje!";
}

std::string LanguageSignature(const IniFile& file) {
  Bytes signed_bytes;
  const std::u16string run_end = Utf8ToUtf16(kTextRunEnd);
  // With texts 0 to 4 present and 5 absent, only 0 to 4 are signed, and a text 7 is ignored.
  for (int id = 0; id < kMaxSignedTexts; ++id) {
    const auto text = file.FindUnits(kTextSection, std::to_string(id));
    if (!text || *text == run_end) break;
    AppendLowBytes(signed_bytes, *text);
  }
  // An absent description adds no bytes, just as an empty one does.
  for (std::string_view key : kSignedDescriptionKeys)
    if (const auto value = file.FindUnits(kSignSection, key)) AppendLowBytes(signed_bytes, *value);
  return StreamSignature(signed_bytes);
}

bool VerifyLanguageSignature(const IniFile& file) {
  // The stored value is compared as UTF-8 text with the freshly computed signature.
  const auto stored = file.Find(kSignSection, kSignatureKey);
  return stored && *stored == LanguageSignature(file);
}

std::optional<int> CaptionTextId(std::string_view caption) {
  const std::size_t tilde = caption.find('~');
  if (tilde == std::string_view::npos) return std::nullopt;
  // For "A~12~x" the part is "12"; for "Nova hra~" it is empty, so the result is nullopt.
  std::string_view part = caption.substr(tilde + 1);
  part = part.substr(0, part.find('~'));
  if (part.empty()) return std::nullopt;
  long long value = 0;
  // ParseInt works in long long, so a value such as "3000000000" is rejected here rather than
  // narrowed.
  if (!ParseInt(part, value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    throw TextIdError("'" + std::string(part) + "' is not a valid integer value");
  return static_cast<int>(value);
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out(text);
  int number = 1;
  // The counter advances once per value: "#1 of #2" with {"3", "5"} becomes "3 of 5".
  for (std::string_view value : values) out = Replace(out, "#" + std::to_string(number++), value);
  return out;
}

Language::Language(std::filesystem::path program_folder) : program_folder_(std::move(program_folder)) {}

LanguageLoadResult Language::LoadLanguage(int index) {
  // The index is taken before the file is read, so even a failed load leaves this language
  // current.
  index_ = index;
  LanguageLoadResult result;
  result.file_name = LanguageFileName(index);
  IniLoadResult loaded = LoadIniFile(LanguageFilePath(program_folder_, index));
  result.file_missing = loaded.state == IniFileState::Missing;
  // An unreadable file is not Missing, yet it parses to no entries, so the check of id 0 marks it
  // damaged. The loop stops at the first absent id.
  for (int id = 0; id < kClassicTextCount && !result.file_missing && !result.file_damaged; ++id)
    result.file_damaged = !loaded.file.Find(kTextSection, std::to_string(id));
  file_ = std::move(loaded.file);
  // A missing or empty file has no "sign" value, so it never verifies.
  verified_ = VerifyLanguageSignature(file_);
  result.verified = verified_;
  return result;
}

StartLanguage LoadStartLanguage(Language& language, int wanted) {
  StartLanguage start;
  // Each LoadLanguage replaces the current file, so a failed attempt is overwritten by the next
  // one.
  start.loaded = language.LoadLanguage(wanted);
  if (start.loaded.Usable()) return start;
  // Slovak is the first of the table.
  for (int index = 0; index < kLanguageCount; ++index) {
    if (index == wanted) continue;
    LanguageLoadResult loaded = language.LoadLanguage(index);
    if (!loaded.Usable()) continue;
    start.fell_back = true;
    // This still holds the file name from the first, failed attempt at `wanted`.
    start.wanted_file = start.loaded.file_name;
    start.loaded = std::move(loaded);
    return start;
  }
  // Nothing to speak from: the wanted language, as the message names it.
  language.LoadLanguage(wanted);
  // This is forced true so the caller shows the missing-file message even when the wanted file
  // only proved damaged.
  start.loaded.file_missing = true;
  return start;
}

std::string Language::LanguageText(int id) const {
  return file_.Value(kTextSection, std::to_string(id), kMissingText);
}

std::string Language::FormatText(int id, std::initializer_list<std::string_view> values) const {
  return FillPlaceholders(LanguageText(id), values);
}

std::string Language::TranslateCaption(std::string_view caption) const {
  const auto id = CaptionTextId(caption);
  return id ? LanguageText(*id) : std::string(caption);
}

// ---- Building signed files from their sources ----

namespace {

[[noreturn]] void SourceFault(std::size_t line, const std::string& what) {
  // The line numbers are 1-based, counted over the LF-split source, blank lines included.
  throw LanguageSourceError("line " + std::to_string(line) + ": " + what);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing '\r' is removed because lines are split at LF only, so a CR LF source parses the
  // same as an LF one.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// A decimal id as the program asks for it: no sign, no leading zeros.
std::optional<int> SourceTextId(std::string_view key) {
  // At most six digits keeps ids within kMaxSignedTexts and clear of int overflow. "0" is
  // accepted; "07" and "-1" are not.
  if (key.empty() || key.size() > 6 || (key.size() > 1 && key.front() == '0')) return std::nullopt;
  int id = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

void AppendLine(std::u16string& out, std::string_view text) {
  out += Utf8ToUtf16(text);
  out += u"\r\n";
}

Bytes ToUtf16LeWithMark(std::u16string_view text) {
  Bytes bytes{0xFF, 0xFE};
  bytes.reserve(2 + text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace

Bytes BuildLanguageFile(std::string_view source) {
  source = WithoutByteOrderMark(source);

  enum class Part { None, Text, Sign } part = Part::None;
  std::map<int, std::string> texts;
  std::map<std::string, std::string> descriptions;

  const std::vector<std::string> lines = SplitLines(source, LineEnds::Lf);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t line_number = i + 1;
    const std::string_view line = TrimBlanks(lines[i]);
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      if (line == "[text]") part = Part::Text;
      else if (line == "[sign]") part = Part::Sign;
      else SourceFault(line_number, "unknown section " + std::string(line));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) SourceFault(line_number, "expected key=value");
    const std::string key(TrimBlanks(line.substr(0, eq)));
    const std::string value(TrimBlanks(line.substr(eq + 1)));

    const std::u16string units = Utf8ToUtf16(value);
    // Invalid UTF-8 does not survive the trip through UTF-16 and back unchanged, so any difference
    // means the source bytes were invalid.
    if (Utf16ToUtf8(units) != value) SourceFault(line_number, "the text is not valid UTF-8");
    if (units.size() > kIniValueMaxUnits) SourceFault(line_number, "the text is longer than 2047 characters");
    // This mirrors Unquote in the reader: such a value would lose its quotes when read back and
    // sign differently from what was written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      SourceFault(line_number, "enclosing quotation marks would be dropped when the file is read");

    if (part == Part::Text) {
      const auto id = SourceTextId(key);
      if (!id) SourceFault(line_number, "a text id is a decimal number without leading zeros: " + key);
      if (value.find('~') != std::string::npos)
        SourceFault(line_number, "a text must not hold '~', the translation would take it for an id");
      if (value == kTextRunEnd) SourceFault(line_number, "\"-----\" would end the signed texts");
      if (!texts.emplace(*id, value).second) SourceFault(line_number, "text " + key + " is given twice");
    } else if (part == Part::Sign) {
      bool known = false;
      for (std::string_view k : kSignedDescriptionKeys) known = known || k == key;
      if (!known) SourceFault(line_number, "section [sign] holds only author, version, date and language");
      if (!descriptions.emplace(key, value).second) SourceFault(line_number, key + " is given twice");
    } else {
      SourceFault(line_number, "an entry before the first section");
    }
  }

  int expected = 0;
  // The map yields ids in ascending order: ids {0, 1, 3} throw "text 2 is missing", while an empty
  // map passes this loop and is caught on the next check.
  for (const auto& [id, text] : texts) {
    if (id != expected) throw LanguageSourceError("text " + std::to_string(expected) + " is missing");
    ++expected;
  }
  if (texts.empty()) throw LanguageSourceError("the source holds no texts");
  for (std::string_view key : kSignedDescriptionKeys)
    if (!descriptions.contains(std::string(key)))
      throw LanguageSourceError("section [sign] lacks " + std::string(key));

  std::u16string text;
  AppendLine(text, "[" + std::string(kTextSection) + "]");
  for (const auto& [id, value] : texts) AppendLine(text, std::to_string(id) + "=" + value);
  AppendLine(text, "");
  AppendLine(text, "[" + std::string(kSignSection) + "]");
  for (std::string_view key : kSignedDescriptionKeys)
    AppendLine(text, std::string(key) + "=" + descriptions[std::string(key)]);

  // The signature is computed by reading the file back exactly as the program
  // will, so that the program and this builder cannot disagree.
  const std::string signature = LanguageSignature(IniFile::Parse(ToUtf16LeWithMark(text)));
  // The key "sign" is not among kSignedDescriptionKeys, so appending it does not change the
  // signature just computed.
  AppendLine(text, std::string(kSignatureKey) + "=" + signature);
  Bytes bytes = ToUtf16LeWithMark(text);
  // The final bytes are parsed again so that any difference between the written file and the
  // signed one is caught before the file is returned.
  if (!VerifyLanguageSignature(IniFile::Parse(bytes)))
    throw LanguageSourceError("the built file does not verify");
  return bytes;
}

}  // namespace pexo
