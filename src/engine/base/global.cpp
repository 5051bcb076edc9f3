/*
 * Implements the shared text, path and number helpers. Case-insensitive comparison decodes UTF-8
 * with NextFolded and folds each code point through UpperCaseOf. UpperCaseOf folds ASCII itself
 * and asks the C library's C.UTF-8 case tables, loaded once, for the rest; IsLetterOrDigit uses
 * the same tables. Both SplitLines overloads share the LinesOf template, and the other helpers
 * each take a string_view and return a new string or vector.
 */
#include "engine/base/global.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cwctype>
#include <locale.h>
#include <system_error>
#include <unistd.h>

namespace pexo {
namespace {

// The C library's Unicode case tables: the built-in C.UTF-8 locale, which
// needs no installed locale files. Without it only a-z fold.
locale_t UnicodeCaseLocale() {
  // Made on the first call and kept for the whole process; nullptr when the C library lacks the
  // locale, and callers then fall back to ASCII.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

// The next character of UTF-8 text, folded to upper case. A byte that does
// not start a well-formed sequence stands for itself, above every character,
// so that different malformed texts stay different.
char32_t NextFolded(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // Length from the lead byte: 1 for 0xxxxxxx, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, and
  // 0 for a continuation byte or any other lead.
  std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  // A sequence cut short by the end of the text counts as malformed.
  if (n == 0 || i + n > text.size()) n = 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // Each following byte must be 10xxxxxx. For C3 A9, cp becomes (0x03 << 6) | 0x29 = 0xE9.
    if ((b & 0xC0) != 0x80) {
      n = 0;
      break;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (n == 0) {
    ++i;
    // Only the lead byte is consumed, so the next call resumes at the byte after it. 0x110000 lies
    // above every Unicode code point, so a stray byte never equals a real character.
    return 0x110000 + b0;
  }
  i += n;
  return UpperCaseOf(cp);
}

template <typename Char>
std::vector<std::basic_string<Char>> LinesOf(std::basic_string_view<Char> text, LineEnds ends, LastLine last) {
  constexpr Char kCr = '\r', kLf = '\n';
  std::vector<std::basic_string<Char>> lines;
  std::size_t start = 0;
  // The loop also runs at the very end of the text when KeepEmpty asks for the empty last piece,
  // which gives {""} for empty text. With DropEmpty it stops there.
  while (start < text.size() || (start == text.size() && last == LastLine::KeepEmpty)) {
    std::size_t end = start;
    while (end < text.size() && text[end] != kLf && (ends != LineEnds::Any || text[end] != kCr)) ++end;
    std::size_t stop = end;
    // In Lf, a CR just before the LF, or at the end of the text, is cut off: "a\r\nb" gives {"a",
    // "b"}, while LfKeepCr gives {"a\r", "b"}.
    if (ends == LineEnds::Lf && stop > start && text[stop - 1] == kCr) --stop;
    lines.emplace_back(text.substr(start, stop - start));
    // Reaching the end without a line end makes this the last piece. After a final line end the
    // loop comes back once more, and with KeepEmpty adds the empty piece.
    if (end == text.size()) break;
    start = end + 1;
    // In Any a CR LF pair is one line end, so "a\r\nb" gives two lines, not three.
    if (ends == LineEnds::Any && text[end] == kCr && start < text.size() && text[start] == kLf) ++start;
  }
  return lines;
}

}  // namespace

char32_t UpperCaseOf(char32_t cp) {
  if (cp < 0x80) return static_cast<char32_t>(static_cast<unsigned char>(AsciiUpper(static_cast<char>(cp))));
  const locale_t locale = UnicodeCaseLocale();
  // Without the locale, a character outside ASCII stays as it is.
  if (locale == static_cast<locale_t>(nullptr)) return cp;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), locale));
}

