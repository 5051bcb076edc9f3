// The engine side of the auxiliary windows: the about window's version, the
// splash window's progress line, the language menu and the help library's
// calls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/file_io.h"
#include "engine/language/language.h"
#include "engine/language/language_menu.h"
#include "test_support.h"
#include "engine/help/help_binding.h"
#include "engine/update/download_progress.h"
#include "engine/base/version.h"

namespace pexo {
namespace {

TEST(VersionTest, ReadsFourNumbersAndShowsZerosWithoutAVersion) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"1.0.0.1", "1.0.0.1"},
                                         {"2.5", "2.5.0.0"},
                                         {"65535.0.0.7", "65535.0.0.7"},
                                         {"65536.0.0.0", "0.0.0.0"},
                                         {"1.2.3.4.5", "0.0.0.0"},
                                         {"1..2", "0.0.0.0"},
                                         {"1.2.x", "0.0.0.0"},
                                         {"-1", "0.0.0.0"},
                                         {"", "0.0.0.0"}})
    EXPECT_EQ(VersionText(ParseFileVersion(c.text)), c.shown) << c.text;
  // The build's version number has four parts.
  ASSERT_TRUE(ProgramFileVersion().has_value());
  // The program's own four-part version, once read, must show exactly as the constant it was built
  // from.
  EXPECT_EQ(VersionText(ProgramFileVersion()), constants::ProgramVersion);
}

// The share is received divided by total, shown with two decimals and the separator passed in. For
// example, 2 of 3 gives 66.666…, shown as 66.67. A total of zero shows 0.00 instead of dividing.
// Two maximal 32-bit counts still give 100.00, and shares above 100 are not capped.
TEST(SplashTest, ProgressLineShowsBytesAndShareWithTheUsersSeparator) {
  struct Case {
    std::uint32_t received, total;
    char separator;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {512, 2048, '.', "Stiahnuté: 512 Byte / 25.00 %"},
           {512, 2048, ',', "Stiahnuté: 512 Byte / 25,00 %"},
           {512, 0, '.', "Stiahnuté: 512 Byte / 0.00 %"},
           {0, 0, ',', "Stiahnuté: 0 Byte / 0,00 %"},
           {1, 3, '.', "Stiahnuté: 1 Byte / 33.33 %"},
           {2, 3, '.', "Stiahnuté: 2 Byte / 66.67 %"},
           {4294967295u, 4294967295u, '.', "Stiahnuté: 4294967295 Byte / 100.00 %"},
           // A server may send more than it announced.
           {3000, 2000, '.', "Stiahnuté: 3000 Byte / 150.00 %"}})
    EXPECT_EQ(DownloadProgressText("Stiahnuté:", c.received, c.total, c.separator), c.line);
}

// Each test gets its own temporary folder. SetUp creates the INI folder that the language files
// are written into.
class LanguageMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_.path() / "INI"); }

  // Writes the language file for `index` with a sign section and every classic text. Text 157 is
  // later read back as the unsigned-file warning, and text 159 as the question asked on a switch.
  void WriteLanguage(int index, std::string_view question, bool signed_file = true) {
    // Every text of the classic program, so the file can speak.
    std::string full = "[sign]\nauthor=a\nversion=1\ndate=d\nlanguage=l\n[text]\n";
    for (int id = 0; id < kClassicTextCount; ++id) {
      std::string text = "t" + std::to_string(id);
      // Holds the language code, so a test can tell which file the warning came from: index 6
      // gives "unsigned ukr".
      if (id == 157) text = "unsigned " + std::string(LanguageCode(index));
      if (id == 159) text = std::string(question);
      full += std::to_string(id) + "=" + text + "\n";
    }
    // The tests read these bytes back as verified, so BuildLanguageFile gives them a matching
    // signature.
    Bytes file = BuildLanguageFile(full);
    // XOR with 1 turns one digit into another (0↔1, …, 8↔9). The file still parses but no longer
    // verifies.
    if (!signed_file) file[file.size() - 6] ^= 1;  // a digit of the signature
    test::WriteFile(LanguageFilePath(dir_.path(), index), file);
  }

  test::TempDir dir_;
};

// Only indexes with a real file get an item. The tag is 1000 plus the index and the caption is
// "index - name": index 2 gives tag 1002 and "2 - English".
TEST_F(LanguageMenuTest, ItemsFollowTheFilesPresent) {
  WriteLanguage(0, "otazka");
  WriteLanguage(2, "question");
  // A folder named like a language file is no language file.
  std::filesystem::create_directories(LanguageFilePath(dir_.path(), 6));
  const std::vector<LanguageMenuItem> items = LanguageMenuItems(dir_.path());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].tag, 1000);
  EXPECT_EQ(items[0].caption, "0 - Slovenčina");
  EXPECT_EQ(items[1].tag, 1002);
  EXPECT_EQ(items[1].caption, "2 - English");
}

