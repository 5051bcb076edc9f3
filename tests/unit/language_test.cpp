/*
 * Unit tests for the INI reader, the language table and loader, text signatures, caption text ids,
 * placeholder filling, the source-to-file builder, the shipped language files and menu
 * accelerators. The helpers at the top turn UTF-8 test text into file bytes, either UTF-16LE with
 * a byte-order mark or the single-byte Central European page. That lets the same text go through
 * both decoding paths of IniFile::Parse. Tests that touch disk use a test::TempDir, and the
 * LanguageFiles fixture lays out its INI subfolder the way LanguageFilePath expects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "engine/language/ini_reader.h"
#include "engine/language/language.h"
#include "engine/language/accelerators.h"
#include "test_support.h"

namespace pexo {
namespace {

// The bytes of a UTF-16LE file with the byte-order mark.
Bytes Utf16File(std::string_view utf8) {
  // The mark FF FE comes first, then each code unit low byte first; for example 'ж' (U+0436)
  // becomes 36 04.
  Bytes bytes{0xFF, 0xFE};
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// Produces the single-byte form with no mark, which the reader takes as narrow text.
Bytes Cp1250File(std::string_view utf8) {
  const std::string text = Utf8ToCodePage(utf8, kCentralEuropeanPage);
  return Bytes(text.begin(), text.end());
}

IniFile Utf16Ini(std::string_view utf8) { return IniFile::Parse(Utf16File(utf8)); }

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// ---- The reader ----

TEST(IniReader, FollowsTheReadingRules) {
  // At 3000 units this value is longer than the reader's limit, so the expected value is cut to
  // kIniValueMaxUnits.
  const std::string long_value(3000, 'x');
  // A key before any header belongs to no section. Blanks around names and values are trimmed.
  // Quotes are stripped only when both ends carry the same one. The first of two keys differing in
  // case wins. Lines without '=' or without a name give no key. Keys after the second header for
  // the same section, and after the unclosed header, are not found.
  const IniFile ini = Utf16Ini(
      "orphan=before any section\r\n"
      "[Text]\r\n"
      "Name =   value with blanks  \t\r\n"
      "quoted=\"  inner  \"\r\n"
      "single='x'\r\n"
      "mismatched=\"x'\r\n"
      "lone=\"\r\n"
      "twice=\"\"a\"\"\r\n"
      "empty=\r\n"
      "blank =   \r\n"
      "eq=a=b\r\n"
      "long=" + long_value + "\r\n"
      "dup=first\r\n"
      "DUP=second\r\n"
      "no value here\r\n"
      "=nameless\r\n"
      "[ text ]\r\n"
      "late=in a repeated section\r\n"
      "[broken\r\n"
      "after=still in the repeated section\r\n");

  // An empty expected value means the key must not be found at all.
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"text", "name", "value with blanks"},
      {"TEXT", "NAME", "value with blanks"},
      {"text", "quoted", "  inner  "},
      {"text", "single", "x"},
      {"text", "mismatched", "\"x'"},
      {"text", "lone", "\""},
      {"text", "twice", "\"a\""},
      {"text", "empty", ""},
      {"text", "blank", ""},
      {"text", "eq", "a=b"},
      {"text", "long", std::string(kIniValueMaxUnits, 'x')},
      {"text", "dup", "first"},
      {"text", "no value here", std::nullopt},
      {"text", "", std::nullopt},
      {"text", "late", std::nullopt},
      {"text", "after", std::nullopt},
      {"text", "orphan", std::nullopt},
      {"other", "name", std::nullopt},
  };
  // The trace names the section and key of a failing case, since the loop shares one assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Find(c.section, c.key), c.expected);
  }
  // Value falls back only when the key is absent; a present empty value is returned as it is.
  EXPECT_EQ(ini.Value("text", "absent", "fallback"), "fallback");
  EXPECT_EQ(ini.Value("text", "empty", "fallback"), "");
}

TEST(IniReader, ReadsUtf16AndWindows1250Alike) {
  // The lines end in LF, lone CR and CRLF, and the last has no line end, so every terminator is
  // exercised.
  const std::string text = "[t]\nsk=Čučoriedky ľúbia ťavy\rru=жёлтый\r\nlast=bez konca riadku";
  const IniFile wide = Utf16Ini(text);
  EXPECT_EQ(wide.Find("t", "sk"), "Čučoriedky ľúbia ťavy");
  EXPECT_EQ(wide.Find("t", "ru"), "жёлтый");
  EXPECT_EQ(wide.Find("t", "last"), "bez konca riadku");

  const IniFile narrow = IniFile::Parse(Cp1250File("[t]\r\nsk=Čučoriedky ľúbia ťavy\r\n"));
  EXPECT_EQ(narrow.Find("t", "sk"), "Čučoriedky ľúbia ťavy");
  // Decoding through the code page must give the same code units as UTF-16, not just equal UTF-8.
  EXPECT_EQ(narrow.FindUnits("t", "sk"), wide.FindUnits("t", "sk"));

  // Bytes the code page leaves undefined keep their value as a character.
  const IniFile undefined = IniFile::Parse(AsBytes("[t]\nk=a\x81z\n"));
  EXPECT_EQ(undefined.FindUnits("t", "k"), std::u16string(u"a\u0081z"));

  // Without the byte-order mark UTF-16 is not recognised; a UTF-8 file is
  // single-byte text too.
  EXPECT_EQ(IniFile::Parse(AsBytes("[t]\nk=\xC5\xA5\n")).Find("t", "k"), "ĹĄ");
}

TEST(IniReader, CutsAfter2047CodeUnits) {
  std::string cyrillic;
  // 2100 two-byte UTF-8 letters become 2100 UTF-16 units, so the cut is counted in units, not
  // bytes.
  for (int i = 0; i < 2100; ++i) cyrillic += "ж";
  const IniFile ini = Utf16Ini("[t]\nk=\"" + cyrillic + "\"\n");
  const auto units = ini.FindUnits("t", "k");
  ASSERT_TRUE(units);
  EXPECT_EQ(*units, std::u16string(kIniValueMaxUnits, u'ж'));
}

TEST(IniReader, LoadTellsMissingUnreadableAndOversizedFiles) {
  test::TempDir dir;
  EXPECT_EQ(LoadIniFile(dir.path() / "none.ini").state, IniFileState::Missing);
  // Passing the folder itself gives a path that exists but cannot be read as a file.
  EXPECT_EQ(LoadIniFile(dir.path()).state, IniFileState::Unreadable);

  // The header and the key fit well inside the limit, but the whole file exceeds kIniMaxFileSize
  // by their size. The file is refused, and the result holds no keys.
  test::WriteFile(dir.path() / "big.ini", "[t]\nk=v\n" + std::string(kIniMaxFileSize, ';'));
  const IniLoadResult big = LoadIniFile(dir.path() / "big.ini");
  EXPECT_EQ(big.state, IniFileState::Unreadable);
  EXPECT_FALSE(big.file.Find("t", "k"));

  test::WriteFile(dir.path() / "ok.ini", Utf16File("[t]\r\nk=v\r\n"));
  const IniLoadResult ok = LoadIniFile(dir.path() / "ok.ini");
  EXPECT_EQ(ok.state, IniFileState::Read);
  EXPECT_EQ(ok.file.Find("t", "k"), "v");
}

// ---- The language table and loading ----

TEST(LanguageTable, CodesNamesAndCaptions) {
  const char* codes[] = {"svk", "cze", "eng", "deu", "hun", "pol", "ukr"};
  for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(LanguageCode(i), codes[i]);
  // Every index outside 0..6 maps to the "xxx" code and an empty caption, including the most
  // negative int.
  for (int outside : {-1, 7, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(LanguageCode(outside), "xxx");
    EXPECT_EQ(LanguageItemCaption(outside), "");
  }
  EXPECT_EQ(LanguageItemCaption(0), "0 - Slovenčina");
  EXPECT_EQ(LanguageItemCaption(6), "6 - Ukraine");
  EXPECT_EQ(LanguageFileName(2), "texty_eng.ini");
  EXPECT_EQ(LanguageFilePath("/p", 6), std::filesystem::path("/p/INI/texty_ukr.ini"));
  EXPECT_EQ(MissingLanguageFileText("texty_xxx.ini"), "Subor texty_xxx.ini neexistuje!");
}

class LanguageFiles : public ::testing::Test {
 protected:
  // LanguageFilePath puts files under an INI subfolder, which must exist before Write can create
  // them.
  void SetUp() override { std::filesystem::create_directory(dir.path() / "INI"); }
  void Write(int index, const Bytes& bytes) { test::WriteFile(LanguageFilePath(dir.path(), index), bytes); }

  // dir is declared before language because members are built in declaration order, and language's
  // constructor reads dir.path().
  test::TempDir dir;
  Language language{dir.path()};
};

TEST_F(LanguageFiles, MissingFileIsReportedAndReadsAsEmpty) {
  Write(0, Utf16File("[text]\r\n0=Ahoj\r\n"));
  // ASSERT stops the test here, since the later checks only mean something once the first file was
  // loaded.
  ASSERT_EQ(language.LoadLanguage(0).file_missing, false);
  EXPECT_EQ(language.LanguageText(0), "Ahoj");

  // Index 9 is outside the table, so the file name is built from the "xxx" code.
  const LanguageLoadResult result = language.LoadLanguage(9);
  EXPECT_TRUE(result.file_missing);
  EXPECT_EQ(result.file_name, "texty_xxx.ini");
  EXPECT_FALSE(result.verified);
  // The index is taken and the previous file is gone all the same.
  EXPECT_EQ(language.LanguageIndex(), 9);
  EXPECT_FALSE(language.LanguageVerified());
  EXPECT_EQ(language.LanguageText(0), "-text-");
}

TEST_F(LanguageFiles, LooksTextsUpByDecimalKey) {
  // Lookup turns the id into its decimal string: "07" is never matched by 7, "-1" is matched by
  // -1, and the section name is matched without case.
  Write(2, Utf16File("[TEXT]\r\n2=New game\r\n07=x\r\n5=\r\n-1=minus\r\n"));
  language.LoadLanguage(2);
  EXPECT_EQ(language.LanguageIndex(), 2);
  EXPECT_EQ(language.LanguageText(2), "New game");
  EXPECT_EQ(language.LanguageText(7), "-text-");
  EXPECT_EQ(language.LanguageText(5), "");
  EXPECT_EQ(language.LanguageText(-1), "minus");
  EXPECT_EQ(language.LanguageText(174), "-text-");
}

TEST_F(LanguageFiles, LoadingAgainRereadsTheFile) {
  const std::string sign = "[sign]\r\nauthor=a\r\nversion=1\r\ndate=d\r\nlanguage=x\r\n";
  const std::string body = "[text]\r\n0=one\r\n" + sign;
  // The signature is computed over the body without its sign line and then appended, so this file
  // verifies.
  Write(1, Utf16File(body + "sign=" + LanguageSignature(Utf16Ini(body)) + "\r\n"));
  EXPECT_TRUE(language.LoadLanguage(1).verified);
  EXPECT_EQ(language.LanguageText(0), "one");

  // The text changes but the old signature is reused. The load reports it unverified, yet still
  // serves the new text.
  Write(1, Utf16File("[text]\r\n0=two\r\n" + sign + "sign=" + LanguageSignature(Utf16Ini(body)) + "\r\n"));
  const LanguageLoadResult again = language.LoadLanguage(1);
  EXPECT_FALSE(again.verified);
  EXPECT_FALSE(language.LanguageVerified());
  EXPECT_EQ(language.LanguageText(0), "two");
}

TEST_F(LanguageFiles, HostileFilesLoadAndAnswer) {
  // A fixed seed keeps the garbage the same on every run.
  std::mt19937 random(5);
  Bytes garbage(200000);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
  Bytes wide_garbage = garbage;
  // Putting the mark in front forces the same random bytes through the UTF-16 path.
  wide_garbage[0] = 0xFF;
  wide_garbage[1] = 0xFE;

  Bytes truncated = Utf16File("[text]\r\n0=Nová hra\r\n1=Uložiť");
  // Dropping one byte leaves an odd length. The last text is lost, while text 0 must still read.
  truncated.pop_back();  // half a code unit

  std::string many = "[text]\r\n";
  // Keys 0 to 99999 each map to "t" plus the key, with no mark, so they are read as single-byte
  // text.
  for (int id = 0; id < 100000; ++id) many += std::to_string(id) + "=t" + std::to_string(id) + "\r\n";

  struct Case {
    const char* name;
    Bytes bytes;
    std::optional<std::string> text0;
  };
  const Case cases[] = {
      {"binary garbage", garbage, std::nullopt},
      {"UTF-16 garbage", wide_garbage, std::nullopt},
      {"truncated", truncated, "Nová hra"},
      {"no final line end", Utf16File("[text]\r\n0=koniec"), "koniec"},
      {"100,000 keys", AsBytes(many), "t0"},
      {"empty", Bytes{}, std::nullopt},
      {"only the mark", Bytes{0xFF, 0xFE}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(0, c.bytes);
    // None of these files carries a sign section, so none can verify.
    EXPECT_FALSE(language.LoadLanguage(0).verified);
    EXPECT_EQ(language.LanguageText(0), c.text0.value_or("-text-"));
    EXPECT_EQ(language.LanguageText(100000), "-text-");
  }
  // The many-key file is loaded once more to check entries far from the start, which the loop only
  // checks at 0.
  Write(0, AsBytes(many));
  language.LoadLanguage(0);
  EXPECT_EQ(language.LanguageText(99999), "t99999");
  EXPECT_EQ(language.LanguageText(1), "t1");
}

// ---- Signatures ----

constexpr const char* kSignPart = "[sign]\r\nauthor=a\r\nversion=1\r\ndate=d\r\nlanguage=x\r\n";

TEST(LanguageSignature, MatchesAnIndependentComputation) {
  // Signed bytes 16 16 'a' '1' 'd' 'x': Cyrillic letters give their low byte.
  // The expected value is "lang" of tests/unit/make_vectors.py.
  const std::string file = std::string("[text]\r\n0=ЖЖ\r\n") + kSignPart + "sign=A040D379105D293A573C534B9406B217\r\n";
  EXPECT_TRUE(VerifyLanguageSignature(Utf16Ini(file)));
  EXPECT_EQ(LanguageSignature(Utf16Ini(file)), StreamSignature(Bytes{0x16, 0x16, 'a', '1', 'd', 'x'}));

  // One changed character, a lower-case copy or no stored value: no match.
  std::string changed = file;
  // Each of these letters is two UTF-8 bytes, so "ЖЖ" spans 4 bytes.
  changed.replace(changed.find("ЖЖ"), 4, "ЖЗ");
  EXPECT_FALSE(VerifyLanguageSignature(Utf16Ini(changed)));
  std::string lower = file;
  // Only the stored hex is lower-cased, so the comparison of signatures is case-sensitive.
  lower.replace(lower.find("A040D379"), 8, "a040d379");
  EXPECT_FALSE(VerifyLanguageSignature(Utf16Ini(lower)));
  EXPECT_FALSE(VerifyLanguageSignature(Utf16Ini(std::string("[text]\r\n0=ЖЖ\r\n") + kSignPart)));
  EXPECT_FALSE(VerifyLanguageSignature(IniFile()));
}

TEST(LanguageSignature, CoversOnlyTheRunFromZero) {
  // With no texts, the signed bytes are the four sign values in order: author, version, date and
  // language.
  const std::string only_sign = LanguageSignature(Utf16Ini(kSignPart));
  EXPECT_EQ(only_sign, StreamSignature(AsBytes("a1dx")));

  struct Case {
    const char* name;
    std::string texts;
    std::string same_as;
  };
  const Case cases[] = {
      {"starting at 1", "[text]\r\n1=B\r\n2=C\r\n", ""},
      {"ended by -----", "[text]\r\n0=A\r\n1=-----\r\n2=C\r\n", "[text]\r\n0=A\r\n"},
      {"ended by a gap", "[text]\r\n0=A\r\n2=C\r\n", "[text]\r\n0=A\r\n"},
      {"other sections", "[text]\r\n0=A\r\n[misc]\r\n1=B\r\n", "[text]\r\n0=A\r\n"},
      {"read values", "[text]\r\n0 =  \"A\"  \r\n", "[text]\r\n0=A\r\n"},
      {"empty texts sign nothing", "[text]\r\n0=\r\n1=A\r\n", "[text]\r\n0=A\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must sign exactly like its shorter equivalent, showing which lines fall outside
    // the signed run.
    EXPECT_EQ(LanguageSignature(Utf16Ini(c.texts + kSignPart)), LanguageSignature(Utf16Ini(c.same_as + kSignPart)));
  }
  // The same texts in a single-byte file sign like the UTF-16 file.
  const std::string slovak = std::string("[text]\r\n0=Začať hru\r\n") + kSignPart;
  // Signing works on decoded text, so the file's encoding does not change it.
  EXPECT_EQ(LanguageSignature(IniFile::Parse(Cp1250File(slovak))), LanguageSignature(Utf16Ini(slovak)));
}

// ---- Text ids of captions and placeholders ----

TEST(CaptionTextId, ReadsThePartAfterTheFirstTilde) {
  struct Case {
    const char* caption;
    std::optional<int> id;
  };
  // The id is the part between the first tilde and the next tilde or the end. An empty part gives
  // no id, as in "Koniec~" and "A~~7".
  const Case cases[] = {
      {"Nova hra~2", 2}, {"OK", std::nullopt}, {"Koniec~", std::nullopt}, {"A~~7", std::nullopt},
      {"A~7~B", 7},      {"~0", 0},            {"A~-3", -3},            {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CaptionTextId(c.caption), c.id) << c.caption;
  // A non-empty part that is not exactly a decimal int throws: letters, a trailing blank, a value
  // past the int range, or a fraction.
  for (const char* bad : {"Menu~x", "A~7 ", "A~99999999999", "A~1.5~"})
    EXPECT_THROW(CaptionTextId(bad), TextIdError) << bad;
}

TEST(CaptionTextId, TranslationReplacesTheWholeCaption) {
  // The folder does not exist, so no file is loaded, and any caption with an id reads as the
  // missing-text marker.
  Language language{"/nonexistent"};
  EXPECT_EQ(language.TranslateCaption("OK"), "OK");
  EXPECT_EQ(language.TranslateCaption("Nova hra~2"), "-text-");
  EXPECT_THROW(language.TranslateCaption("x~y"), TextIdError);
}

TEST(FillPlaceholders, ReplacesEachFirstOccurrenceInTurn) {
  // Each value replaces the first "#n" for its position; here #1→2, #2→3, #3→4.
  EXPECT_EQ(FillPlaceholders("Riadok #1: číslica #3 sa vyskytuje #2-krát.", {"2", "3", "4"}),
            "Riadok 2: číslica 4 sa vyskytuje 3-krát.");
  // Only the first "#1" is replaced; the second one stays in the output.
  EXPECT_EQ(FillPlaceholders("#1 #1", {"x"}), "x #1");
  // "#1" becomes "a", giving "#2 before a", and then "#2" becomes "b".
  EXPECT_EQ(FillPlaceholders("#2 before #1", {"a", "b"}), "b before a");
  // A text that lacks a placeholder is dropped, as Replace does.
  EXPECT_EQ(FillPlaceholders("no number", {"x"}), "");
  EXPECT_EQ(FillPlaceholders("", {"x"}), "");
}

// ---- Building files from sources ----

TEST(LanguageSource, BuildsASignedUtf16File) {
  // The source starts with a UTF-8 mark and a comment, puts sign before text, mixes LF and CRLF,
  // and lists keys out of order. The output must still come out in a fixed layout.
  const Bytes built = BuildLanguageFile(
      "\xEF\xBB\xBF; comment\n[sign]\nauthor=Ja\nversion=2\ndate=dnes\nlanguage=Українська\n\n"
      "[text]\n1=Ďalej #1\n0=Číselná hra\r\n");
  ASSERT_GE(built.size(), 2u);
  EXPECT_EQ(built[0], 0xFF);
  EXPECT_EQ(built[1], 0xFE);
  std::u16string text;
  // The bytes after the mark are paired back into little-endian units; the condition skips an odd
  // last byte.
  for (std::size_t i = 2; i + 1 < built.size(); i += 2) text += static_cast<char16_t>(built[i] | built[i + 1] << 8);
  // The texts are written first in ascending key order with CRLF, then a blank line, then the sign
  // section.
  const std::string head = "[text]\r\n0=Číselná hra\r\n1=Ďalej #1\r\n\r\n[sign]\r\nauthor=Ja\r\n";
  EXPECT_EQ(Utf16ToUtf8(text).substr(0, head.size()), head);

  const IniFile ini = IniFile::Parse(built);
  EXPECT_TRUE(VerifyLanguageSignature(ini));
  EXPECT_EQ(ini.Find("text", "1"), "Ďalej #1");
  EXPECT_EQ(ini.Find("sign", "language"), "Українська");
}

TEST(LanguageSource, RefusesWhatWouldNotReadBack) {
  const std::string sign = "[sign]\nauthor=a\nversion=1\ndate=d\nlanguage=x\n";
  // Each source would give a file that reads back differently from what was written, or that
  // cannot be signed. Examples are a text that changes once the reader trims it, a signed run that
  // would end early, or a required sign key or section that is missing.
  const std::string cases[] = {
      sign + "[text]\n0=A\n2=C\n",             // gap
      sign + "[text]\n0=A\n0=B\n",             // twice
      sign + "[text]\n00=A\n",                 // leading zero
      sign + "[text]\n0=Nova hra~2\n",         // would look like an id
      sign + "[text]\n0=-----\n",              // would end the signed run
      sign + "[text]\n0=\"quoted\"\n",         // the reader drops the quotes
      sign + "[text]\n0=" + std::string(2048, 'x') + "\n",
      sign + "[text]\n0=\xC3\n",               // invalid UTF-8
      sign + "sign=ABC\n[text]\n0=A\n",        // the signature is computed
      "[sign]\nauthor=a\nversion=1\ndate=d\n[text]\n0=A\n",
      sign + "[texts]\n0=A\n",
      "0=A\n" + sign,
      sign,
  };
  for (const std::string& source : cases) EXPECT_THROW(BuildLanguageFile(source), LanguageSourceError) << source;
}

// ---- The shipped language files ----

const char* const kCodes[] = {"svk", "cze", "eng", "deu", "hun", "pol", "ukr"};
// Each shipped file must have texts 0 to kTextCount - 1 and no text at kTextCount.
constexpr int kTextCount = 365;

std::string ReadSource(const char* code) {
  // PEXO_ASSETS_DIR comes from the build, and each source is named after its language code.
  std::ifstream in(std::filesystem::path(PEXO_ASSETS_DIR) / "lang" / (std::string(code) + ".txt"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  // Only #1 to #6 are looked for. The result is a set, so repeats and order do not count.
  for (const char* p : {"#1", "#2", "#3", "#4", "#5", "#6"})
    if (text.find(p) != std::string::npos) found.insert(p);
  return found;
}

TEST(ShippedLanguageFiles, HaveEveryTextAndTheirPlaceholders) {
  // The Slovak texts serve as the reference set of placeholders for every other language.
  const IniFile slovak = IniFile::Parse(BuildLanguageFile(ReadSource("svk")));
  // Texts whose placeholders the program fills.
  const std::pair<int, std::set<std::string>> filled[] = {
      {73, {"#1", "#2", "#3"}}, {74, {"#1", "#2", "#3"}}, {75, {"#1", "#2", "#3"}},
      {76, {"#1", "#2", "#3"}}, {118, {"#1"}},            {120, {"#1"}},
      {185, {"#1", "#2", "#3", "#4", "#5"}}, {192, {"#1", "#2", "#3", "#4", "#5", "#6"}},
      {196, {"#1", "#2", "#3"}}, {257, {"#1"}}, {269, {"#1", "#2", "#3"}}, {271, {"#1"}},
      {347, {"#1", "#2", "#3"}}, {348, {"#1", "#2", "#3", "#4"}}, {351, {"#1", "#2", "#3"}},
      {352, {"#1", "#2"}}, {353, {"#1", "#2"}},
  };
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    const IniFile ini = IniFile::Parse(BuildLanguageFile(ReadSource(code)));
    EXPECT_TRUE(VerifyLanguageSignature(ini));
    for (int id = 0; id < kTextCount; ++id) {
      const std::string key = std::to_string(id);
      const auto text = ini.Find("text", key);
      ASSERT_TRUE(text) << id;
      EXPECT_FALSE(text->empty()) << id;
      // Every translation must use the same placeholders as the Slovak text with the same id.
      EXPECT_EQ(Placeholders(*text), Placeholders(*slovak.Find("text", key))) << id << ": " << *text;
    }
    EXPECT_FALSE(ini.Find("text", std::to_string(kTextCount)));
    for (const auto& [id, expected] : filled) EXPECT_EQ(Placeholders(*ini.Find("text", std::to_string(id))), expected);
    // Every description key of the sign section must hold a value.
    for (std::string_view key : kSignedDescriptionKeys) EXPECT_FALSE(ini.Value("sign", key, "").empty());
  }
}

TEST(ShippedLanguageFiles, BuiltFilesAreTheSignedSources) {
  const std::filesystem::path folder = std::filesystem::path(PEXO_PROGRAM_DIR);
  // The test is skipped when the built files are absent from the program folder.
  if (!std::filesystem::exists(LanguageFilePath(folder, 0)))
    GTEST_SKIP() << "the language files are not built in this build tree";
  Language language(folder);
  for (int index = 0; index < kLanguageCount; ++index) {
    SCOPED_TRACE(kCodes[index]);
    const auto built = ReadWholeFile(LanguageFilePath(folder, index), kIniMaxFileSize);
    ASSERT_TRUE(built);
    // The file on disk must match a fresh build byte for byte, so building is deterministic.
    EXPECT_EQ(*built, BuildLanguageFile(ReadSource(kCodes[index])));
    const LanguageLoadResult result = language.LoadLanguage(index);
    EXPECT_TRUE(result.verified);
    EXPECT_FALSE(result.file_missing);
  }
  language.LoadLanguage(0);
  EXPECT_EQ(language.LanguageText(2), "Nová hra");
  language.LoadLanguage(6);
  EXPECT_EQ(language.LanguageText(2), "Нова гра");
}

TEST(MenuAccelerators, EachItemTakesAFreeCharacterOfItsOwn) {
  struct Case {
    std::vector<std::string> captions, expected;
  };
  // Each case lists captions as given and as expected after WithAccelerators.
  const Case cases[] = {
      // Word starts first, compared without case, then any free letter.
      {{"Nová hra", "Uložiť hru", "Načítať hru", "Nápoveda", "Koniec programu"},
       {"&Nová hra", "&Uložiť hru", "Načítať &hru", "Ná&poveda", "&Koniec programu"}},
      // Accents do not make a key of their own, and plain letters come first.
      {{"Typ hry", "Ťahy", "Tlač"}, {"&Typ hry", "Ť&ahy", "T&lač"}},
      {{"Áno", "Abc", "Ábc"}, {"Á&no", "&Abc", "Á&bc"}},
      // Letters of any script fold; a caption that carries a mark keeps it
      // and its letter is taken before the others choose.
      {{"Файл", "Фон", "&Ігри"}, {"&Файл", "Ф&он", "&Ігри"}},
      {{"čas", "Čas", "ČAS!"}, {"č&as", "Ča&s", "&ČAS!"}},
      // Digits count; "&&" is a shown "&", never a mark; nothing free, no mark.
      {{"0 - Slovenčina", "2 - English"}, {"&0 - Slovenčina", "&2 - English"}},
      {{"A&&B", "a", "B & C", "!?"}, {"&A&&B", "a", "&B & C", "!?"}},
      {{"Nova hra~2", "Nápoveda"}, {"Nova hra~2", "&Nápoveda"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithAccelerators(c.captions), c.expected) << c.captions.front();
    // Removing the marks from the result must give back the plain caption, so only marks are added
    // or kept.
    for (std::size_t i = 0; i < c.captions.size(); ++i)
      EXPECT_EQ(WithoutAccelerator(c.expected[i]), WithoutAccelerator(c.captions[i]));
  }
  // "&&" reads back as a single "&", while a lone "&" at the end is kept as it is.
  EXPECT_EQ(WithoutAccelerator("&Save && exit&"), "Save & exit&");
}

}  // namespace
}  // namespace pexo
