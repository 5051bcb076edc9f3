/*
 * Reads a help file line by line into a book of words and numbered pages, turns a page body into
 * HTML by grouping lines into blocks and expanding their inline markup, and loads one language's
 * book with the fallback language's book behind it. ParseHelpBook and CheckHelpBook share
 * ReadHelpBook, the check passing a fault list where parsing passes null. The check also renders
 * every block once, which collects its inline faults and the topics it links to, so rendering and
 * checking agree on the markup.
 */
#include "engine/help/help_pages.h"

#include <algorithm>
#include <set>

#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/language/language.h"

namespace pexo {
namespace {

// HelpLink writes this prefix and HelpLinkTopic reads it back.
constexpr std::string_view kLinkScheme = "help:";

using Faults = std::vector<std::string>;

// A null list means the caller only parses, so the fault is dropped.
void Fault(Faults* faults, int line_number, const std::string& what) {
  if (faults) faults->push_back("line " + std::to_string(line_number) + ": " + what);
}

// "[page 3] Title" gives 3 and "Title"; nullopt for anything else.
std::optional<std::pair<int, std::string>> PageHeader(std::string_view line) {
  // "[page 12] Keys" gives 12 and "Keys"; "[page 12 Keys" (no ']'), a topic below 0 or above 9999,
  // or a non-number gives nullopt.
  constexpr std::string_view kOpen = "[page ";
  if (line.substr(0, kOpen.size()) != kOpen) return std::nullopt;
  const auto close = line.find(']');
  long long topic = 0;
  if (close == std::string_view::npos || !ParseInt(line.substr(kOpen.size(), close - kOpen.size()), topic) ||
      topic < 0 || topic > 9999)
    return std::nullopt;
  return std::make_pair(static_cast<int>(topic), Trim(line.substr(close + 1)));
}

HelpBook ReadHelpBook(std::string_view text, Faults* faults) {
  HelpBook book;
  std::set<int> topics;  // of the pages read so far
  // Skipped swallows the body of a bad or repeated page header until the next header or "[words]",
  // which is how a repeated page keeps its first form.
  enum class Section { None, Words, Page, Skipped } section = Section::None;
  const std::vector<std::string> lines = SplitLines(text, LineEnds::Lf);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line_number = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    // A comment needs ';' in the first column; an indented ';' line is checked after trimming like
    // any other line.
    if (!line.empty() && line.front() == ';') continue;
    const std::string trimmed = Trim(line);
    if (trimmed == "[words]") {
      section = Section::Words;
      continue;
    }
    // Any line beginning "[page " is taken as a header, so a malformed one is reported instead of
    // joining the previous page's body.
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.substr(0, 6) == "[page ") {
      const auto header = PageHeader(trimmed);
      if (!header) {
        Fault(faults, line_number, "a page header is written \"[page <number>] <title>\"");
        section = Section::Skipped;
      } else if (!topics.insert(header->first).second) {
        Fault(faults, line_number, "page " + std::to_string(header->first) + " is given twice");
        section = Section::Skipped;
      } else {
        // A page without a title is still kept, so its body and links are checked too.
        if (header->second.empty()) Fault(faults, line_number, "the page has no title");
        book.pages.push_back({header->first, header->second, {}, line_number});
        section = Section::Page;
      }
      continue;
    }
    switch (section) {
      case Section::Words:
        if (trimmed.empty()) break;
        // Only the first '=' splits, so a text may contain '='; emplace keeps the first text of a
        // repeated key.
        if (const auto eq = trimmed.find('='); eq != std::string::npos)
          book.words.emplace(Trim(std::string_view(trimmed).substr(0, eq)),
                             Trim(std::string_view(trimmed).substr(eq + 1)));
        else
          Fault(faults, line_number, "a word is written \"key=text\"");
        break;
      case Section::Page:
        // Body lines are stored untrimmed, blank ones included, because Blocks trims them and uses
        // blank lines to end paragraphs.
        book.pages.back().lines.emplace_back(line);
        break;
      case Section::None:
        if (!trimmed.empty()) Fault(faults, line_number, "text outside a section");
        break;
      case Section::Skipped:
        break;
    }
  }
  // Blank lines before the next header are dropped; a page of only blank lines ends with no lines.
  for (HelpPage& page : book.pages)
    while (!page.lines.empty() && Trim(page.lines.back()).empty()) page.lines.pop_back();
  return book;
}

bool IsWebAddress(std::string_view target) {
  // A target shorter than the prefix compares unequal, since substr past the end gives a shorter
  // view.
  return target.substr(0, 7) == "http://" || target.substr(0, 8) == "https://";
}

