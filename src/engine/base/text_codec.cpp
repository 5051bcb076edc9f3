/*
 * Converts text between UTF-8 and the single-byte Windows code pages through iconv, and between
 * UTF-8, UTF-16 and UTF-32 by hand. iconv converters are cached per thread, by page and direction.
 * Pages 1250 to 1257, except 1255, decode through a per-thread table of 256 entries built once
 * with iconv; every other page, and every encoding to a page, calls iconv on the whole text. The
 * ANSI page is one process-wide value: it starts at kCentralEuropeanPage, SetAnsiCodePage changes
 * it, and AnsiCodePageOfLocale picks one from a locale name. Unmappable input becomes U+FFFD when
 * decoding and '?' when encoding.
 */
#include "engine/base/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/base/global.h"

namespace pexo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// An open iconv converter. Opening one loads glibc's conversion module, and
// records are converted a field at a time, so each is opened once per thread.
class Converter {
 public:
  // iconv_open returns (iconv_t)-1 on failure; ok() tests for it, and the destructor closes only a
  // real descriptor.
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t ConverterFor(CodePage page, bool toUtf8) {
  // Per thread, because an iconv descriptor carries conversion state and must not be used by two
  // threads at once.
  thread_local std::map<std::pair<CodePage, bool>, std::unique_ptr<Converter>> open;
  std::unique_ptr<Converter>& slot = open[{page, toUtf8}];
  if (!slot) {
    const std::string name = "CP" + std::to_string(page);
    slot = toUtf8 ? std::make_unique<Converter>("UTF-8", name) : std::make_unique<Converter>(name, "UTF-8");
  }
  // A converter that failed to open stays cached, so each later request for that page throws again
  // without retrying iconv_open.
  if (!slot->ok()) throw std::runtime_error("the code page " + std::to_string(page) + " cannot be converted");
  return slot->get();
}

// Length of the well-formed UTF-8 sequence at the start of `text`; 0 when
// it is not one.
std::size_t SequenceLength(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  // A lead byte such as 0xC3 gives 2. A continuation byte, or a byte of 0xF8 or above, gives 0.
  // The caller passes non-empty text.
  const std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Converts between single bytes of `page` and UTF-8. What has no
// counterpart is replaced: a byte without a character by U+FFFD, a character
// without a byte (or a malformed UTF-8 byte) by '?'.
std::string Convert(std::string_view in, CodePage page, bool toUtf8) {
  iconv_t cd = ConverterFor(page, toUtf8);
  // Resets the shift state left over from the cached converter's previous use.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Decoding a single byte yields at most 3 UTF-8 bytes, and encoding yields at most one byte per
  // input byte; 16 bytes of slack cover small inputs.
  std::string out(in.size() * (toUtf8 ? 3 : 1) + 16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t used = 0;
  auto room = [&](std::size_t needed) {
    if (out.size() - used < needed) out.resize(out.size() * 2 + needed);
  };
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Taken even on error, so output written before the failure is kept.
    used = static_cast<std::size_t>(outPtr - out.data());
    if (result != static_cast<std::size_t>(-1)) break;
    // Out of room: the buffer grows and iconv resumes where it stopped.
    if (errno == E2BIG) {
      room(16);
      continue;
    }
    // EILSEQ or EINVAL: what stands at inPtr has no counterpart.
    std::size_t skip = 1;
    // When encoding, the whole UTF-8 sequence of the unmappable character is skipped, so one
    // character becomes one '?'; a malformed byte skips just itself.
    if (!toUtf8) skip = std::max<std::size_t>(SequenceLength(std::string_view(inPtr, inLeft)), 1);
    const std::string_view substitute = toUtf8 ? kReplacementUtf8 : std::string_view("?");
    room(substitute.size());
    std::copy(substitute.begin(), substitute.end(), out.begin() + static_cast<std::ptrdiff_t>(used));
    used += substitute.size();
    inPtr += skip;
    inLeft -= skip;
  }
  out.resize(used);
  return out;
}

// The UTF-8 of every byte of `page`, or null. The Windows pages give each
// byte its own character whatever stands beside it, so their texts convert
// byte by byte, without a call into iconv for each field of a record; the
// Hebrew and Vietnamese pages (1255, 1258) join accents to the letter before
// them and go through iconv whole, as other pages do.
const std::array<std::string, 256>* ByteTableOf(CodePage page) {
  // Only 1250 to 1257 without 1255 get a table.
  if (page < 1250 || page > 1258 || page == 1255 || page == 1258) return nullptr;
  thread_local std::map<CodePage, std::array<std::string, 256>> tables;
  // made is true only on this thread's first request for the page, so each table is built once.
  const auto [table, made] = tables.try_emplace(page);
  if (made)
    for (int byte = 0; byte < 256; ++byte)
      table->second[static_cast<std::size_t>(byte)] = Convert(std::string(1, static_cast<char>(byte)), page, true);
  return &table->second;
}

CodePage& CurrentAnsiPage() {
  static CodePage page = kCentralEuropeanPage;
  return page;
}

}  // namespace

std::string CodePageToUtf8(std::string_view bytes, CodePage page) {
  const std::array<std::string, 256>* table = ByteTableOf(page);
  if (!table) return Convert(bytes, page, true);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) text += (*table)[static_cast<unsigned char>(byte)];
  return text;
}

