// Program-wide constants and small helpers shared by every subsystem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// Fixed words and texts of the program. Files written under one value cannot
// be read by a program that uses another, so these never change.
namespace constants {
inline constexpr std::string_view ProgramTitle = "Ciselna hra PEXO - OXEP";
// Five upper-case letters inside the key string of every definition file.
inline constexpr std::string_view ContainerKeyWord = "OXEPK";
// Key string of the Blowfish cipher of the settings file.
inline constexpr std::string_view SettingsKeyString = "PEXO-OXEP nastavenia 5x5 / kluc suboru";
// Exactly 52 single-byte characters, written six times into every saved game.
inline constexpr std::string_view NoticeText = "PEXO - OXEP ulozena hra 5x5 * (c) PEXO - OXEP autori";
static_assert(NoticeText.size() == 52);
// Factor of the start-up rule of the update check.
inline constexpr int LaunchFactor = 7;
// Default player name, used for the setting and when the settings are unreadable.
inline constexpr std::string_view DefaultPlayerName = "Peter";
inline constexpr std::string_view SupportAddress = "podpora@pexo-oxep.sk";
inline constexpr std::string_view WebAddress = "https://www.pexo-oxep.sk/";
// The product's web page, opened from the Help menu and the about window.
inline constexpr std::string_view WebPageAddress = "http://www.pexo-oxep.sk/pexo-oxep";
// The update server; the environment variable PEXO_UPDATE_URL replaces it
// (update/update_paths.h).
inline constexpr std::string_view UpdateBaseAddress = "http://www.pexo-oxep.sk/pexo-oxep/upd/";
inline constexpr std::string_view ProgramVersion = PEXO_VERSION;
}  // namespace constants

// The folder of the running executable (from /proc/self/exe), never the
// working directory. The game's own files lie beside it (engine/base/folders.h).
std::filesystem::path ProgramFolder();
// The full path of the running executable (empty when the system does not tell).
std::filesystem::path ExecutablePath();

// The shared linear congruential generator: s <- s * 513608991 + 1 (mod 2^32);
// a draw below m is the top 32 bits of the new s times m. File formats (the
// language signature, the register scrambler) depend on it bit for bit.
class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  // Seeds from the high-resolution clock, for dealing.
  void SeedFromClock();
  std::uint32_t State() const { return state_; }
  std::uint32_t Step() {
    state_ = state_ * 513608991u + 1u;
    return state_;
  }
  // A draw in 0 .. m-1; 0 when m is 0.
  std::uint32_t Below(std::uint32_t m) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Step()) * m) >> 32);
  }

 private:
  std::uint32_t state_;
};

// Pads `text` with '0' to `width` characters, on the left or the right. Empty
// text or a width <= 0 gives the empty text; longer text is left as it is.
std::string Pad(std::string_view text, int width, bool left = true);

// The k-th field (from 1) of `text` split at `separator`; the last field runs
// to the end; empty when there are fewer than k fields.
std::string Field(std::string_view text, char separator, int k);

// The characters of `text` sorted ascending ("4213" -> "1234").
std::string SortDigits(std::string_view text);

// Replaces the first occurrence of `placeholder`. Empty text gives empty text;
// an empty placeholder gives `text`; a placeholder that does not occur gives
// the empty text (messages rely on this to drop a malformed language text).
std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value);

// Appends `text` to `html` with the characters HTML gives a meaning to
// (& < > ") written as entities.
void AppendHtmlEscaped(std::string& html, std::string_view text);

// ASCII letters folded; every other byte stays as it is.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// `text` with its ASCII letters upper- or lower-cased.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
// Character by character of UTF-8 text with every letter folded to upper
// case (a-z, Ľ, Č, Ü, Cyrillic, Greek ...): < 0, 0 or > 0, in the order of
// the folded code points. The order of the settings entries, the history
// list and the DEF listing, and the comparison of reports and game names.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// One character folded the same way, and whether it is a letter or a digit
// of any script.
char32_t UpperCaseOf(char32_t cp);
bool IsLetterOrDigit(char32_t cp);

// Replaces each of : / * \ ? > < | & " and the space by `replacement`.
std::string SanitizeFileName(std::string_view text, std::string_view replacement);

// Whether `text` starts with `prefix` or ends with `suffix`, letters compared
// as CompareTextIgnoringCase folds them; a text equal to it counts too.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

// `text` without the spaces and tabs at its ends.
std::string Trim(std::string_view text);
// `text` without the blanks and control characters (line ends among them)
// at its ends, or at its end only.
std::string TrimControls(std::string_view text);
std::string TrimControlsRight(std::string_view text);
// `text` without any of its spaces and tabs.
std::string RemoveBlanks(std::string_view text);

// Every field of `text` split at any of the characters of `separators`,
// empty ones included: "" gives {""} and "a+" gives {"a", ""}.
std::vector<std::string> Split(std::string_view text, std::string_view separators);
// The words of `text`, separated by runs of spaces and tabs; never an empty one.
std::vector<std::string> Words(std::string_view text);
// `parts` with `separator` between them. Empty parts at the start add
// nothing, not even a separator: {"", "a", "b"} gives "a, b" with ", ".
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// Which characters end a line.
enum class LineEnds {
  Any,       // CR LF, LF and a lone CR each end one line
  Lf,        // only LF; one CR just before it, or at the very end of the text, goes with it; other CRs stay
  LfKeepCr,  // only LF; every CR stays in its line
};
// Whether the piece after the last line end is a line when it is empty.
enum class LastLine {
  DropEmpty,  // "a\n" gives {"a"} and "" gives no line at all
  KeepEmpty,  // "a\n" gives {"a", ""} and "" gives {""}
};
// The lines of `text` without their ends, neither trimmed nor left out when
// empty (but for the last one, as `last` says). UTF-16 text splits the same
// way, code unit by code unit.
std::vector<std::string> SplitLines(std::string_view text, LineEnds ends = LineEnds::Any,
                                    LastLine last = LastLine::DropEmpty);
std::vector<std::u16string> SplitLines(std::u16string_view text, LineEnds ends = LineEnds::Any,
                                       LastLine last = LastLine::DropEmpty);
// Lines joined the way a text area holds them: each line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// `value` as upper-case hexadecimal digits, zero-padded to at least
// `minDigits`, never cut: HexNumber(0x1A) is "0000001A", HexNumber(0x1A, 1) "1A".
std::string HexNumber(std::uint64_t value, int minDigits = 8);

// Decimal text as a signed integer; nullopt-like fallback when not a number.
// Leading and trailing blanks are not accepted, like a strict conversion.
bool ParseInt(std::string_view text, long long& value);
// Decimal text as an integer, `fallback` when it is not a number.
long long IntOr(std::string_view text, long long fallback);

}  // namespace pexo
