/*
 * Small helpers shared across the engine: where the program lies, seeding the random generator,
 * and text functions for padding, fields, replacing, file names, case-blind comparison, trimming
 * and integer parsing. Each text function takes a string_view and returns a new string, leaving
 * its input unchanged.
 */
#include "app/global.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <system_error>
#include <unistd.h>

namespace pexo {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  // On Linux this link names the running executable; when it cannot be read, the working folder
  // stands in, and that call in turn gives an empty path on error.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

void Random::SeedFromClock() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The high and low halves of the tick count are folded together and the process id mixed in, so
  // two starts in the same tick still get different seeds.
  state_ = static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32) ^
           static_cast<std::uint32_t>(::getpid()) * 2654435761u;
}

std::string Pad(std::string_view text, int width, bool left) {
  // Empty text gives an empty result however wide the field, and text already as wide or wider
  // comes back unchanged; Pad("7", 3, true) gives "007" and Pad("7", 3, false) gives "700".
  if (text.empty() || width <= 0) return {};
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  std::string zeros(static_cast<std::size_t>(width) - text.size(), '0');
  return left ? zeros + std::string(text) : std::string(text) + zeros;
}

// Fields are counted from 1: Field("a;b;c", ';', 2) gives "b", Field("a;b;c", ';', 3) gives "c",
// and any k past the last field gives "".
std::string Field(std::string_view text, char separator, int k) {
  if (k < 1) return {};
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) {
    auto pos = text.find(separator, start);
    if (pos == std::string_view::npos) return {};
    start = pos + 1;
  }
  auto end = text.find(separator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string SortDigits(std::string_view text) {
  std::string sorted(text);
  // Sorts by byte value, so any characters are ordered, not only digits: "3102" becomes "0123".
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value) {
  if (text.empty()) return {};
  if (placeholder.empty()) return std::string(text);
  auto pos = text.find(placeholder);
  if (pos == std::string_view::npos) return {};
  std::string out(text.substr(0, pos));
  out += value;
  out += text.substr(pos + placeholder.size());
  return out;
}

std::string SanitizeFileName(std::string_view text, std::string_view replacement) {
  // One pass per character, in this order, so a replacement that itself holds
  // a later character of the list is replaced again, as the saved-game names expect.
  static constexpr std::string_view kForbidden = ":/*\\?><|&\" ";
  std::string out(text);
  // Each forbidden character takes one full pass over the text built so far.
  for (char bad : kForbidden) {
    std::string next;
    next.reserve(out.size());
    for (char c : out) {
      if (c == bad)
        next += replacement;
      else
        next += c;
    }
    out = std::move(next);
  }
  return out;
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Comparison is by unsigned byte after ASCII upper-casing, so bytes above 0x7F order after
    // every ASCII letter and are compared exactly.
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text is a prefix of the other, the shorter one comes first.
  return a.size() < b.size() ? -1 : 1;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return CompareTextIgnoringCase(a, b) == 0; }

std::string Trim(std::string_view text) {
  // Only spaces and tabs are trimmed; line breaks stay.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool ParseInt(std::string_view text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes no plus sign, so one leading '+' is skipped here; the check first != last
  // below then refuses "+" alone.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Trailing characters and numbers out of range for long long both fail, so " 12", "12x" and
  // "99999999999999999999" all return false.
  return ec == std::errc() && ptr == last && first != last;
}

long long IntOr(std::string_view text, long long fallback) {
  long long v = 0;
  return ParseInt(text, v) ? v : fallback;
}

}  // namespace pexo