std::string Utf8ToCodePage(std::string_view text, CodePage page) { return Convert(text, page, false); }

bool CodePageHolds(std::string_view text, CodePage page) {
  // The round trip equals the text only when every character has a byte in the page: "Ł" holds in
  // 1250 but comes back as "?" from 1252. Malformed UTF-8 also fails.
  return CodePageToUtf8(Utf8ToCodePage(text, page), page) == text;
}

CodePage AnsiCodePageOfLocale(std::string_view localeName) {
  // "language_COUNTRY.codeset@modifier": only the language and the modifier count.
  const std::string language = AsciiLower(localeName.substr(0, localeName.find_first_of("_.@")));
  const std::size_t at = localeName.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);
  if (language.empty() || language == "c" || language == "posix") return kCentralEuropeanPage;
  // Serbian is written in Cyrillic unless the locale says Latin.
  if (language == "sr" && modifier.starts_with("latin")) return 1250;

  static const std::map<std::string, CodePage, std::less<>> pages = {
      {"uk", 1251}, {"ru", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251}, {"kk", 1251},
      {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251},
      {"sk", 1250}, {"cs", 1250}, {"pl", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250},
      {"sq", 1250}, {"bs", 1250},
      {"el", 1253},
      {"tr", 1254}, {"az", 1254},
      {"he", 1255}, {"iw", 1255}, {"yi", 1255},
      {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
      {"et", 1257}, {"lv", 1257}, {"lt", 1257},
      {"vi", 1258},
  };
  const auto found = pages.find(language);
  // English, German, French, Spanish, Italian, Dutch, Portuguese, the Nordic
  // languages and every language without a page of its own: Western European.
  return found == pages.end() ? 1252 : found->second;
}

std::string UserLocaleName() {
  // LC_ALL before LC_CTYPE before LANG; empty values are skipped. With none set, the empty result
  // maps to kCentralEuropeanPage.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

CodePage AnsiCodePage() { return CurrentAnsiPage(); }

void SetAnsiCodePage(CodePage page) {
  if (page < 1250 || page > 1258) throw std::invalid_argument("not a Windows single-byte code page");
  CurrentAnsiPage() = page;
}

std::string AnsiToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, AnsiCodePage()); }
std::string Utf8ToAnsi(std::string_view text) { return Utf8ToCodePage(text, AnsiCodePage()); }
bool AnsiHolds(std::string_view text) { return CodePageHolds(text, AnsiCodePage()); }

std::string CodePointToUtf8(char32_t cp) {
  std::string out;
  // Surrogates and values above U+10FFFF become U+FFFD. 0xE9 encodes as C3 A9.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
      out += b0;
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      // An invalid lead byte, such as a stray continuation byte, becomes U+FFFD, and only one byte
      // is consumed.
      out += kReplacement;
      ++i;
      continue;
    }
    // The sequence needs its last byte at index i + extra; text that ends sooner gives U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      out += kReplacement;
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms (C0 80), surrogates and values above U+10FFFF are refused. Only the lead byte
    // is consumed, so each continuation byte after it becomes a U+FFFD of its own.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += kReplacement;
      ++i;
      continue;
    }
    out += cp;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) out += CodePointToUtf8(cp);
  return out;
}



std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t cp : Utf8ToUtf32(text)) {
    // U+1F600 becomes 0xF600 and splits into D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cu = text[i];
    if (cu >= 0xD800 && cu <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cu = 0x10000 + ((cu - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cu >= 0xD800 && cu <= 0xDFFF) {
      cu = kReplacement;
    }
    out += CodePointToUtf8(cu);
  }
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  // Counts bytes that are not continuation bytes, which is the number of code points in
  // well-formed text.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Left(std::string_view text, std::size_t count) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Cuts before the lead byte of the (count+1)th character, never inside a sequence: "héllo"
      // with count 2 gives "hé", three bytes.
      if (n == count) return std::string(text.substr(0, i));
      ++n;
    }
  }
  return std::string(text);
}

}  // namespace pexo
