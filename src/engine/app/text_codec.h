// Character sets at the file boundary. Inside the program every text is UTF-8;
// records and single-byte files hold Windows-1250 (Central European), and
// language files may be UTF-16 little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// Windows-1250 bytes to UTF-8. Bytes without a character map to U+FFFD.
std::string Cp1250ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1250; characters the code page lacks become '?'.
std::string Utf8ToCp1250(std::string_view text);

// Code points of UTF-8 text; malformed sequences give U+FFFD per byte.
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);
std::string CodePointToUtf8(char32_t cp);

// UTF-16 code units of UTF-8 text (surrogate pairs above U+FFFF).
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);
// The first `count` characters of UTF-8 text.
std::string Utf8Left(std::string_view text, std::size_t count);

}  // namespace pexo
