/*
 * Reads section "update" of a manifest into a Manifest and writes one back as UTF-16LE INI text,
 * then decides which listed files to offer. SelectUpdates compares each manifest MD5 first with
 * the cache entries and only then with a local hash. The local hash comes from a LocalHash such as
 * LocalFileHash, which OncePerFile can wrap to memoise per name. The user's check-list choice,
 * built with CheckListText and read back with ApplyChoice, gives the names that WriteUpdateList
 * stores one per line and ReadUpdateList reads back; refused names collect across calls and
 * KeepRefusedUpdates clears them by month.
 */
#include "engine/update/manifest.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "engine/update/hash_cache.h"
#include "engine/update/update_paths.h"

namespace pexo::update {
namespace {

constexpr std::string_view kSection = "update";
// The manifest's texts are read into buffers of 255 characters.
constexpr std::size_t kManifestTextLength = 255;

// An optional sign, then decimal digits, or hex digits after 0x/0X; for example "-0x1F" gives -31.
// "0x" alone is too short to count as a prefix, so its 'x' fails as a decimal digit and gives
// nullopt. At most 15 digits are accepted, and even 15 hex digits stay below 2^60, so the value
// cannot overflow long long.
std::optional<long long> ParseManifestInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.size() > 15) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
  }
  return negative ? -value : value;
}

// A missing key and a value ParseManifestInt refuses both give `fallback`.
long long IntValue(const IniFile& ini, std::string_view key, long long fallback) {
  const std::optional<std::string> text = ini.Find(kSection, key);
  if (!text) return fallback;
  return ParseManifestInt(*text).value_or(fallback);
}

std::string TextValue(const IniFile& ini, std::string_view key) {
  return Utf8Left(ini.Value(kSection, key, ""), kManifestTextLength);
}

bool IsDefinitionFile(std::string_view name) {
  return EndsWithIgnoringCase(name, ".df5") || EndsWithIgnoringCase(name, ".df6");
}

}  // namespace

Manifest ReadManifest(const IniFile& ini, DateTime today) {
  const DateTimeParts now = DecodeDateTime(today);
  Manifest manifest;
  ManifestInfo& info = manifest.info;
  info.verDatY = IntValue(ini, "VerDatY", now.year);
  info.verDatM = IntValue(ini, "VerDatM", now.month);
  info.verDatD = IntValue(ini, "VerDatD", now.day);
  info.verRel = IntValue(ini, "VerRel", 0);
  info.verMin = IntValue(ini, "VerMin", 0);
  info.verInf = TextValue(ini, "VerInf");
  info.verTyp = IntValue(ini, "VerTyp", 0);
  info.upd32Rel = IntValue(ini, "Upd32Rel", 0);
  // A negative or missing Suborov leaves count at or below 0, so no entries are read; the keys are
  // numbered from 1.
  const long long count = std::min(IntValue(ini, "Suborov", 0), kMaxManifestFiles);
  for (long long i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    ManifestEntry entry;
    entry.name = TextValue(ini, n + "Subor_nazov");
    entry.md5 = TextValue(ini, n + "Subor_md5");
    entry.required = IntValue(ini, n + "Subor_nutne", 0) != 0;
    // The description is taken as it stands, not cut to kManifestTextLength like the other texts.
    entry.description = ini.Value(kSection, n + "Subor_popis", "");
    manifest.files.push_back(std::move(entry));
  }
  return manifest;
}

