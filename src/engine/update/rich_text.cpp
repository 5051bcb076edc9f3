#include "engine/update/rich_text.h"

#include <cctype>
#include <vector>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"

namespace pexo::update {
namespace {

// Formatting that belongs to a group. Because it is saved at '{' and restored at '}', a \b inside
// {…} ends with that group.
struct State {
  bool bold = false, italic = false, underline = false;
  bool skip = false;  // inside a destination that shows nothing
  int unicodeSkip = 1;
};

// Destinations whose text is not part of the document.
bool IsHiddenDestination(std::string_view word) {
  // Checked only for the first control word after '{'. The same word anywhere else matches no
  // branch and is dropped.
  for (std::string_view d : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "object",
                             "listtable", "listoverridetable", "rsidtbl", "generator", "themedata", "xmlnstbl"})
    if (word == d) return true;
  return false;
}

}  // namespace

std::string RtfToHtml(std::string_view rtf) {
  std::string html;
  std::vector<State> stack;
  State state;
  // The page for \'hh bytes until \ansicpgN (1250 to 1258) replaces it.
  CodePage page = kCentralEuropeanPage;
  int pendingSkip = 0;   // fallback characters after \uN still to drop
  bool newGroup = false; // the last token opened a group
  // Counts nesting past 1000 levels too, but only levels 1 to 1000 push a state. The stack stays
  // bounded, and closing braces beyond that depth pop nothing.
  std::size_t depth = 0;
  std::string spanOpen;  // the tags open around the current text

  // Closes the open tags in reverse order, then opens the wanted ones, so the nesting stays valid.
  // Example: with "bi" open and "b" wanted, it writes "</i></b><b>".
  auto applyFormat = [&] {
    std::string want;
    if (state.bold) want += "b";
    if (state.italic) want += "i";
    if (state.underline) want += "u";
    if (want == spanOpen) return;
    for (auto it = spanOpen.rbegin(); it != spanOpen.rend(); ++it) html += std::string("</") + *it + ">";
    for (char t : want) html += std::string("<") + t + ">";
    spanOpen = want;
  };
  auto emit = [&](std::string_view utf8) {
    if (state.skip) return;
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    applyFormat();
    AppendHtmlEscaped(html, utf8);
  };
  auto emitTag = [&](std::string_view tag) {
    if (state.skip) return;
    applyFormat();
    html += tag;
  };

  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      if (depth++ < 1000) stack.push_back(state);
      newGroup = true;
      ++i;
      continue;
    }
    if (c == '}') {
      // The depth > 0 test makes a stray closing brace change nothing.
      if (depth > 0 && depth-- <= 1000 && !stack.empty()) {
        state = stack.back();
        stack.pop_back();
      }
      newGroup = false;
      ++i;
      continue;
    }
    // True only for the token right after '{'. \* and the hidden destination words count only in
    // that position.
    const bool groupStart = newGroup;
    newGroup = false;
    // Raw line breaks in RTF are not text; paragraphs come from \par.
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      // Any other byte passes through one at a time, so ASCII text comes out unchanged apart from
      // HTML escaping.
      emit(std::string_view(&rtf[i], 1));
      ++i;
      continue;
    }
    // A control symbol or word.
    if (++i >= rtf.size()) break;
    const char s = rtf[i];
    if (!std::isalpha(static_cast<unsigned char>(s))) {
      ++i;
      // \'hh is two hex digits naming a byte in the current code page. The two characters are
      // consumed even when they are not both hex; then nothing is emitted.
      if (s == '\'' && i + 2 <= rtf.size()) {
        const std::string hex(rtf.substr(i, 2));
        i += 2;
        char* end = nullptr;
        const long byte = std::strtol(hex.c_str(), &end, 16);
        if (end == hex.c_str() + 2) emit(CodePageToUtf8(std::string(1, static_cast<char>(byte)), page));
      } else if (s == '*' && groupStart) {
        state.skip = true;
      } else if (s == '\\' || s == '{' || s == '}') {
        emit(std::string_view(&rtf[i - 1], 1));
      } else if (s == '~') {
        emit("\u00A0");
      } else if (s == '\n' || s == '\r') {
        emitTag("<br>");
      }
      continue;
    }
    std::size_t start = i;
    while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) ++i;
    // The word is cut to 32 characters; longer words simply match nothing.
    const std::string_view word = rtf.substr(start, std::min<std::size_t>(i - start, 32));
    bool hasParam = false;
    long param = 0;
    start = i;
    if (i < rtf.size() && rtf[i] == '-') ++i;
    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])) && i - start < 10) ++i;
    if (i > start && !(i == start + 1 && rtf[start] == '-')) {
      hasParam = true;
      param = std::strtol(std::string(rtf.substr(start, i - start)).c_str(), nullptr, 10);
    }
    // One space after a control word is its delimiter, not text.
    if (i < rtf.size() && rtf[i] == ' ') ++i;
    // A toggle without a parameter switches on: \b sets bold and \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (groupStart && IsHiddenDestination(word)) state.skip = true;
    else if (word == "par" || word == "line") emitTag("<br>");
    else if (word == "tab") emit("\t");
    else if (word == "b") state.bold = on;
    else if (word == "i") state.italic = on;
    else if (word == "ul") state.underline = on;
    else if (word == "ulnone") state.underline = false;
    else if (word == "plain") state.bold = state.italic = state.underline = false;
    else if (word == "ansicpg" && hasParam && param >= 1250 && param <= 1258) page = static_cast<CodePage>(param);
    else if (word == "uc" && hasParam && param >= 0 && param < 10) state.unicodeSkip = static_cast<int>(param);
    else if (word == "u" && hasParam) {
      const char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
      emit(CodePointToUtf8(cp));
      pendingSkip = state.unicodeSkip;
    }
  }
  // Resetting to a plain state closes any tags still open at the end.
  state = State{};
  applyFormat();
  return html;
}

std::string TextToRtf(std::string_view text) {
  // The header sets code page 1250 and Arial at 10 pt (\fs is in half points).
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (char32_t cp : Utf8ToUtf32(text)) {
    if (cp == '\n') rtf += "\\par\n";
    else if (cp == '\r') continue;
    else if (cp == '\\' || cp == '{' || cp == '}') rtf += std::string("\\") + static_cast<char>(cp);
    else if (cp < 0x80) rtf += static_cast<char>(cp);
    else if (cp <= 0xFFFF) rtf += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(cp))) + "?";
    else rtf += "?";
  }
  return rtf + "}";
}

}  // namespace pexo::update
