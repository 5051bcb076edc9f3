/*
 * Keeps INI data as a flat vector of entries, each carrying its section, key, value and a joined
 * "section,key,value" text. The vector is kept sorted by that text without regard to case. Parse
 * fills the vector from text and sorts it once, and FindEntry runs a binary search over that order
 * for the Read methods. WriteString inserts in place so the order holds, and Emit walks the sorted
 * entries, starting a new [section] header each time the section changes. FormatFloat and
 * ParseFloat turn doubles into text that reads back under either decimal separator.
 */
#include "engine/formats/supra_ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"

namespace pexo {
namespace {

// Compares the joined texts ignoring case; since the section comes first, entries sort by section
// and then by key.
bool EntryLess(const TSupraINI::Entry& a, const TSupraINI::Entry& b) {
  return CompareTextIgnoringCase(a.text, b.text) < 0;
}

// The text field is what the sort and the search compare. Example: ("Ine", "help_l", "30") gives
// "Ine,help_l,30".
TSupraINI::Entry MakeEntry(std::string_view section, std::string_view key, std::string_view value) {
  TSupraINI::Entry e{std::string(section), std::string(key), std::string(value), {}};
  e.text = e.section + "," + e.key + "," + e.value;
  return e;
}

}  // namespace

// Adds to the entries already held rather than replacing them. Nothing is trimmed, so spaces
// around '=' stay part of the key and the value.
void TSupraINI::Parse(std::string_view text) {
  std::string section;
  for (const std::string& line : SplitLines(text)) {
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Drops the first and last characters without checking for ']': "[Ine]" gives Ine, and a
      // lone "[" gives the empty section.
      section = line.size() >= 2 ? std::string(line.substr(1, line.size() - 2)) : std::string();
      continue;
    }
    // Splits at the first '=', so the value may itself contain '='; a line without one is skipped.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    entries_.push_back(MakeEntry(section, line.substr(0, eq), line.substr(eq + 1)));
  }
  Sort();
}

void TSupraINI::ParseBytes(std::span<const std::uint8_t> bytes) {
  // The stored bytes are ANSI, while the store works in UTF-8.
  Parse(AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// A header starts whenever an entry's section differs exactly from the one before, with an empty
// line before every header but the first.
std::string TSupraINI::Emit() const {
  std::string out;
  const std::string* previous = nullptr;
  for (const Entry& e : entries_) {
    if (previous == nullptr || *previous != e.section) {
      if (previous != nullptr) out += "\r\n";
      out += "[" + e.section + "]\r\n";
      previous = &e.section;
    }
    out += e.key + "=" + e.value + "\r\n";
  }
  return out;
}

// Converts back to ANSI, the encoding ParseBytes expects.
Bytes TSupraINI::EmitBytes() const {
  const std::string bytes = Utf8ToAnsi(Emit());
  return Bytes(bytes.begin(), bytes.end());
}

std::vector<TSupraINI::Entry>::const_iterator TSupraINI::FindEntry(std::string_view section,
                                                                   std::string_view key) const {
  // Every entry that begins with "section,key," lies in the run of entries
  // that begin with it without regard to case; the first exact one counts.
  const std::string prefix = std::string(section) + "," + std::string(key) + ",";
  auto it = std::lower_bound(entries_.begin(), entries_.end(), prefix, [](const Entry& e, const std::string& p) {
    return CompareTextIgnoringCase(e.text, p) < 0;
  });
  // The case-blind scan only gathers candidates; the exact comparison makes lookup case-sensitive.
  // Example: prefix "Ine,help_l," matches "Ine,help_l,30" but not "Ine,help_lx,1", and key Help_L
  // does not find help_l.
  for (; it != entries_.end() && StartsWithIgnoringCase(it->text, prefix); ++it)
    if (it->section == section && it->key == key) return it;
  return entries_.end();
}

std::optional<std::string> TSupraINI::Find(std::string_view section, std::string_view key) const {
  auto it = FindEntry(section, key);
  if (it == entries_.end()) return std::nullopt;
  return it->value;
}

std::string TSupraINI::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = Find(section, key);
  return value ? *value : std::string(fallback);
}

// A value that is no number, or one outside int such as 3000000000, gives the fallback.
int TSupraINI::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  auto value = Find(section, key);
  long long number = 0;
  if (!value || !ParseInt(*value, number)) return fallback;
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(number);
}

// Any non-zero integer reads as true, while "yes" is no number and gives the fallback.
bool TSupraINI::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TSupraINI::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  auto value = Find(section, key);
  if (!value) return fallback;
  return ParseFloat(*value, decimalSeparator_).value_or(0.0);
}

void TSupraINI::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  auto found = FindEntry(section, key);
  // FindEntry hands back a const iterator, so its offset from the start locates the same entry for
  // erase.
  if (found != entries_.end()) entries_.erase(entries_.begin() + (found - entries_.cbegin()));
  Entry entry = MakeEntry(section, key, value);
  // Inserting after every entry that does not sort after it keeps the order a
  // stable re-sort of the whole list would give.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, EntryLess);
  entries_.insert(at, std::move(entry));
}

void TSupraINI::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void TSupraINI::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Writes with this store's separator, which ParseFloat accepts alongside a point and a comma.
void TSupraINI::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatFloat(value, decimalSeparator_));
}

// The sort is stable, so entries whose texts compare equal keep the order they were parsed in.
void TSupraINI::Sort() { std::stable_sort(entries_.begin(), entries_.end(), EntryLess); }

std::string TSupraINI::FormatFloat(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Every zero, negative zero included, is written as "0".
  if (value == 0) return "0";

  // The shortest digits that read back to the same double: never more than
  // 17, so within the 18 significant digits of the format, and free of the
  // noise that printing all 18 digits of a double would show.
  constexpr int kDigits = 18;
  char buf[64];
  // Without a precision, to_chars gives the shortest digits that round-trip; the sign is added
  // separately below.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  // "d.ddd...e+XX": the significant digits and the exponent of the first.
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // atoi reads "+03" as 3 and "-04" as -4.
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string out = value < 0 ? "-" : "";
  // Exponents from -5 to 17 are written without an exponent. Example: 1234.5 has digits 12345 and
  // exponent 3, giving the first 4 digits, the separator and then "5"; 1500 pads its digits 15 out
  // to "1500".
  if (exponent >= -5 && exponent < kDigits) {
    if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += decimalSeparator;
        out += digits.substr(whole);
      }
    } else {
      // Example: 0.00012 has exponent -4, so "0", the separator and three zeros come before the
      // digits 12.
      out += '0';
      out += decimalSeparator;
      out += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    // Outside that range one digit leads, and 'E' with the exponent follows: 1e-6 becomes "1E-6"
    // and 2.5e20 becomes "2.5E20".
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += decimalSeparator;
      out += digits.substr(1);
    }
    out += 'E' + std::to_string(exponent);
  }
  return out;
}

std::optional<double> TSupraINI::ParseFloat(std::string_view text, char decimalSeparator) {
  // Written under one locale, read under another: the user's separator, a
  // point and a comma all separate the decimals (values are written without
  // thousands separators, so a second separator is no number).
  std::string s(text);
  // A comma always turns into a point, whatever the user's separator: "1,5" and "1.5" both give
  // 1.5.
  for (char& c : s)
    if (c == decimalSeparator || c == ',') c = '.';
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes no leading '+', so one is skipped here, and "+-1" is refused rather than read
  // as -1.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return std::nullopt;
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be consumed and the result must be finite, so "12abc", an empty text and
  // "INF" all give nullopt.
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace pexo
