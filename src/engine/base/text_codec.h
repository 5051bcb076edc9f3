// Character sets at the file boundary. Inside the program every text is UTF-8.
// The player's text in records and in the settings file is held as single
// bytes in the ANSI code page of the user's locale, the way the Windows
// desktop keeps it; game types and single-byte language files are made in
// Windows-1250 (Central European) whatever the locale; language files may
// also be UTF-16 little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// A Windows single-byte code page, 1250 to 1258.
using CodePage = int;
// The page game types and single-byte language files are made in, and the
// ANSI page of a locale that names no language.
inline constexpr CodePage kCentralEuropeanPage = 1250;

// Single bytes of `page` to UTF-8. Bytes the page gives no character map to
// U+FFFD. The conversion is glibc's iconv.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);
// UTF-8 to single bytes of `page`; a character the page lacks becomes '?'.
std::string Utf8ToCodePage(std::string_view text, CodePage page);
// Whether every character of `text` has a byte in `page`.
bool CodePageHolds(std::string_view text, CodePage page);

// The ANSI code page Windows gives a locale such as "uk_UA.UTF-8", "sk_SK" or
// "sr_RS@latin", from its language alone: Cyrillic languages 1251, Central
// European 1250, Western 1252, Greek 1253, Turkish 1254, Hebrew 1255, Arabic
// 1256, Baltic 1257, Vietnamese 1258; "C", "POSIX" or no language 1250. No
// installed C-library locale is needed.
CodePage AnsiCodePageOfLocale(std::string_view localeName);
// The user's locale name as the system locale reads it: the first of the
// environment variables LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string UserLocaleName();

// The ANSI code page of this run: 1250 until the program sets the page of
// the user's locale at start (tests set the page they need).
CodePage AnsiCodePage();
void SetAnsiCodePage(CodePage page);
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view text);
// Whether the player's text can be stored without losing a character.
bool AnsiHolds(std::string_view text);

// Code points of UTF-8 text; malformed sequences give U+FFFD per byte.
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);
std::string CodePointToUtf8(char32_t cp);

// UTF-16 code units of UTF-8 text (surrogate pairs above U+FFFF).
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The byte order mark some editors put before UTF-8 text, and the text
// without it when it starts with one.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);
// The first `count` characters of UTF-8 text.
std::string Utf8Left(std::string_view text, std::size_t count);

}  // namespace pexo