TEST_F(LanguageMenuTest, QuestionInThePreviousLanguageWarningInTheNew) {
  WriteLanguage(0, "otazka");
  WriteLanguage(2, "question");
  WriteLanguage(6, "pytannya", /*signed_file=*/false);
  Language language(dir_.path());
  language.LoadLanguage(0);

  // Tag 1002 selects index 2. The question comes from the language in use before the switch (index
  // 0, "otazka"), while the new file is loaded and becomes current.
  LanguageChoice choice = ChooseLanguage(language, 1002);
  EXPECT_TRUE(choice.loaded.verified);
  EXPECT_EQ(choice.question, "otazka");
  EXPECT_EQ(language.LanguageIndex(), 2);

  // The same language again: read again, asked again.
  choice = ChooseLanguage(language, 1002);
  EXPECT_TRUE(choice.loaded.verified);
  // Index 2 is now in use, so choosing it again asks its own question.
  EXPECT_EQ(choice.question, "question");

  // An unsigned file: the warning comes from it, and it stays current.
  choice = ChooseLanguage(language, 1006);
  // The unsigned file still loads and becomes current, but it is marked unverified and its own
  // text 157 is the warning.
  EXPECT_FALSE(choice.loaded.verified);
  EXPECT_FALSE(language.LanguageVerified());
  EXPECT_EQ(choice.warning, "unsigned ukr");
  EXPECT_EQ(language.LanguageIndex(), 6);

  // A file gone since the menu was built, or one that holds no texts: the
  // language in use stays loaded and current.
  choice = ChooseLanguage(language, 1003);
  // Tag 1003 names index 3, whose file was never written. The result carries its file name for the
  // message, and index 6 with its texts stays in use.
  EXPECT_TRUE(choice.loaded.file_missing);
  EXPECT_EQ(choice.loaded.file_name, "texty_deu.ini");
  EXPECT_EQ(language.LanguageIndex(), 6);
  EXPECT_EQ(language.LanguageText(157), "unsigned ukr");
  // These bytes give no readable texts, so the load is reported damaged and not usable, and the
  // previous language is kept.
  test::WriteFile(LanguageFilePath(dir_.path(), 4), Bytes{0xFF, 0xFE, 0x00, 0xD8, 'x', 0});
  choice = ChooseLanguage(language, 1004);
  EXPECT_TRUE(choice.loaded.file_damaged);
  EXPECT_FALSE(choice.loaded.Usable());
  EXPECT_EQ(language.LanguageIndex(), 6);
  EXPECT_EQ(language.LanguageText(157), "unsigned ukr");
}