// Suborov is written as files.size(), so ReadManifest reads back every entry up to
// kMaxManifestFiles.
Bytes ManifestText(const Manifest& manifest) {
  std::string text = "[update]\r\n";
  auto put = [&text](const std::string& key, std::string value) {
    // A CR or LF left in a value would start a new line that the reader takes as another key.
    for (char& c : value)
      if (c == '\r' || c == '\n') c = ' ';
    text += key + "=" + value + "\r\n";
  };
  const ManifestInfo& info = manifest.info;
  put("VerDatY", std::to_string(info.verDatY));
  put("VerDatM", std::to_string(info.verDatM));
  put("VerDatD", std::to_string(info.verDatD));
  put("VerRel", std::to_string(info.verRel));
  put("VerMin", std::to_string(info.verMin));
  put("VerInf", info.verInf);
  put("VerTyp", std::to_string(info.verTyp));
  put("Upd32Rel", std::to_string(info.upd32Rel));
  put("Suborov", std::to_string(manifest.files.size()));
  for (std::size_t i = 0; i < manifest.files.size(); ++i) {
    const ManifestEntry& file = manifest.files[i];
    const std::string n = std::to_string(i + 1);
    put(n + "Subor_nazov", file.name);
    put(n + "Subor_md5", file.md5);
    put(n + "Subor_nutne", file.required ? "1" : "0");
    put(n + "Subor_popis", file.description);
  }
  // FF FE is the UTF-16LE byte order mark; each code unit then goes low byte first, so 'A'
  // (0x0041) becomes 41 00.
  Bytes bytes = {0xFF, 0xFE};
  for (char16_t unit : Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

LocalHash OncePerFile(LocalHash hash) {
  // The map is shared through a shared_ptr, so every copy of the returned function sees the same
  // answers; nullopt answers are kept as well.
  auto answers = std::make_shared<std::map<std::string, std::optional<std::string>>>();
  return [hash = std::move(hash), answers](const std::string& name) {
    const std::string key = AsciiUpper(name);
    if (const auto found = answers->find(key); found != answers->end()) return found->second;
    // `hash` is called with the spelling of the first request; later spellings reuse that answer.
    return answers->emplace(key, hash(name)).first->second;
  };
}

std::vector<OfferedFile> SelectUpdates(const std::vector<ManifestEntry>& files, const std::vector<std::string>& cache,
                                       const std::vector<std::string>& refused, const LocalHash& localHash) {
  std::vector<OfferedFile> offered;
  for (const ManifestEntry& file : files) {
    // A name that could leave the program folder is never offered, hashed or fetched.
    if (!IsSafeManifestName(file.name)) continue;
    // If no cache entry names the file, cached stays empty, so an empty manifest MD5 equals it and
    // the file is skipped before any local hashing.
    std::string hash = file.md5;
    std::string cached;
    // The match is a substring test, so the first entry whose text contains the name anywhere is
    // taken.
    for (const std::string& entry : cache)
      if (entry.find(file.name) != std::string::npos) {
        cached = Field(entry, ';', 2);
        if (const auto semicolon = cached.find(';'); semicolon != std::string::npos) cached.resize(semicolon);
        break;
      }
    if (hash == cached) continue;
    const std::optional<std::string> found = localHash(file.name);
    // nullopt means the name resolves outside the program folder; such a file is skipped.
    if (!found) continue;
    const std::string& local = *found;
    // An existing definition file is never replaced: its hash is made to agree.
    if (IsDefinitionFile(file.name) && !local.empty()) hash = local;
    // For example, manifest "AB..." against a local empty string (file missing) is a candidate;
    // equal non-empty hashes are not.
    const bool candidate = hash != local || (hash.empty() && local.empty());
    if (!candidate) continue;
    const std::string upper = AsciiUpper(file.name);
    bool declined = false;
    for (const std::string& name : refused) declined = declined || SameTextIgnoringCase(name, upper);
    if (declined) continue;
    offered.push_back({file.name, file.required, file.description});
  }
  return offered;
}

std::optional<std::string> LocalFileHash(const std::filesystem::path& programFolder, const std::string& name) {
  const std::optional<std::filesystem::path> path = ResolveManifestName(programFolder, name);
  if (!path) return std::nullopt;
  std::error_code ec;
  // An error from exists() is treated like a missing file and gives an empty hash; only a read
  // failure in FileMd5Hex can throw.
  if (!std::filesystem::exists(*path, ec)) return std::string();
  return FileMd5Hex(*path);
}

void KeepRefusedUpdates(std::vector<std::string>& refused, int& updateCheckMonth, int month) {
  // A check in the same month keeps the list; only a strictly larger month number clears it.
  if (month > updateCheckMonth) refused.clear();
  updateCheckMonth = month;
}

std::vector<std::string> ApplyChoice(const std::vector<CheckListItem>& items, std::vector<std::string>& refused) {
  std::vector<std::string> chosen;
  for (const CheckListItem& item : items) {
    if (item.checked)
      chosen.push_back(TrimControls(item.text));
    else
      refused.push_back(AsciiUpper(TrimControls(item.text)));
  }
  return chosen;
}

std::string CheckListText(const OfferedFile& file) { return file.required ? file.name + " " : file.name; }

// Pairs with CheckListText: "pexo.exe " (a trailing blank) marks a required file, and "pexo.exe"
// does not.
bool IsRequiredItem(std::string_view text) { return !text.empty() && text.back() == ' '; }

void WriteUpdateList(const std::filesystem::path& path, const std::vector<std::string>& names) {
  std::string text;
  // Each name is converted from UTF-8 to the ANSI code page; ReadUpdateList converts it back.
  for (const std::string& name : names) text += Utf8ToAnsi(name) + "\r\n";
  WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> ReadUpdateList(const std::filesystem::path& path) {
  std::vector<std::string> names;
  std::optional<Bytes> content;
  try {
    // The read is capped at 1 MiB (1u << 20 bytes); an InOutError or no content gives an empty
    // list.
    content = ReadWholeFile(path, 1u << 20);
  } catch (const InOutError&) {
    return names;
  }
  if (!content) return names;
  // Empty lines name nothing; names are taken as they stand, never trimmed.
  const std::string_view text(reinterpret_cast<const char*>(content->data()), content->size());
  for (const std::string& line : SplitLines(text))
    if (!line.empty()) names.push_back(AnsiToUtf8(line));
  return names;
}

std::string VersionNumberText(const ManifestInfo& info) {
  // A VerDatY of 0 or below gives an empty text.
  if (info.verDatY <= 0) return {};
  return std::to_string(info.verDatY) + "." + std::to_string(info.verDatM) + "." + std::to_string(info.verDatD) +
         "." + std::to_string(info.verRel);
}

std::string MinimalVersionText(const ManifestInfo& info) {
  return info.verMin > 0 ? std::to_string(info.verMin) : std::string();
}

bool UpdateCheckDueAtStart(bool checkUpdates, DateTime lastExit, DateTime today) {
  return checkUpdates || IsoWeekOf(lastExit).week != IsoWeekOf(today).week;
}

}  // namespace pexo::update
