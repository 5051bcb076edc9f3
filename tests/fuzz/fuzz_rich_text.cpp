// The change notes of a new version, rich text (RTF) shown as HTML. The input
// is read twice: as rich text from the server, whose words and characters
// never become markup of their own, and as the plain text of the publishing
// tool's notes, which comes back through rich text unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/text_codec.h"
#include "fuzz_support.h"
#include "engine/update/rich_text.h"

using namespace pexo;
using namespace pexo::update;

namespace {

constexpr std::initializer_list<std::string_view> kTags = {"<b>", "<i>", "<u>", "</b>", "</i>", "</u>", "<br>"};

// What the window shows for notes written as plain text: blanks and
// characters as typed, a line break per line, "?" beyond the 16-bit range.
std::string ShownText(std::string_view text) {
  std::string html;
  for (char32_t cp : Utf8ToUtf32(text)) {
    if (cp == '\n') html += "<br>";
    else if (cp == '\r') continue;
    else if (cp == '<') html += "&lt;";
    else if (cp == '>') html += "&gt;";
    else if (cp == '&') html += "&amp;";
    else if (cp == '"') html += "&quot;";
    else if (cp > 0xFFFF) html += '?';
    else html += CodePointToUtf8(cp);
  }
  return html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(std::span<const std::uint8_t>(data, size));
  const std::string html = RtfToHtml(bytes);
  PEXO_FUZZ_CHECK(fuzz::OnlyKnownMarkup(html, kTags));
  // Every tag opened is closed.
  for (std::string_view tag : {"b>", "i>", "u>"}) {
    std::size_t opened = 0, closed = 0;
    for (std::size_t at = html.find(tag); at != std::string::npos; at = html.find(tag, at + 1))
      (html[at - 1] == '/' ? closed : opened) += 1;
    PEXO_FUZZ_CHECK(opened == closed);
  }

  const std::string notes = Utf32ToUtf8(Utf8ToUtf32(bytes));
  PEXO_FUZZ_CHECK(RtfToHtml(TextToRtf(notes)) == ShownText(notes));
  return 0;
}
