// The change notes come as rich text (RTF); the window shows them as HTML.
// Only what notes use is kept: paragraphs and line breaks, bold, italic,
// underline, tabs and the characters (\'hh in the document's code page,
// \uN); font, colour and style tables, pictures and other destinations are
// skipped. Anything else is dropped, so damaged text never fails.
#pragma once

#include <string>
#include <string_view>

namespace pexo::update {

std::string RtfToHtml(std::string_view rtf);

// Plain UTF-8 text as a rich-text document (the publishing tool's notes).
std::string TextToRtf(std::string_view text);

}  // namespace pexo::update
