// The help pages of one language as the help library reads them from HLP:
// the book, the maker's check of it, and every page rendered as HTML. The
// input is the Slovak help file; a small English one stands in for the pages
// it lacks.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "engine/help/help_pages.h"

using namespace pexo;

namespace {

constexpr int kSlovak = 0;

constexpr std::string_view kEnglish =
    "[words]\ntitle=Help\nback=Back\nforward=Forward\ncontents=Contents\n"
    "[page 0] Contents\n- [Settings](3)\n- [New version](4)\n- [About](6)\n- [Solved](7)\n"
    "[page 3] Settings\nText.\n[page 4] New version\nText.\n[page 6] About\nText.\n[page 7] Solved\nText.\n";

constexpr std::initializer_list<std::string_view> kTags = {"<h2>", "</h2>", "<h3>", "</h3>", "<p>", "</p>", "<ul>",
                                                           "</ul>", "<li>", "</li>", "<b>", "</b>", "</a>",
                                                           "</body>", "</html>"};

// Every link of a rendered page leads to a topic, to a web page or nowhere.
bool SoundLinks(std::string_view html) {
  constexpr std::string_view kHref = "href=\"";
  for (std::size_t at = html.find(kHref); at != std::string_view::npos; at = html.find(kHref, at + 1)) {
    const std::string_view target = html.substr(at + kHref.size(), html.find('"', at + kHref.size()) - at - kHref.size());
    if (!target.empty() && !HelpLinkTopic(target) && !target.starts_with("http://") &&
        !target.starts_with("https://"))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText({data, size});
  const HelpBook book = ParseHelpBook(text);
  std::set<int> topics;
  for (const HelpPage& page : book.pages) {
    PEXO_FUZZ_CHECK(page.topic >= 0 && page.topic <= 9999 && topics.insert(page.topic).second);
    PEXO_FUZZ_CHECK(book.Find(page.topic) == &page);
    const std::string html = RenderHelpPage(page);
    const std::size_t body = html.find("<body>");
    PEXO_FUZZ_CHECK(body != std::string::npos);
    PEXO_FUZZ_CHECK(fuzz::OnlyKnownMarkup(std::string_view(html).substr(body + 6), kTags));
    PEXO_FUZZ_CHECK(SoundLinks(html));
  }
  const std::vector<std::string> faults = CheckHelpBook(text);
  if (faults.empty()) {
    // A file the maker's tool accepts serves every window of the game.
    for (int topic : kWindowHelpTopics) PEXO_FUZZ_CHECK(book.Find(topic) != nullptr);
    for (std::string_view word : kHelpWords) PEXO_FUZZ_CHECK(!book.Word(word, "").empty());
  }

  // The same bytes as the file the help library opens.
  const std::filesystem::path folder = fuzz::Scratch().path();
  static const bool english = (fuzz::PutFile(HelpFilePath(folder, kHelpFallbackLanguage),
                                             {reinterpret_cast<const std::uint8_t*>(kEnglish.data()), kEnglish.size()}),
                               true);
  (void)english;
  fuzz::PutFile(HelpFilePath(folder, kSlovak), {data, size});
  const HelpLibraryPages pages(folder, kSlovak);
  for (int topic : kWindowHelpTopics) PEXO_FUZZ_CHECK(pages.Find(topic) != nullptr);
  for (std::string_view word : kHelpWords) PEXO_FUZZ_CHECK(!pages.Word(word).empty());
  return 0;
}
