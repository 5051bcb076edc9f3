// The help pages: their markup, the maker's check, the English fallback and
// the shipped sources.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/file_io.h"
#include "engine/language/language.h"
#include "test_support.h"
#include "engine/help/help_pages.h"

namespace pexo {
namespace {

// These four words make up the [words] section CheckHelpBook demands; the last check case shows
// that a missing "contents" is reported.
constexpr std::string_view kWords = "[words]\ntitle=Pomoc\nback=Späť\nforward=Vpred\ncontents=Obsah\n";

// One page per topic in kWindowHelpTopics makes the book pass the check, so a case's extra text is
// the only possible source of a fault.
std::string WithWindowPages(std::string_view extra) {
  std::string text(kWords);
  for (int topic : kWindowHelpTopics) text += "[page " + std::to_string(topic) + "] T\nText.\n";
  return text + std::string(extra);
}

TEST(HelpPagesTest, MarkupBecomesHtml) {
  // The markup is parsed as follows. A ';' line is a comment. Spaces around '=' are trimmed and
  // CRLF is accepted. Adjacent lines join into one paragraph, and a blank line ends it. "## "
  // starts a subheading and "- " a list item, which absorbs the lines after it. **x** makes bold,
  // and [t](n) or [t](url) makes a link. Trailing blank lines add nothing.
  const HelpBook book = ParseHelpBook(
      "; comment\n[words]\ntitle = Pomoc\n[page 9] Nadpis <1>\r\nPrvý riadok\npokračuje.\n\n## Časť\n- **jeden** & "
      "[dva](3)\n  ďalej\n- [web](https://www.pexo-oxep.sk/)\nKoniec\n\n\n");
  // Word returns the given fallback when the key is absent.
  EXPECT_EQ(book.Word("title", "x"), "Pomoc");
  EXPECT_EQ(book.Word("back", "Back"), "Back");
  const HelpPage* page = book.Find(9);
  ASSERT_NE(page, nullptr);
  const std::string html = RenderHelpPage(*page);
  // Only the output from the first heading onward is compared, not the page head before it.
  const std::string body = html.substr(html.find("<h2>"));
  EXPECT_EQ(body,
            "<h2>Nadpis &lt;1&gt;</h2>\n<p>Prvý riadok pokračuje.</p>\n<h3>Časť</h3>\n<ul>\n"
            "<li><b>jeden</b> &amp; <a href=\"help:3\">dva</a> ďalej</li>\n"
            "<li><a href=\"https://www.pexo-oxep.sk/\">web</a> Koniec</li>\n</ul>\n</body></html>\n");
  // Only "help:" followed by a number yields a topic.
  EXPECT_EQ(HelpLinkTopic("help:3"), 3);
  EXPECT_EQ(HelpLinkTopic("help:x"), std::nullopt);
  EXPECT_EQ(HelpLinkTopic("file:3"), std::nullopt);
}

// CheckHelpBook returns fault messages, and an empty list means the book passes.
TEST(HelpPagesTest, CheckFindsEveryFault) {
  EXPECT_TRUE(CheckHelpBook(WithWindowPages("")).empty());
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {WithWindowPages("[page 9] A\nsee [x](12)\n"), "a link leads to page 12, which the file lacks"},
      {WithWindowPages("[page 9] A\n**open\n"), "an unclosed \"**\""},
      {WithWindowPages("[page 9] A\n[x](3\n"), "an unclosed link"},
      {WithWindowPages("[page 9] A\n[x](ftp://a)\n"), "a link leads to a topic number or a web address"},
      {WithWindowPages("[page 9]\ntext\n"), "the page has no title"},
      {WithWindowPages("[page 9] A\n\n"), "page 9 has no text"},
      {WithWindowPages("[page 0] again\ntext\n"), "page 0 is given twice"},
      {WithWindowPages("[page x] A\ntext\n"), "a page header is written"},
      {"stray\n" + WithWindowPages(""), "line 1: text outside a section"},
      {WithWindowPages("[words]\nno equals sign\n"), "a word is written"},
      {WithWindowPages("[page 9] A\n\xC3(\n"), "the file is not valid UTF-8"},
      {"[words]\ntitle=a\nback=b\nforward=c\n[page 0] T\nx\n[page 3] T\nx\n[page 4] T\nx\n[page 6] T\nx\n",
       "page 7 is missing"},
      {"[words]\ntitle=a\nback=b\nforward=c\n[page 0] T\nx\n", "[words] lacks \"contents\""},
  };
  // Each case only needs its fault to be among the messages, since one flaw may also cause others.
  for (const Case& c : cases) {
    const std::vector<std::string> faults = CheckHelpBook(c.text);
    bool found = false;
    for (const std::string& fault : faults) found = found || fault.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.fault << "\n" << c.text;
  }
}

// Language 2 is written as the English file. Find and Word fall back to it item by item. A page
// absent from both files gives nullptr.
TEST(HelpPagesTest, EnglishStandsInForAMissingPageOrFile) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "HLP");
  auto write = [&](int language, std::string_view text) {
    test::WriteFile(HelpFilePath(dir.path(), language), Bytes(text.begin(), text.end()));
  };
  write(2, "[words]\ntitle=Help\nback=Back\n[page 0] Contents\nx\n[page 3] Settings\nx\n");
  write(0, "[words]\ntitle=Pomoc\n[page 0] Obsah\nx\n");
  const HelpLibraryPages slovak(dir.path(), 0);
  EXPECT_EQ(slovak.Find(0)->title, "Obsah");
  EXPECT_EQ(slovak.Find(3)->title, "Settings");
  EXPECT_EQ(slovak.Find(7), nullptr);
  EXPECT_EQ(slovak.Word("title"), "Pomoc");
  EXPECT_EQ(slovak.Word("back"), "Back");
  EXPECT_EQ(slovak.Word("contents"), "Contents");
  // Ukrainian has no file at all; a damaged file reads as what it can.
  EXPECT_EQ(HelpLibraryPages(dir.path(), 6).Find(0)->title, "Contents");
  // The explicit length keeps the embedded NUL. The file yields no page 0, so the English page is
  // used.
  write(5, std::string("\xFF\xFE[pa\0ge 0]", 11));
  EXPECT_EQ(HelpLibraryPages(dir.path(), 5).Find(0)->title, "Contents");
  // Language 9 has no file, so every lookup goes to the English one.
  EXPECT_EQ(HelpLibraryPages(dir.path(), 9).Find(3)->title, "Settings");
}

// Every shipped source is sound and has the pages of the English one.
TEST(HelpPagesTest, ShippedSourcesAreCompleteInEveryLanguage) {
  // Binary mode keeps the line ends as written, so the check sees exactly the shipped bytes.
  auto read = [](int language) {
    std::ifstream in(std::filesystem::path(PEXO_ASSETS_DIR) / "help" / (std::string(LanguageCode(language)) + ".txt"),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const HelpBook english = ParseHelpBook(read(kHelpFallbackLanguage));
  // This guard keeps the page loop below from passing with nothing to compare.
  ASSERT_FALSE(english.pages.empty());
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string text = read(language);
    // Comparing with an empty vector prints every fault when the test fails.
    EXPECT_EQ(CheckHelpBook(text), std::vector<std::string>{}) << LanguageCode(language);
    const HelpBook book = ParseHelpBook(text);
    for (const HelpPage& page : english.pages)
      EXPECT_NE(book.Find(page.topic), nullptr) << LanguageCode(language) << " page " << page.topic;
  }
}

}  // namespace
}  // namespace pexo
