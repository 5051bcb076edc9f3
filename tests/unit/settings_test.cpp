/*
 * Exercises TSupraINI and the settings file built on it. The INI tests cover how lines are parsed,
 * how entries are sorted and looked up, how text is emitted, and how numbers are read and
 * formatted. Those tests also cover the Windows-1250 conversion at the byte boundary. The fixture
 * tests drive SaveSettings and LoadSettings through a settings file under a portable folder in a
 * scratch directory. The file holds the INI text, compressed and then enciphered with Blowfish448
 * under SettingsKeyString. LoadSettings reports Missing, Read or Damaged, and falls back to
 * DefaultSettings whenever the file cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/formats/settings_store.h"
#include "engine/base/streams.h"
#include "engine/formats/supra_ini.h"
#include "test_support.h"

namespace pexo {
namespace {

// Copies each byte unchanged into a char, so Windows-1250 or 1251 bytes can be compared as raw
// text.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// --- the INI store

TEST(SupraIni, ParsesLinesByTheirFirstCharacter) {
  TSupraINI ini;
  // Line ends come as CRLF, a lone LF and a lone CR, and all three split lines. A line without "="
  // and a line starting with ";" give no entry. "top" lands in the unnamed section "".
  ini.Parse(
      "top=before any section\r\n"
      "[Ine]\r\n"
      "; comment=not an entry\r\n"
      "\r\n"
      "no equals sign\n"
      " key = spaced value \r"
      "url=a=b\r\n"
      "=empty key\r\n"
      "[Nastavenia]x\r\n"
      "Meno=Jan");
  EXPECT_EQ(ini.ReadString("", "top", "?"), "before any section");
  EXPECT_EQ(ini.ReadString("Ine", " key ", "?"), " spaced value ");  // no trimming
  EXPECT_EQ(ini.ReadString("Ine", "url", "?"), "a=b");               // split at the first "="
  EXPECT_EQ(ini.ReadString("Ine", "", "?"), "empty key");
  EXPECT_EQ(ini.ReadString("Ine", "; comment", "?"), "?");
  // A section name is the line without its first and last character.
  EXPECT_EQ(ini.ReadString("Nastavenia]", "Meno", "?"), "Jan");
  // The five entries are top, " key ", url, the empty key, and Meno.
  EXPECT_EQ(ini.Count(), 5u);
}

TEST(SupraIni, SortsWithoutCaseButLooksUpWithCase) {
  TSupraINI ini;
  // Section "b" is written before "B", and key before KEY, so the expected order shows sorting
  // ignores case.
  ini.Parse("[b]\r\nZ=1\r\n[B]\r\na=2\r\n[A]\r\nkey=lower\r\nKEY=upper\r\n");
  std::vector<std::string> texts;
  for (const auto& e : ini.Entries()) texts.push_back(e.text);
  // Each entry's text is "section,key,value". Sections and keys compare without case. "b" and "B"
  // tie, so a < Z decides their order. key and KEY tie and keep the order they were written in.
  EXPECT_EQ(texts, (std::vector<std::string>{"A,key,lower", "A,KEY,upper", "B,a,2", "b,Z,1"}));
  EXPECT_EQ(ini.ReadString("A", "KEY", "?"), "upper");
  EXPECT_EQ(ini.ReadString("A", "key", "?"), "lower");
  EXPECT_EQ(ini.ReadString("A", "Key", "?"), "?");
  // Lookup needs an exact match of both section and key, so "a" misses "A".
  EXPECT_EQ(ini.ReadString("a", "key", "?"), "?");
  EXPECT_EQ(ini.ReadString("b", "Z", "?"), "1");

  // Writing replaces the exact entry only and keeps the order.
  ini.WriteString("A", "KEY", "new");
  // "Key" differs from "KEY" only in case, so it is a new entry, placed after the two that compare
  // equal to it.
  ini.WriteString("A", "Key", "third");
  // Key "0" sorts before "a" in section B, since '0' is below every letter.
  ini.WriteInteger("B", "0", 7);
  texts.clear();
  for (const auto& e : ini.Entries()) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A,key,lower", "A,KEY,new", "A,Key,third", "B,0,7", "B,a,2", "b,Z,1"}));
}

TEST(SupraIni, EmitsSectionHeadersAndCrLf) {
  TSupraINI ini;
  ini.WriteString("Nastavenia", "Meno", "Jan");
  ini.WriteBool("Nastavenia", "KontrolovatNV", false);
  ini.WriteInteger("Ine", "help_l", -30);
  ini.WriteBool("HasheSuborov", "PrvyKrat", true);
  // Sections come out sorted, with a blank CRLF line between them but none before the first or
  // after the last.
  EXPECT_EQ(ini.Emit(),
            "[HasheSuborov]\r\nPrvyKrat=1\r\n"
            "\r\n[Ine]\r\nhelp_l=-30\r\n"
            "\r\n[Nastavenia]\r\nKontrolovatNV=0\r\nMeno=Jan\r\n");
  // Text read back gives the same entries.
  TSupraINI again;
  again.Parse(ini.Emit());
  EXPECT_EQ(again.Emit(), ini.Emit());
  // An empty store emits nothing at all, not even a line end.
  EXPECT_EQ(TSupraINI().Emit(), "");
}

TEST(SupraIni, KeepsWindows1250AtTheFileBoundary) {
  TSupraINI ini;
  ini.WriteString("Nastavenia", "Meno", "Ľubomír Šťastný");
  // EmitBytes turns the UTF-8 text into Windows-1250 with one byte a letter, and ParseBytes turns
  // it back.
  const Bytes bytes = ini.EmitBytes();
  const std::string raw = AsText(bytes);
  EXPECT_EQ(raw, "[Nastavenia]\r\nMeno=\xBC" "ubom\xED" "r \x8A\x9D" "astn\xFD\r\n");
  TSupraINI back;
  back.ParseBytes(bytes);
  EXPECT_EQ(back.ReadString("Nastavenia", "Meno", ""), "Ľubomír Šťastný");
}

TEST(SupraIni, ReadsIntegersAndBooleansWithFallbacks) {
  TSupraINI ini;
  ini.Parse(
      "[S]\r\nint=42\r\nneg=-7\r\nplus=+5\r\nword=abc\r\nempty=\r\nspaced= 3\r\nhuge=99999999999\r\n"
      "one=1\r\nzero=0\r\ntwo=2\r\n");
  // Only a whole decimal string with an optional sign is accepted. A leading space, letters, empty
  // text, a value beyond int range, and a missing key all give the fallback -1.
  struct Case { const char* key; int expected; };
  for (const Case& c : {Case{"int", 42}, Case{"neg", -7}, Case{"plus", 5}, Case{"word", -1}, Case{"empty", -1},
                        Case{"spaced", -1}, Case{"huge", -1}, Case{"missing", -1}})
    EXPECT_EQ(ini.ReadInteger("S", c.key, -1), c.expected) << c.key;
  EXPECT_TRUE(ini.ReadBool("S", "one", false));
  EXPECT_FALSE(ini.ReadBool("S", "zero", true));
  // Any nonzero integer reads as true. A value that does not parse ("word") gives the fallback,
  // whichever it is.
  EXPECT_TRUE(ini.ReadBool("S", "two", false));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
}

TEST(SupraIni, FormatsFloatsInGeneralFormat) {
  struct Case { double value; char separator; const char* text; };
  // Small and large values switch between plain digits and exponent form: 1e-5 stays "0.00001" but
  // 1.5e-6 becomes "1,5E-6", and 1e17 is written in full but 1e20 becomes "1E20". The separator
  // replaces the point in either form.
  for (const Case& c : {Case{0.0, '.', "0"}, Case{1.0, '.', "1"}, Case{0.5, ',', "0,5"}, Case{-2.25, '.', "-2.25"},
                        Case{123.25, ',', "123,25"}, Case{46000.5, '.', "46000.5"}, Case{1e-5, '.', "0.00001"},
                        Case{1.5e-6, ',', "1,5E-6"}, Case{1e20, '.', "1E20"}, Case{1e17, '.', "100000000000000000"},
                        Case{86399.0 / 86400.0, '.', "0.999988425925926"}})
    EXPECT_EQ(TSupraINI::FormatFloat(c.value, c.separator), c.text) << c.value;

  // Every value comes back exactly.
  for (double v : {86399.0 / 86400.0, 46023.512345678912, 1.0 / 3.0, -0.1, 6.02e23, 1e-300})
    for (char sep : {'.', ','}) EXPECT_EQ(TSupraINI::ParseFloat(TSupraINI::FormatFloat(v, sep), sep), v);
}

TEST(SupraIni, ReadsFloatsInTheUsersNotation) {
  // The constructor argument is the decimal separator that ReadFloat and WriteFloat use for this
  // store.
  TSupraINI comma(',');
  comma.Parse("[S]\r\na=0,25\r\nb=0.25\r\nc=+1,5E-6\r\nbad=abc\r\nempty=\r\ninf=inf\r\nsigns=+-1\r\n");
  EXPECT_DOUBLE_EQ(comma.ReadFloat("S", "a", -1), 0.25);
  // A point is still accepted under a comma separator, so a file from a "." locale reads
  // correctly.
  EXPECT_DOUBLE_EQ(comma.ReadFloat("S", "b", -1), 0.25);  // written under a "." locale
  EXPECT_DOUBLE_EQ(comma.ReadFloat("S", "c", -1), 1.5e-6);
  // A value that does not parse reads as 0.0; a missing one gives the fallback.
  EXPECT_EQ(comma.ReadFloat("S", "bad", -1), 0.0);
  EXPECT_EQ(comma.ReadFloat("S", "empty", -1), 0.0);
  EXPECT_EQ(comma.ReadFloat("S", "inf", -1), 0.0);
  EXPECT_EQ(comma.ReadFloat("S", "signs", -1), 0.0);
  EXPECT_EQ(comma.ReadFloat("S", "missing", -1), -1.0);
  comma.WriteFloat("S", "w", 2.5);
  // WriteFloat writes with the store's own separator, so 2.5 becomes "2,5" here.
  EXPECT_EQ(comma.ReadString("S", "w", ""), "2,5");
}

// --- the settings file

class SettingsFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  // SetUp makes the parent folder first, since SaveSettings does not create missing folders (see
  // the last test).
  std::filesystem::path file = SettingsFilePath(Folders::Portable(dir.path()));
  const DateTime startNow = EncodeDateTime({2026, 3, 14, 9, 26, 53, 589});
  // startNow feeds DefaultSettings and LoadSettings. exitNow is passed to SaveSettings and comes
  // back as lastExit.
  const DateTime exitNow = EncodeDateTime({2026, 3, 15, 22, 5, 0, 125});

  void SetUp() override { std::filesystem::create_directories(file.parent_path()); }

  // Most fields here differ from their defaults, so a field that is lost in saving or loading
  // shows up as a mismatch.
  Settings Changed() const {
    Settings s = DefaultSettings(startNow);
    s.uniqueSquares = false;
    s.checkUpdates = true;
    s.playerName = "Ľubomír Šťastný";
    s.updateCheckMonth = 11;
    s.languageIndex = 4;
    s.helpLeft = -12;
    s.helpTop = 40;
    s.helpWidth = 1024;
    s.helpHeight = 700;
    // 0:03:17 is 197 seconds, and 197 / 86400 ≈ 0.0022801 of a day, hence the "0,00228" searched
    // for below.
    s.bestTime = EncodeTime(0, 3, 17);
    s.fileHashCache = {"pexo_oxep;0123456789ABCDEF0123456789ABCDEF", "texty_sk.ini;FEDCBA9876543210FEDCBA9876543210"};
    s.hashCacheBuilt = true;
    s.refusedUpdates = {"HELP_EN.HLP"};
    return s;
  }

  // The INI text inside a settings file.
  static std::string Inside(Bytes file) {
    // Undoes SaveSettings in reverse order: decipher first, then decompress.
    HashedKeyCipher(BlockCipherKind::Blowfish448, constants::SettingsKeyString).Decipher(file);
    DecompressStream(file);
    return AsText(file);
  }

  void ExpectDefaults(const SettingsLoadResult& r) const {
    // Defaults are taken at startNow, so lastExit of a default result equals startNow.
    EXPECT_EQ(r.settings, DefaultSettings(startNow));
    EXPECT_EQ(r.settings.playerName, constants::DefaultPlayerName);
  }
};

TEST_F(SettingsFile, FirstStartWithoutFileGivesDefaults) {
  const SettingsLoadResult r = LoadSettings(file, startNow);
  EXPECT_EQ(r.state, SettingsFileState::Missing);
  ExpectDefaults(r);
  const Settings& s = r.settings;
  EXPECT_TRUE(s.uniqueSquares);
  EXPECT_FALSE(s.checkUpdates);
  EXPECT_EQ(s.lastExit, startNow);
  // This equals the month of startNow, which is March.
  EXPECT_EQ(s.updateCheckMonth, 3);
  EXPECT_EQ(s.languageIndex, 0);
  EXPECT_EQ((std::array{s.helpLeft, s.helpTop, s.helpWidth, s.helpHeight}), (std::array{30, 30, 800, 500}));
  // 86399/86400 of a day is 23:59:59, the worst possible best time.
  EXPECT_EQ(s.bestTime, 86399.0 / 86400.0);
  EXPECT_TRUE(s.fileHashCache.empty());
  EXPECT_FALSE(s.hashCacheBuilt);
  EXPECT_TRUE(s.refusedUpdates.empty());
}

TEST_F(SettingsFile, ReadsTheSameUnderTheOtherDecimalSeparator) {
  // A best time written where the separator is a comma must not read as 0
  // where it is a point (0:00:00 could never be beaten), nor the other way.
  for (auto [written, read] : {std::pair{',', '.'}, std::pair{'.', ','}}) {
    const Settings saved = Changed();
    SaveSettings(file, saved, exitNow, written);
    ASSERT_NE(Inside(*ReadWholeFile(file, 1 << 20)).find(written == ',' ? "NajlepsiCas=0,00228" : "NajlepsiCas=0.00228"),
              std::string::npos);
    const Settings loaded = LoadSettings(file, startNow, read).settings;
    EXPECT_EQ(loaded.bestTime, saved.bestTime) << written;
    EXPECT_EQ(loaded.lastExit, exitNow) << written;
  }
}

TEST_F(SettingsFile, KeepsACyrillicNameUnderAUkrainianLocale) {
  test::ScopedAnsiCodePage ukrainian(1251);
  Settings saved = Changed();
  saved.playerName = "Олександра Їжакевич";
  SaveSettings(file, saved, exitNow);
  EXPECT_EQ(LoadSettings(file, startNow).settings.playerName, saved.playerName);
  // The file holds the name in Windows-1251, one byte a letter.
  EXPECT_NE(Inside(*ReadWholeFile(file, 1 << 20)).find(Utf8ToCodePage("Meno=Олександра Їжакевич\r\n", 1251)),
            std::string::npos);
}

TEST_F(SettingsFile, RoundTripThroughTheFile) {
  for (char separator : {'.', ','}) {
    const Settings saved = Changed();
    SaveSettings(file, saved, exitNow, separator);
    // The start moment is shifted by three, so a lastExit that came from the start rather than the
    // file would fail.
    const SettingsLoadResult r = LoadSettings(file, startNow + 3, separator);
    EXPECT_EQ(r.state, SettingsFileState::Read);
    Settings expected = saved;
    // The moment of the exit, not the value read at the start.
    expected.lastExit = exitNow;
    EXPECT_EQ(r.settings, expected) << separator;
  }
  // The replaced file leaves nothing else in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(SettingsFile, FileIsTheCompressedTextEnciphered) {
  Settings s = DefaultSettings(startNow);
  s.playerName = "Jan";
  SaveSettings(file, s, EncodeDateTime({2026, 1, 2, 12, 0, 0, 0}));
  const Bytes bytes = *ReadWholeFile(file, 1 << 20);
  // Compressing the same INI bytes gives exactly the file's size, so enciphering adds no bytes.
  Bytes compressed = SettingsToIni(s, EncodeDateTime({2026, 1, 2, 12, 0, 0, 0})).EmitBytes();
  CompressStream(compressed);
  EXPECT_EQ(bytes.size(), compressed.size());
  // Empty lists leave no Pocet; PrvyKrat is always there.
  EXPECT_EQ(Inside(bytes),
            "[HasheSuborov]\r\nPrvyKrat=0\r\n"
            "\r\n[Ine]\r\nhelp_h=500\r\nhelp_l=30\r\nhelp_t=30\r\nhelp_w=800\r\nMlg_Jazyk_Nastaveny=0\r\n"
            "NajlepsiCas=0.999988425925926\r\nPoslednyDatum=46024.5\r\nPZAM=3\r\n"
            "\r\n[Nastavenia]\r\nGenerovatJedinecne=1\r\nKontrolovatNV=0\r\nMeno=Jan\r\n");
}

TEST_F(SettingsFile, ExtrasGoToASectionOfTheirOwnOnlyWhenSwitchedOn) {
  Settings s = DefaultSettings(startNow);
  SaveSettings(file, s, exitNow);
  // Default settings write no [Doplnky] section at all.
  EXPECT_EQ(Inside(*ReadWholeFile(file, 1 << 20)).find("Doplnky"), std::string::npos);
  s.singleSolution = true;
  s.strictCheck = true;
  s.digitHighlight = true;
  SaveSettings(file, s, exitNow);
  EXPECT_NE(Inside(*ReadWholeFile(file, 1 << 20))
                .find("[Doplnky]\r\nJedineRiesenie=1\r\nPrisnaKontrola=1\r\nZvyraznitCislicu=1\r\n"),
            std::string::npos);
  const SettingsLoadResult r = LoadSettings(file, exitNow);
  EXPECT_TRUE(r.settings.singleSolution);
  EXPECT_TRUE(r.settings.strictCheck);
  EXPECT_TRUE(r.settings.digitHighlight);
  EXPECT_TRUE(r.settings.marksFollowEntries);  // on unless switched off
  s.marksFollowEntries = false;
  SaveSettings(file, s, exitNow);
  EXPECT_NE(Inside(*ReadWholeFile(file, 1 << 20)).find("ZnackyVRiadku=0\r\n"), std::string::npos);
  EXPECT_FALSE(LoadSettings(file, exitNow).settings.marksFollowEntries);
  EXPECT_FALSE(r.settings.markConflicts);  // off unless switched on
  s.markConflicts = true;
  SaveSettings(file, s, exitNow);
  EXPECT_NE(Inside(*ReadWholeFile(file, 1 << 20)).find("OznacitKonflikty=1\r\n"), std::string::npos);
  EXPECT_TRUE(LoadSettings(file, exitNow).settings.markConflicts);
  // The window size: a step of the list, anything else reads as 100 %.
  for (const auto& [written, read] : {std::pair{150, 150}, {200, 200}, {100, 100}, {130, 100}, {-5, 100}}) {
    s.windowScale = written;
    SaveSettings(file, s, exitNow);
    EXPECT_EQ(LoadSettings(file, exitNow).settings.windowScale, read) << written;
  }
}

TEST_F(SettingsFile, ListsCarryTheirCount) {
  SaveSettings(file, Changed(), exitNow);
  const std::string text = Inside(*ReadWholeFile(file, 1 << 20));
  EXPECT_NE(text.find("[HasheSuborov]\r\n0=pexo_oxep;0123456789ABCDEF0123456789ABCDEF\r\n"
                      "1=texty_sk.ini;FEDCBA9876543210FEDCBA9876543210\r\nPocet=2\r\nPrvyKrat=1\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("[UpdateOdmietnute]\r\n0=HELP_EN.HLP\r\nPocet=1\r\n"), std::string::npos);
}

TEST_F(SettingsFile, DamagedTruncatedOrForeignFilesGiveDefaults) {
  SaveSettings(file, Changed(), exitNow);
  const Bytes good = *ReadWholeFile(file, 1 << 20);

  std::vector<std::pair<std::string, Bytes>> cases;
  cases.emplace_back("empty", Bytes{});
  cases.emplace_back("one byte", Bytes{good[0]});
  cases.emplace_back("cut in half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
  cases.emplace_back("last byte missing", Bytes(good.begin(), good.end() - 1));
  Bytes flipped = good;
  // Flips bit 0x40 of the middle byte.
  flipped[flipped.size() / 2] ^= 0x40;
  cases.emplace_back("changed byte", flipped);
  Bytes text = SettingsToIni(Changed(), exitNow).EmitBytes();
  // The INI bytes on their own, neither compressed nor enciphered.
  cases.emplace_back("plain text", text);
  Bytes otherKey = text;
  CompressStream(otherKey);
  HashedKeyCipher(BlockCipherKind::Blowfish448, "another program").Encipher(otherKey);
  cases.emplace_back("another key", otherKey);
  Bytes noise(3000);
  // A fixed byte pattern: i = 0, 1, 2 give 7, 138 and 13, since 269 mod 256 is 13.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
  cases.emplace_back("noise", noise);

  for (const auto& [name, bytes] : cases) {
    test::WriteFile(file, bytes);
    SettingsLoadResult r;
    // No input may make LoadSettings throw. Each case must read as Damaged and give the defaults.
    ASSERT_NO_THROW(r = LoadSettings(file, startNow)) << name;
    EXPECT_EQ(r.state, SettingsFileState::Damaged) << name;
    ExpectDefaults(r);
  }

  // A folder where the file should be is not a settings file either.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // An existing folder is Damaged, not Missing, so the user is not treated as starting for the
  // first time.
  EXPECT_EQ(LoadSettings(file, startNow).state, SettingsFileState::Damaged);
  std::filesystem::remove(file);

  // The next orderly exit replaces a damaged file.
  test::WriteFile(file, noise);
  // Saving over a damaged file succeeds, and the next load reads it back.
  SaveSettings(file, Changed(), exitNow);
  EXPECT_EQ(LoadSettings(file, startNow).state, SettingsFileState::Read);
}

TEST_F(SettingsFile, BadValuesTakeTheDefaultOfTheirKey) {
  TSupraINI ini = SettingsToIni(Changed(), exitNow);
  ini.WriteString("Ine", "help_w", "wide");
  ini.WriteString("Ine", "Mlg_Jazyk_Nastaveny", "1,5");
  ini.WriteString("Nastavenia", "GenerovatJedinecne", "ano");
  ini.WriteString("Ine", "NajlepsiCas", "0:03:17");
  // The name is cut to its first 32 characters, as checked below.
  ini.WriteString("Nastavenia", "Meno", "An overly long player name of forty chars");
  // A count far beyond the entries must not make the start allocate them all.
  ini.WriteString("UpdateOdmietnute", "Pocet", "2000000000");
  // A negative count gives an empty list.
  ini.WriteString("HasheSuborov", "Pocet", "-3");
  Bytes bytes = ini.EmitBytes();
  CompressStream(bytes);
  // Packed the same way SaveSettings packs, so the file itself loads as Read despite its bad
  // values.
  HashedKeyCipher(BlockCipherKind::Blowfish448, constants::SettingsKeyString).Encipher(bytes);
  test::WriteFile(file, bytes);

  const SettingsLoadResult r = LoadSettings(file, startNow);
  EXPECT_EQ(r.state, SettingsFileState::Read);
  const Settings& s = r.settings;
  EXPECT_EQ(s.helpWidth, 800);
  EXPECT_EQ(s.languageIndex, 0);
  EXPECT_TRUE(s.uniqueSquares);
  // This 0.0 is not the default best time of 86399/86400, because an unparsable value and a
  // missing key are treated differently.
  EXPECT_EQ(s.bestTime, 0.0);  // a date-time that does not parse reads as 0.0
  EXPECT_EQ(s.playerName, "An overly long player name of fo");
  // The values beside the bad ones are still read.
  EXPECT_EQ(s.helpHeight, 700);
  EXPECT_TRUE(s.checkUpdates);
  EXPECT_TRUE(s.fileHashCache.empty());
  EXPECT_LE(s.refusedUpdates.size(), ini.Count());
  EXPECT_EQ(s.refusedUpdates.front(), "HELP_EN.HLP");
  EXPECT_EQ(s.refusedUpdates.back(), "");
}

TEST_F(SettingsFile, UnwritableFileThrowsAndKeepsTheOldOne) {
  SaveSettings(file, Changed(), exitNow);
  const Bytes before = *ReadWholeFile(file, 1 << 20);
  // A folder where the temporary file would go makes replacing this very
  // file fail, whoever runs the test.
  std::filesystem::path temp = file;
  // SaveSettings writes to this name beside the file before replacing it. A folder in its place
  // makes that step fail.
  temp += ".tmp~";
  ASSERT_TRUE(std::filesystem::create_directory(temp));
  EXPECT_THROW(SaveSettings(file, DefaultSettings(startNow), exitNow), InOutError);
  // After the failure the old file is still there, byte for byte.
  EXPECT_EQ(*ReadWholeFile(file, 1 << 20), before);
  std::filesystem::remove(temp);
  EXPECT_EQ(LoadSettings(file, startNow).settings.playerName, Changed().playerName);

  // A missing parent folder throws InOutError instead of being created.
  EXPECT_THROW(SaveSettings(dir.path() / "missing" / "nastavenia.dat", Changed(), exitNow), InOutError);
}

}  // namespace
}  // namespace pexo