bool IsLetterOrDigit(char32_t cp) {
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  const locale_t locale = UnicodeCaseLocale();
  return locale != static_cast<locale_t>(nullptr) && iswalnum_l(static_cast<wint_t>(cp), locale) != 0;
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  // The link names the running executable; on failure ec is set and the path is empty.
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::filesystem::path ProgramFolder() {
  const std::filesystem::path exe = ExecutablePath();
  std::error_code ec;
  // Without that path the working folder is used; if that fails as well, the path is empty.
  if (exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

void Random::SeedFromClock() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The low and high halves of the clock's ticks are mixed with the process number times a
  // constant, so two starts within one tick still differ by process.
  state_ = static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32) ^
           static_cast<std::uint32_t>(::getpid()) * 2654435761u;
}

std::string Pad(std::string_view text, int width, bool left) {
  if (text.empty() || width <= 0) return {};
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  // Example: Pad("7", 3) gives "007", and Pad("7", 3, false) gives "700".
  std::string zeros(static_cast<std::size_t>(width) - text.size(), '0');
  return left ? zeros + std::string(text) : std::string(text) + zeros;
}

std::string Field(std::string_view text, char separator, int k) {
  if (k < 1) return {};
  std::size_t start = 0;
  // Skips k-1 separators: Field("a;b;c", ';', 2) gives "b", and k = 4 gives the empty text because
  // there are only two separators.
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
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value) {
  if (text.empty()) return {};
  if (placeholder.empty()) return std::string(text);
  auto pos = text.find(placeholder);
  // A placeholder that does not occur gives the empty text, not the unchanged one.
  if (pos == std::string_view::npos) return {};
  std::string out(text.substr(0, pos));
  out += value;
  out += text.substr(pos + placeholder.size());
  return out;
}

void AppendHtmlEscaped(std::string& html, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
}

std::string SanitizeFileName(std::string_view text, std::string_view replacement) {
  // One pass per character, in this order, so a replacement that itself holds
  // a later character of the list is replaced again, as the saved-game names expect.
  static constexpr std::string_view kForbidden = ":/*\\?><|&\" ";
  std::string out(text);
  // Example: with replacement "_", the name "a b:c" becomes "a_b_c".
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
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = NextFolded(a, i);
    const char32_t y = NextFolded(b, j);
    // Folded code points compare as numbers, so "abc" against "ABD" is decided by 'C' against 'D'
    // and gives -1.
    if (x != y) return x < y ? -1 : 1;
  }
  if (i == a.size() && j == b.size()) return 0;
  // When one text runs out first, it is a prefix of the other and sorts before it: "ab" against
  // "abc" gives -1.
  return i == a.size() ? -1 : 1;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return CompareTextIgnoringCase(a, b) == 0; }

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && SameTextIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string TrimControls(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  return TrimControlsRight(text.substr(begin));
}

std::string TrimControlsRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  // This search always finds a character, since `first` already found one.
  return std::string(text.substr(first, last - first + 1));
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    // A separator at the end gives a final empty field, and two separators in a row give an empty
    // field between them.
    const std::size_t end = text.find_first_of(separators, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
    // find_first_of gives npos for the last word, and min turns that into the text's size.
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    // The separator is added only once `out` holds something. Later empty parts still add one
    // each: {"a", "", "b"} gives "a,,b" with ",", and parts that are all empty give "".
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text, LineEnds ends, LastLine last) {
  return LinesOf(text, ends, last);
}

std::vector<std::u16string> SplitLines(std::u16string_view text, LineEnds ends, LastLine last) {
  return LinesOf(text, ends, last);
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string HexNumber(std::uint64_t value, int minDigits) {
  char buf[24];
  // The width for the zero padding comes from minDigits through "*".
  std::snprintf(buf, sizeof buf, "%0*" PRIX64, minDigits, value);
  return buf;
}

bool ParseInt(std::string_view text, long long& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // One leading '+' is stepped over, since from_chars reads only an optional '-'.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text must be used: "12a" and "12 " fail, and so does a value beyond the range of
  // long long.
  return ec == std::errc() && ptr == last && first != last;
}

long long IntOr(std::string_view text, long long fallback) {
  long long v = 0;
  return ParseInt(text, v) ? v : fallback;
}

}  // namespace pexo