// The start speaks the settings' language when it can, else Slovak, else the
// first language whose file can be used; without any it cannot speak.
TEST_F(LanguageMenuTest, StartFallsBackToALanguageThatCanSpeak) {
  struct Case {
    const char* name;
    std::vector<int> present;  // signed files
    std::vector<int> damaged;  // files without texts
    int wanted;
    int current;  // the language in use after the start
    bool fellBack;
    bool cannotSpeak;
  };
  // Cases are searched in order: the wanted index, then Slovak (0), then the lowest index with a
  // usable file. With files 5 and 6 and wanted 2, the current language becomes 5. Without any
  // usable file the wanted index stays current, not fallen back, and the load reports a missing
  // file.
  const Case cases[] = {
      {"the wanted file", {0, 2}, {}, 2, 2, false, false},
      {"wanted missing, Slovak there", {0, 3}, {}, 2, 0, true, false},
      {"wanted missing, no Slovak", {5, 6}, {}, 2, 5, true, false},
      {"wanted damaged", {0, 2}, {3}, 3, 0, true, false},
      {"an index outside the table", {1}, {}, 9, 1, true, false},
      {"no language file at all", {}, {}, 2, 2, false, true},
      {"only damaged files", {}, {0, 2}, 2, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears every language file so each case sees only its own.
    std::filesystem::remove_all(dir_.path() / "INI");
    std::filesystem::create_directories(dir_.path() / "INI");
    for (int index : c.present) WriteLanguage(index, "q");
    // Two question marks hold no texts, so such a file counts as unusable.
    for (int index : c.damaged) test::WriteFile(LanguageFilePath(dir_.path(), index), Bytes{'?', '?'});
    Language language(dir_.path());
    const StartLanguage start = LoadStartLanguage(language, c.wanted);
    EXPECT_EQ(language.LanguageIndex(), c.current);
    EXPECT_EQ(start.fell_back, c.fellBack);
    EXPECT_EQ(start.loaded.file_missing, c.cannotSpeak);
    // After a fallback, wanted_file names the file that could not be used, and the texts come from
    // the fallback file.
    if (c.fellBack) {
      EXPECT_EQ(start.wanted_file, LanguageFileName(c.wanted));
      EXPECT_EQ(language.LanguageText(159), "q");
    }
  }

  // A file cut short keeps its first texts, but cannot speak either.
  std::filesystem::remove_all(dir_.path() / "INI");
  std::filesystem::create_directories(dir_.path() / "INI");
  WriteLanguage(0, "q");
  WriteLanguage(6, "q");
  const std::filesystem::path ukr = LanguageFilePath(dir_.path(), 6);
  // A third of the file keeps its first entries but lacks the later ones, so it is rejected and
  // the start falls back to Slovak.
  std::filesystem::resize_file(ukr, std::filesystem::file_size(ukr) / 3);
  Language language(dir_.path());
  const StartLanguage start = LoadStartLanguage(language, 6);
  EXPECT_TRUE(start.fell_back);
  EXPECT_EQ(language.LanguageIndex(), 0);
}

// A help library of fakes that records the calls.
struct FakeHelp {
  // Shared by all tests, so each test resets calls, starts and started first.
  static inline std::vector<std::string> calls;
  // Decides whether InicializujHelp succeeds, which lets a test simulate a library that fails to
  // start.
  static inline bool starts = true;
  static inline bool started = false;

  static std::int32_t JeInicializovane() { return started ? 1 : 0; }
  static std::int32_t InicializujHelp(void*, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h,
                                      std::int32_t language, std::int32_t key) {
    // Records the rectangle and language passed in, and whether the expected kHelpLibraryKey was
    // passed.
    calls.push_back("init " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
                    std::to_string(h) + " lang " + std::to_string(language) +
                    (key == kHelpLibraryKey ? " key" : " bad key"));
    started = starts;
    return started ? 1 : 0;
  }
  static std::int32_t UkazHelp(std::int32_t topic) {
    calls.push_back("show " + std::to_string(topic));
    return 1;
  }
  // Always reports the rectangle 5,6,700,400, which lets the tests see it copied into the
  // settings.
  static void VratPoziciu(std::int32_t* l, std::int32_t* t, std::int32_t* w, std::int32_t* h) {
    calls.push_back("position");
    *l = 5, *t = 6, *w = 700, *h = 400;
  }
  static void DeinicializujHelp() {
    calls.push_back("end");
    started = false;
  }
  static HelpFunctions Functions() {
    return {&JeInicializovane, &InicializujHelp, &UkazHelp, &VratPoziciu, &DeinicializujHelp};
  }
};

// First request: the library is not started, so init gets the settings rectangle (30,30,800,500)
// and language 6, then shows topic 3 and reads the position. Second request: no init and language
// 2 is unused, only show and position. The first release reads the position and ends the library;
// the second finds it stopped and makes no call.
TEST(HelpBindingTest, StartsOnceShowsTopicsAndKeepsTheRectangle) {
  FakeHelp::calls.clear();
  FakeHelp::starts = true;
  FakeHelp::started = false;
  Settings settings = DefaultSettings(0);
  int app = 0;
  EXPECT_TRUE(RequestHelp(FakeHelp::Functions(), &app, settings, 6, 3));
  EXPECT_TRUE(RequestHelp(FakeHelp::Functions(), &app, settings, 2, 7));
  EXPECT_EQ(settings.helpLeft, 5);
  EXPECT_EQ(settings.helpHeight, 400);
  ReleaseHelp(FakeHelp::Functions(), settings);
  ReleaseHelp(FakeHelp::Functions(), settings);
  EXPECT_EQ(FakeHelp::calls, (std::vector<std::string>{"init 30,30,800,500 lang 6 key", "show 3", "position",
                                                       "show 7", "position", "position", "end"}));
}

// A failed init stops the request before any show or position call. Release then makes no call. A
// table with a null function is refused before any call, and the settings stay at their defaults.
TEST(HelpBindingTest, ALibraryThatDoesNotStartOrIsIncompleteShowsNothing) {
  FakeHelp::calls.clear();
  FakeHelp::starts = false;
  FakeHelp::started = false;
  Settings settings = DefaultSettings(0);
  EXPECT_FALSE(RequestHelp(FakeHelp::Functions(), nullptr, settings, 0, 0));
  EXPECT_EQ(FakeHelp::calls, std::vector<std::string>{"init 30,30,800,500 lang 0 key"});
  ReleaseHelp(FakeHelp::Functions(), settings);
  HelpFunctions incomplete = FakeHelp::Functions();
  incomplete.VratPoziciu = nullptr;
  EXPECT_FALSE(RequestHelp(incomplete, nullptr, settings, 0, 0));
  EXPECT_EQ(FakeHelp::calls.size(), 1u);
  EXPECT_EQ(settings, DefaultSettings(0));
}

}  // namespace
}  // namespace pexo
