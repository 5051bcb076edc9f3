// Character sets at the file boundary: the ANSI code page of a locale, and
// the conversions between single-byte pages and UTF-8.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/text_codec.h"
#include "test_support.h"

namespace pexo {
namespace {

TEST(CodePage, OfLocaleName) {
  const struct {
    const char* locale;
    CodePage page;
  } cases[] = {
      {"uk_UA.UTF-8", 1251}, {"ru_RU", 1251},       {"be_BY.UTF-8", 1251}, {"bg_BG", 1251},
      {"sr_RS", 1251},       {"sr_RS@latin", 1250}, {"mk_MK", 1251},       {"uk", 1251},
      {"sk_SK", 1250},       {"sk_SK.UTF-8", 1250}, {"cs_CZ", 1250},       {"pl_PL", 1250},
      {"hu_HU", 1250},       {"hr_HR", 1250},       {"ro_RO", 1250},       {"sq_AL", 1250},
      {"bs_BA", 1250},       {"en_US.UTF-8", 1252}, {"de_DE@euro", 1252},  {"fr_FR", 1252},
      {"sv_SE", 1252},       {"nb_NO", 1252},       {"pt_BR", 1252},       {"el_GR.UTF-8", 1253},
      {"tr_TR", 1254},       {"lt_LT", 1257},       {"lv_LV", 1257},       {"et_EE", 1257},
      {"UK_UA", 1251},       {"C", 1250},           {"C.UTF-8", 1250},     {"POSIX", 1250},
      {"", 1250},            {"ja_JP.UTF-8", 1252},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiCodePageOfLocale(c.locale), c.page) << '"' << c.locale << '"';
}

// The user's locale is the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty, as the system locale reads it.
TEST(CodePage, OfTheUsersLocale) {
  using Value = std::optional<std::string>;
  const Value unset;
  const struct {
    Value all, ctype, lang;
    const char* locale;
    CodePage page;
  } cases[] = {
      {"uk_UA.UTF-8", unset, "de_DE", "uk_UA.UTF-8", 1251},
      {"uk_UA.UTF-8", "de_DE.UTF-8", "sk_SK", "uk_UA.UTF-8", 1251},
      {"", "de_DE.UTF-8", "sk_SK", "de_DE.UTF-8", 1252},
      {unset, "de_DE.UTF-8", "uk_UA", "de_DE.UTF-8", 1252},
      {unset, unset, "sk_SK", "sk_SK", 1250},
      {"", "", "ru_RU.UTF-8", "ru_RU.UTF-8", 1251},
      {unset, "", "en_US.UTF-8", "en_US.UTF-8", 1252},
      {"", "", "", "", 1250},
      {unset, unset, unset, "", 1250},
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    const std::string shown = c.all.value_or("-") + " " + c.ctype.value_or("-") + " " + c.lang.value_or("-");
    EXPECT_EQ(UserLocaleName(), c.locale) << shown;
    EXPECT_EQ(AnsiCodePageOfLocale(UserLocaleName()), c.page) << shown;
  }
}

TEST(CodePage, ConvertsEachPageBothWays) {
  // The byte values are those of the published Windows code page tables.
  const struct {
    CodePage page;
    const char* text;
    const char* letter;
    unsigned char byte;
  } cases[] = {
      {1250, "Čas hry: ľščťžýáíé ĽŠČŤŽ ôä €", "č", 0xE8},
      {1251, "Привіт, Ґанно! Їжак і ємність", "П", 0xCF},
      {1251, "і", "і", 0xB3},
      {1252, "Grüße, façade, Œuvre", "ü", 0xFC},
      {1253, "Καλημέρα", "Κ", 0xCA},
      {1254, "Iğdır şehri", "ğ", 0xF0},
      {1257, "Ąžuolas", "Ą", 0xC0},
  };
  for (const auto& c : cases) {
    const std::string bytes = Utf8ToCodePage(c.text, c.page);
    EXPECT_EQ(bytes.size(), Utf8Length(c.text)) << c.page;
    EXPECT_EQ(CodePageToUtf8(bytes, c.page), c.text) << c.page;
    EXPECT_TRUE(CodePageHolds(c.text, c.page)) << c.page;
    EXPECT_EQ(Utf8ToCodePage(c.letter, c.page), std::string(1, static_cast<char>(c.byte))) << c.page;
  }
}

TEST(CodePage, MarksWhatHasNoCounterpart) {
  EXPECT_EQ(Utf8ToCodePage("Привіт", 1250), "??????");
  EXPECT_EQ(Utf8ToCodePage("Ján Ω", 1251), "J?n ?");
  EXPECT_FALSE(CodePageHolds("Ľubo", 1251));
  EXPECT_FALSE(CodePageHolds("日本", 1252));
  // A malformed UTF-8 byte is no character either.
  EXPECT_EQ(Utf8ToCodePage("a\xC3", 1250), "a?");
  EXPECT_FALSE(CodePageHolds("a\xC3", 1250));
  // Byte 0x98 is undefined in Windows-1251 and 0x81 in Windows-1250.
  EXPECT_EQ(CodePageToUtf8("a\x98z", 1251), "a\xEF\xBF\xBDz");
  EXPECT_EQ(CodePageToUtf8("\x81", 1250), "\xEF\xBF\xBD");
  // Zero bytes and control characters pass unchanged.
  EXPECT_EQ(CodePageToUtf8(std::string("a\0\r\n", 4), 1252), std::string("a\0\r\n", 4));
  EXPECT_EQ(Utf8ToCodePage("", 1251), "");
}

TEST(CodePage, AnsiPageOfTheRun) {
  {
    test::ScopedAnsiCodePage ukrainian(1251);
    EXPECT_EQ(AnsiCodePage(), 1251);
    EXPECT_TRUE(AnsiHolds("Тарас Шевченко"));
    EXPECT_FALSE(AnsiHolds("Ľudovít Štúr"));
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("Тарас")), "Тарас");
  }
  EXPECT_EQ(AnsiCodePage(), kCentralEuropeanPage);
  EXPECT_THROW(SetAnsiCodePage(932), std::invalid_argument);
  EXPECT_THROW(SetAnsiCodePage(0), std::invalid_argument);
  EXPECT_EQ(AnsiCodePage(), kCentralEuropeanPage);
}

}  // namespace
}  // namespace pexo
