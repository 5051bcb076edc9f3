/*
 * Unit tests of the base helpers: the seeded generator, text padding, splitting and replacing,
 * integer parsing, date-time encoding as days counted from 30 December 1899, UTF conversions,
 * little-endian record fields and case-folding comparison. Each test calls a helper with
 * hand-picked input and checks the exact result, so a changed rule shows up as a failing case. The
 * tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/record_io.h"

namespace pexo {
namespace {

// The expected values show one step as state * 513608991 + 1, wrapping in 32 bits, with Step
// returning the new state: from 0 it gives 1, and from 1 it gives 513608992.
TEST(Random, FollowsTheSharedGenerator) {
  Random r(0);
  EXPECT_EQ(r.Step(), 1u);
  EXPECT_EQ(r.Step(), 513608992u);
  // A draw below m is the top 32 bits of the new state times m.
  Random d(9);
  // This is the state after one step from seed 9, worked out in unsigned arithmetic so it wraps
  // the same way the generator does.
  const std::uint32_t next = 9u * 513608991u + 1u;
  // Below(m) maps the new 32-bit state into [0, m) by multiplying in 64 bits and keeping the high
  // word, so no modulo bias arises.
  EXPECT_EQ(d.Below(256), static_cast<std::uint32_t>((static_cast<std::uint64_t>(next) * 256) >> 32));
  // A bound of zero yields 0.
  EXPECT_EQ(Random(5).Below(0), 0u);
}

// Left padding puts zeros in front and right padding puts them behind. Text already as wide as the
// width or wider stays unchanged. Empty text, a zero width and a negative width all give an empty
// result.
TEST(TextHelpers, Pad) {
  struct Case { const char* text; int width; bool left; const char* expected; };
  for (const Case& c : {Case{"7", 2, true, "07"}, Case{"15", 2, true, "15"}, Case{"123", 2, true, "123"},
                        Case{"", 3, true, ""}, Case{"5", 0, true, ""}, Case{"5", -1, true, ""},
                        Case{"7", 3, false, "700"}, Case{"42", 3, true, "042"}})
    EXPECT_EQ(Pad(c.text, c.width, c.left), c.expected) << c.text << " " << c.width;
}

// Fields are counted from 1. Index 0, or an index past the last field, gives an empty string.
TEST(TextHelpers, Field) {
  EXPECT_EQ(Field("11+12+21", '+', 1), "11");
  EXPECT_EQ(Field("11+12+21", '+', 3), "21");
  EXPECT_EQ(Field("11+12+21", '+', 4), "");
  // Two separators in a row enclose an empty field of their own, which still counts toward the
  // index.
  EXPECT_EQ(Field("a;;b", ';', 2), "");
  EXPECT_EQ(Field("a;;b", ';', 3), "b");
  EXPECT_EQ(Field("abc", ';', 0), "");
}

// Any breaks on CR, LF and CRLF, each counting as one break. Lf breaks only on LF and strips one
// CR from a line's end, so "a\r\r\n" keeps one CR. LfKeepCr keeps the CR. DropEmpty removes only
// the final empty line, so empty lines inside the text stay. KeepEmpty turns empty text into a
// single empty line.
TEST(TextHelpers, SplitLinesByItsOptions) {
  using Lines = std::vector<std::string>;
  struct Case { const char* text; LineEnds ends; LastLine last; Lines expected; };
  const LastLine drop = LastLine::DropEmpty, keep = LastLine::KeepEmpty;
  for (const Case& c : {Case{"", LineEnds::Any, drop, {}}, Case{"", LineEnds::Lf, keep, {""}},
                        Case{"a\r\nb\rc\n", LineEnds::Any, drop, {"a", "b", "c"}},
                        Case{"a\n\r\n", LineEnds::Any, drop, {"a", ""}},
                        Case{"a\rb\r\nc\r", LineEnds::Lf, drop, {"a\rb", "c"}},
                        Case{"a\r\r\n", LineEnds::Lf, drop, {"a\r"}},
                        Case{"a\n", LineEnds::Lf, keep, {"a", ""}},
                        Case{"a\r\n\n", LineEnds::LfKeepCr, drop, {"a\r", ""}}})
    EXPECT_EQ(SplitLines(c.text, c.ends, c.last), c.expected) << c.text;
  // The UTF-16 overload with its default options splits at CRLF like the narrow one.
  EXPECT_EQ(SplitLines(u"a\r\nb"), (std::vector<std::u16string>{u"a", u"b"}));
}

// The characters are sorted in ascending order, and duplicates are kept.
TEST(TextHelpers, SortDigits) {
  EXPECT_EQ(SortDigits("31452"), "12345");
  EXPECT_EQ(SortDigits("21"), "12");
  EXPECT_EQ(SortDigits(""), "");
  EXPECT_EQ(SortDigits("53311"), "11335");
}

// Only the first placeholder is replaced. An empty placeholder leaves the text as it is. A
// placeholder that does not occur gives an empty result, not the original text.
TEST(TextHelpers, ReplaceFirstOccurrenceOnly) {
  struct Case { const char* text; const char* ph; const char* value; const char* expected; };
  for (const Case& c : {Case{"Riadok #1 #1", "#1", "2", "Riadok 2 #1"}, Case{"", "#1", "2", ""},
                        Case{"abc", "", "2", "abc"}, Case{"abc", "#1", "2", ""},
                        Case{"#2#1", "#1", "x", "#2x"}})
    EXPECT_EQ(Replace(c.text, c.ph, c.value), c.expected) << c.text;
}

// Each forbidden character and each space becomes the replacement, one for one. Accented letters
// pass through.
TEST(TextHelpers, SanitizeFileName) {
  EXPECT_EQ(SanitizeFileName("Hra: a/b*c\\d?e>f<g|h&i\"j k", "_"), "Hra__a_b_c_d_e_f_g_h_i_j_k");
  EXPECT_EQ(SanitizeFileName("Ján Novák", "_"), "Ján_Novák");
}

TEST(TextHelpers, ParseInt) {
  long long v = 0;
  EXPECT_TRUE(ParseInt("35", v));
  EXPECT_EQ(v, 35);
  EXPECT_TRUE(ParseInt("-4", v));
  EXPECT_EQ(v, -4);
  // The cases cover empty input, trailing junk, a leading space, a lone sign and a value beyond
  // the range of long long.
  for (const char* bad : {"", "x", "3x", " 3", "+", "99999999999999999999"}) EXPECT_FALSE(ParseInt(bad, v)) << bad;
  // IntOr returns its fallback when parsing fails.
  EXPECT_EQ(IntOr("abc", 0), 0);
}

// Day 0 is 30 December 1899, so 1 January 1900 is day 2. The time of day is the fraction of the
// day, so noon adds 0.5.
TEST(DateTime, EncodesDaysSince1899) {
  EXPECT_DOUBLE_EQ(EncodeDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime({1900, 1, 1, 0, 0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime({2000, 1, 1, 12, 0, 0, 0}), 36526.5);
  EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59), 86399.0 / 86400.0);
  // The round trip must keep every field down to the millisecond.
  const DateTimeParts p = DecodeDateTime(EncodeDateTime({2026, 12, 12, 13, 5, 9, 250}));
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 12);
  EXPECT_EQ(p.hour, 13);
  EXPECT_EQ(p.minute, 5);
  EXPECT_EQ(p.second, 9);
  EXPECT_EQ(p.millisecond, 250);
}

// The hour is not padded, while minutes and seconds are padded to two digits. The short date is
// d.m.yyyy with no padding.
TEST(DateTime, LongTimeAndShortDate) {
  EXPECT_EQ(FormatLongTime(0.0), "0:00:00");
  EXPECT_EQ(FormatLongTime(EncodeTime(1, 5, 9)), "1:05:09");
  EXPECT_EQ(FormatLongTime(EncodeTime(23, 59, 59)), "23:59:59");
  EXPECT_EQ(FormatShortDate(EncodeDateTime({2026, 3, 7, 0, 0, 0, 0})), "7.3.2026");
}

// A lone lead byte becomes one U+FFFD. A sequence cut short after two bytes becomes two, one per
// byte. Utf8Left counts code points, not bytes.
TEST(TextCodec, Utf16AndMalformedUtf8) {
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Ukraïna Україна 😀")), "Ukraïna Україна 😀");
  EXPECT_EQ(Utf8ToUtf32("\xC3"), U"\uFFFD");
  EXPECT_EQ(Utf8ToUtf32("a\xE2\x82"), U"a\uFFFD\uFFFD");
  EXPECT_EQ(Utf8Left("čaj", 2), "ča");
}

// The record starts filled with 0xAA so that any byte a write misses stands out.
TEST(RecordIo, LittleEndianFieldsAndShortStrings) {
  Bytes rec(64, 0xAA);
  WriteLE<std::int32_t>(rec, 4, -2);
  WriteLE<std::int64_t>(rec, 8, 0x0102030405060708LL);
  WriteLE<double>(rec, 16, 0.5);
  // -2 as a little-endian int32 starts with 0xFE. The int64's lowest byte comes first at offset 8
  // and its highest byte last at offset 15.
  EXPECT_EQ(rec[4], 0xFE);
  EXPECT_EQ(rec[8], 0x08);
  EXPECT_EQ(rec[15], 0x01);
  EXPECT_EQ(ReadLE<std::int32_t>(rec, 4), -2);
  EXPECT_EQ(ReadLE<double>(rec, 16), 0.5);

  // The length byte 5 and the five characters read back show the string is stored one byte per
  // character, cut to the capacity.
  WriteShortString(rec, 24, 5, "Čaj o piatej");
  EXPECT_EQ(rec[24], 5);
  EXPECT_EQ(ReadShortString(rec, 24, 5), "Čaj o");
  rec[24] = 200;  // a damaged length byte reads no further than the capacity
  EXPECT_EQ(ReadShortString(rec, 24, 5), "Čaj o");
}

// The test binary is named unit_tests, so it must be found in the folder ProgramFolder reports.
TEST(ProgramFolder, IsTheFolderOfTheExecutable) {
  const auto folder = ProgramFolder();
  EXPECT_TRUE(std::filesystem::exists(folder / "unit_tests"));
}

}  // namespace
}  // namespace pexo

namespace pexo {
namespace {

// The cases cover Latin, Slovak, Cyrillic and Greek letters, a prefix ordering before the longer
// text, and accented letters ordering after plain ones. Bytes that are not valid UTF-8 still order
// consistently, and a cut-off sequence equals itself.
TEST(TextIgnoringCase, FoldsEveryLetter) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"Klasika", "KLASIKA", 0},  {"Ľudové", "ľUDOVÉ", 0},   {"Čerešne Ťažké", "čerešne ťAŽKÉ", 0},
      {"Über", "über", 0},        {"Рядки і Їжак", "РЯДКИ І ЇЖАК", 0}, {"Ґанок", "ґанок", 0},
      {"Αβγ", "ΑΒΓ", 0},          {"abc", "abd", -1},         {"b", "A", 1},
      {"a", "ab", -1},            {"", "", 0},                {"Ľ", "L", 1},
      {"\xFF", "\xFE", 1},        {"x\xC3", "X\xC3", 0},
  };
  for (const auto& c : cases) {
    const int order = CompareTextIgnoringCase(c.a, c.b);
    // Only the sign of the result is checked, so any magnitude passes.
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
    // Swapping the arguments must negate the result exactly, and SameTextIgnoringCase must agree
    // with a zero result.
    EXPECT_EQ(CompareTextIgnoringCase(c.b, c.a), -order) << c.a << " / " << c.b;
    EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace pexo