// The inline markup of one block: **bold** and [label](target). Topics that
// links name go to `links`; faults to `faults`.
std::string RenderInline(std::string_view text, std::vector<int>* links, std::vector<std::string>* faults) {
  std::string out;
  bool bold = false;
  // Once a link is left open, every later one is too: none is looked for
  // again, so a line of many "[" takes no longer than any other.
  bool links_closed = true;
  std::size_t i = 0;
  while (i < text.size()) {
    // Each "**" toggles bold: "a**b**c" gives "a<b>b</b>c"; a lone '*' is copied as text.
    if (text.substr(i, 2) == "**") {
      out += bold ? "</b>" : "<b>";
      bold = !bold;
      i += 2;
      continue;
    }
    if (text[i] == '[') {
      // The label runs to the first "](" after this '[', the target to the first ')' after that:
      // "[a](5) b" gives label "a" and target "5". A '[' without both is copied as text.
      const auto middle = links_closed ? text.find("](", i) : std::string_view::npos;
      const auto close = middle == std::string_view::npos ? middle : text.find(')', middle);
      if (close == std::string_view::npos) {
        // One report for the block: every later "[" is left open with it.
        if (faults && links_closed) faults->push_back("an unclosed link");
        links_closed = false;
        out += '[';
        ++i;
        continue;
      }
      const std::string_view label = text.substr(i + 1, middle - i - 1);
      const std::string_view target = text.substr(middle + 2, close - middle - 2);
      long long topic = 0;
      std::string href;
      // A number from 0 to 9999 is a topic link and is collected for the check; a target that is
      // neither a topic nor a web address is reported.
      if (ParseInt(target, topic) && topic >= 0 && topic <= 9999) {
        href = HelpLink(static_cast<int>(topic));
        if (links) links->push_back(static_cast<int>(topic));
      } else if (IsWebAddress(target)) {
        href = std::string(target);
      } else if (faults) {
        faults->push_back("a link leads to a topic number or a web address, not \"" + std::string(target) + "\"");
      }
      out += "<a href=\"";
      AppendHtmlEscaped(out, href);
      out += "\">";
      AppendHtmlEscaped(out, label);
      out += "</a>";
      // Scanning resumes after the ')', so any "**" inside a label is escaped as plain stars
      // instead of toggling bold.
      i = close + 1;
      continue;
    }
    AppendHtmlEscaped(out, text.substr(i, 1));
    ++i;
  }
  // Bold left open is closed at the end of the block so the HTML stays balanced.
  if (bold) {
    if (faults) faults->push_back("an unclosed \"**\"");
    out += "</b>";
  }
  return out;
}

// One unit of a page body; line_number is the file line where it starts, used to place its faults.
struct Block {
  enum class Kind { Paragraph, Heading, Item } kind;
  std::string text;
  int line_number;
};

// Groups the body lines into paragraphs, subheadings and list items. A line
// that follows a paragraph or an item without a blank line continues it.
std::vector<Block> Blocks(const HelpPage& page) {
  std::vector<Block> blocks;
  bool open = false;
  // Counting starts at the header's line, so the first body line is numbered header line plus one.
  int line_number = page.line_number;
  for (const std::string& raw : page.lines) {
    ++line_number;
    const std::string line = Trim(raw);
    // A blank line or a heading ends the open block. An item stays open, so "- a" followed by "b"
    // gives the item "a b".
    if (line.empty()) {
      open = false;
    } else if (line.substr(0, 3) == "## ") {
      blocks.push_back({Block::Kind::Heading, Trim(std::string_view(line).substr(3)), line_number});
      open = false;
    } else if (line.substr(0, 2) == "- ") {
      blocks.push_back({Block::Kind::Item, Trim(std::string_view(line).substr(2)), line_number});
      open = true;
    } else if (open) {
      blocks.back().text += " " + line;
    } else {
      blocks.push_back({Block::Kind::Paragraph, line, line_number});
      open = true;
    }
  }
  return blocks;
}

}  // namespace

// Linear search; ReadHelpBook never stores two pages with one topic.
const HelpPage* HelpBook::Find(int topic) const {
  const auto it = std::find_if(pages.begin(), pages.end(), [topic](const HelpPage& p) { return p.topic == topic; });
  return it == pages.end() ? nullptr : &*it;
}

std::string HelpBook::Word(std::string_view key, std::string_view fallback) const {
  const auto it = words.find(std::string(key));
  // An empty value counts as absent, so "back=" gets the fallback; CheckHelpBook relies on this to
  // report the word as missing.
  return it == words.end() || it->second.empty() ? std::string(fallback) : it->second;
}

HelpBook ParseHelpBook(std::string_view text) { return ReadHelpBook(text, nullptr); }

