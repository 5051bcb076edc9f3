#include "engine/language/accelerators.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string_view>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"

namespace pexo {
namespace {

// Where the accelerator of a caption stands: the index of the marked
// character, or none.
std::optional<std::size_t> MarkedCharacter(const std::u32string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != U'&') continue;
    if (IsLetterOrDigit(caption[i + 1])) return i + 1;
    if (caption[i + 1] == U'&') ++i;  // "&&" is a shown "&"
  }
  return std::nullopt;
}

// The letters of Latin-1 and Latin Extended-A (U+00C0 to U+017F) without
// their accents; "." where a letter has no plain one of its own.
constexpr std::u32string_view kPlainLatin =
    U"AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"
    U"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiI...JjKk.LlLlLl."
    U".LlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz.";

// A letter without its accent ("Ť" is "T", "й" is "и"); any other
// character as it is.
char32_t PlainLetterOf(char32_t c) {
  if (c >= 0xC0 && c < 0xC0 + kPlainLatin.size() && kPlainLatin[c - 0xC0] != U'.') return kPlainLatin[c - 0xC0];
  switch (c) {
    case U'й': return U'и';
    case U'Й': return U'И';
    case U'ї': return U'і';
    case U'Ї': return U'І';
    case U'ё': return U'е';
    case U'Ё': return U'Е';
    default: return c;
  }
}

// The key a character takes: its letter without accent or case, so that
// "Ť" and "t" are one key.
char32_t KeyOf(char32_t c) { return UpperCaseOf(PlainLetterOf(c)); }

// A free character of `caption`: a plain letter or digit starting a word,
// else any plain one, else an accented one in the same order; plain ones
// come first because every keyboard of the language types them at once.
std::optional<std::size_t> FreeCharacter(const std::u32string& caption, const std::set<char32_t>& used) {
  const auto usable = [&](std::size_t i, bool plain) {
    return IsLetterOrDigit(caption[i]) && (PlainLetterOf(caption[i]) == caption[i]) == plain &&
           !used.contains(KeyOf(caption[i]));
  };
  for (const bool plain : {true, false}) {
    for (std::size_t i = 0; i < caption.size(); ++i)
      if ((i == 0 || !IsLetterOrDigit(caption[i - 1])) && usable(i, plain)) return i;
    for (std::size_t i = 0; i < caption.size(); ++i)
      if (usable(i, plain)) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> WithAccelerators(const std::vector<std::string>& captions) {
  std::vector<std::u32string> texts;
  texts.reserve(captions.size());
  std::set<char32_t> used;
  std::vector<bool> marked;
  for (const std::string& caption : captions) {
    texts.push_back(Utf8ToUtf32(caption));
    const auto at = MarkedCharacter(texts.back());
    marked.push_back(at.has_value());
    if (at) used.insert(KeyOf(texts.back()[*at]));
  }
  std::vector<std::string> result;
  result.reserve(captions.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::u32string& text = texts[k];
    if (!marked[k] && text.find(U'~') == std::u32string::npos) {
      if (const auto at = FreeCharacter(text, used)) {
        used.insert(KeyOf(text[*at]));
        text.insert(*at, 1, U'&');
      }
    }
    result.push_back(Utf32ToUtf8(text));
  }
  return result;
}

std::string WithoutAccelerator(std::string_view caption) {
  const std::u32string text = Utf8ToUtf32(caption);
  std::u32string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 1 < text.size() && (text[i + 1] == U'&' || IsLetterOrDigit(text[i + 1]))) ++i;
    shown += text[i];
  }
  return Utf32ToUtf8(shown);
}

}  // namespace pexo
