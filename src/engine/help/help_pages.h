// The help pages: one help file per language in the folder HLP
// ("help_<code>.ths"), each a book of numbered pages (topics) written in a
// small markup, and the HTML the help window shows for a page.
//
// A help file is UTF-8 text:
//
//   ; a comment line
//   [words]
//   title=Pomoc            the help window's caption
//   back=Späť              its buttons
//   forward=Vpred
//   contents=Obsah
//   [page 3] Nastavenia    a page: its topic number and title
//   A paragraph runs until a blank line; lines join with a space.
//   ## A subheading
//   - a list item
//   **bold** text, a [link to topic 5](5) or to [a web page](https://...).
//
// The windows of the game ask for the topics of kWindowHelpTopics; English
// stands in for a page that a language lacks.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

// The language whose page is shown when the current language lacks one.
inline constexpr int kHelpFallbackLanguage = 2;
// Topics the windows ask for: main window, settings, new version, about,
// solved puzzles.
inline constexpr std::array<int, 5> kWindowHelpTopics = {0, 3, 4, 6, 7};
// The words every help file names.
inline constexpr std::array<std::string_view, 4> kHelpWords = {"title", "back", "forward", "contents"};
// A help file is a few tens of kilobytes; a larger one is not read.
inline constexpr std::uintmax_t kMaxHelpFileSize = 4u << 20;

struct HelpPage {
  int topic = 0;
  std::string title;
  std::vector<std::string> lines;  // the markup of the body
  int line_number = 0;             // of the page's header in the file
};

struct HelpBook {
  std::map<std::string, std::string> words;
  std::vector<HelpPage> pages;

  const HelpPage* Find(int topic) const;
  // The word `key`, or `fallback` when the file does not name it.
  std::string Word(std::string_view key, std::string_view fallback) const;
};

// Reads a help file. Never throws: lines it cannot place are kept as text or
// passed over, a page given twice keeps its first form.
HelpBook ParseHelpBook(std::string_view text);

// What is wrong with a help file, one line per fault ("line 12: ..."); empty
// when it is sound. The maker's tool refuses a file with faults: invalid
// UTF-8, text outside a section, a bad or repeated page header, a page
// without title or body, a missing word, a link to a topic the file lacks,
// an unclosed "**" or link, a topic of kWindowHelpTopics missing.
std::vector<std::string> CheckHelpBook(std::string_view text);

// The page as an HTML document. Topic links become "help:<topic>".
std::string RenderHelpPage(const HelpPage& page);

// The topic named by a link of a rendered page ("help:3" gives 3).
std::optional<int> HelpLinkTopic(std::string_view link);
std::string HelpLink(int topic);

// "help_" + language code + ".ths" in the folder HLP of `program_folder`.
std::filesystem::path HelpFilePath(const std::filesystem::path& program_folder, int language_index);

// The help files of one language and of the fallback, read once.
class HelpLibraryPages {
 public:
  HelpLibraryPages(const std::filesystem::path& program_folder, int language_index);
  // The page of `topic` in the language, else in English; null when neither
  // has it.
  const HelpPage* Find(int topic) const;
  std::string Word(std::string_view key) const;

 private:
  HelpBook own_;
  HelpBook fallback_;
};

}  // namespace pexo