std::vector<std::string> CheckHelpBook(std::string_view text) {
  std::vector<std::string> faults;
  // Text that does not survive a round trip through UTF-16 unchanged is reported as invalid UTF-8.
  if (Utf16ToUtf8(Utf8ToUtf16(text)) != text) faults.push_back("the file is not valid UTF-8");
  const HelpBook book = ReadHelpBook(text, &faults);
  for (std::string_view word : kHelpWords)
    if (book.Word(word, "").empty()) faults.push_back("[words] lacks \"" + std::string(word) + "\"");
  for (int topic : kWindowHelpTopics)
    if (!book.Find(topic)) faults.push_back("page " + std::to_string(topic) + " is missing; a window asks for it");
  for (const HelpPage& page : book.pages) {
    const std::vector<Block> blocks = Blocks(page);
    if (blocks.empty()) Fault(&faults, page.line_number, "page " + std::to_string(page.topic) + " has no text");
    for (const Block& block : blocks) {
      std::vector<int> links;
      std::vector<std::string> inline_faults;
      // Rendered only to collect inline faults and linked topics; the HTML is discarded.
      RenderInline(block.text, &links, &inline_faults);
      for (const std::string& what : inline_faults) Fault(&faults, block.line_number, what);
      for (int topic : links)
        if (!book.Find(topic)) Fault(&faults, block.line_number, "a link leads to page " + std::to_string(topic) +
                                                                      ", which the file lacks");
    }
  }
  return faults;
}

std::string RenderHelpPage(const HelpPage& page) {
  std::string html =
      "<html><head><meta charset=\"utf-8\"><style>"
      "body { font-family: 'DejaVu Sans', Tahoma, sans-serif; font-size: 14px; }"
      "h2 { color: #1d3f73; } h3 { color: #1d3f73; margin-top: 14px; }"
      "</style></head><body>\n<h2>";
  AppendHtmlEscaped(html, page.title);
  html += "</h2>\n";
  bool in_list = false;
  for (const Block& block : Blocks(page)) {
    const bool item = block.kind == Block::Kind::Item;
    // A run of items shares one <ul>, closed before the next non-item block or after the last
    // block.
    if (item && !in_list) html += "<ul>\n";
    if (!item && in_list) html += "</ul>\n";
    in_list = item;
    const std::string text = RenderInline(block.text, nullptr, nullptr);
    switch (block.kind) {
      case Block::Kind::Heading: html += "<h3>" + text + "</h3>\n"; break;
      case Block::Kind::Item: html += "<li>" + text + "</li>\n"; break;
      case Block::Kind::Paragraph: html += "<p>" + text + "</p>\n"; break;
    }
  }
  if (in_list) html += "</ul>\n";
  html += "</body></html>\n";
  return html;
}

std::optional<int> HelpLinkTopic(std::string_view link) {
  long long topic = 0;
  if (link.substr(0, kLinkScheme.size()) != kLinkScheme || !ParseInt(link.substr(kLinkScheme.size()), topic) ||
      topic < 0 || topic > 9999)
    return std::nullopt;
  return static_cast<int>(topic);
}

std::string HelpLink(int topic) { return std::string(kLinkScheme) + std::to_string(topic); }

std::filesystem::path HelpFilePath(const std::filesystem::path& program_folder, int language_index) {
  return program_folder / folders::Hlp / ("help_" + std::string(LanguageCode(language_index)) + ".ths");
}

namespace {
HelpBook LoadHelpBook(const std::filesystem::path& path) {
  std::optional<Bytes> bytes;
  try {
    bytes = ReadWholeFile(path, kMaxHelpFileSize);
  } catch (const InOutError&) {
    // Too large to be a help file: no pages.
  }
  // When no bytes were read the book is empty, so every lookup falls through to the fallback.
  if (!bytes) return {};
  return ParseHelpBook(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}
}  // namespace

HelpLibraryPages::HelpLibraryPages(const std::filesystem::path& program_folder, int language_index)
    : own_(LoadHelpBook(HelpFilePath(program_folder, language_index))),
      fallback_(language_index == kHelpFallbackLanguage
                    ? HelpBook{}
                    : LoadHelpBook(HelpFilePath(program_folder, kHelpFallbackLanguage))) {}

const HelpPage* HelpLibraryPages::Find(int topic) const {
  const HelpPage* page = own_.Find(topic);
  return page ? page : fallback_.Find(topic);
}

std::string HelpLibraryPages::Word(std::string_view key) const {
  static const std::map<std::string_view, std::string_view> kEnglish = {
      {"title", "Help"}, {"back", "Back"}, {"forward", "Forward"}, {"contents", "Contents"}};
  const auto builtin = kEnglish.find(key);
  // Order of lookup: the language's word, then the fallback's, then the built-in English word,
  // then the key itself; "title" missing from both files gives "Help".
  return own_.Word(key, fallback_.Word(key, builtin == kEnglish.end() ? key : builtin->second));
}

}  // namespace pexo
