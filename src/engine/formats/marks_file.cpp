/*
 * Keeps a grid of per-cell digit marks in a small text file next to a saved game, named after it
 * with ".marks" appended. The file has a head line and one line of fields, one per cell, separated
 * by ';'; each field holds the digits 1 to 9 that are marked. When the grid is empty, no file is
 * written and any old one is removed. Reading gives an empty grid whenever the file is missing,
 * too large, unreadable or malformed.
 */
#include "engine/formats/marks_file.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"

namespace pexo {
namespace {

constexpr std::string_view kMarksHead = "PEXO-MARKS 1";
// The longest file: the head, nine digits in each of 25 fields, separators.
constexpr std::uintmax_t kMarksFileLimit = 4096;

}  // namespace

std::filesystem::path MarksFilePath(const std::filesystem::path& savedGame) {
  std::filesystem::path path = savedGame;
  path += ".marks";
  return path;
}

std::string MarksText(const MarkGrid& marks) {
  std::string text(kMarksHead);
  text += "\r\n";
  // Every cell gets a field, even an empty one, so the separators fix each field's cell.
  for (int i = 0; i < kCellCount; ++i) {
    if (i > 0) text += ';';
    for (int d = 1; d <= 9; ++d)
      if (HasMark(marks[static_cast<std::size_t>(i)], d)) text += static_cast<char>('0' + d);
  }
  text += "\r\n";
  return text;
}

std::optional<MarkGrid> ParseMarks(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text, LineEnds::Lf);
  if (lines.size() < 2 || lines[0] != kMarksHead) return std::nullopt;
  MarkGrid marks{};
  std::size_t index = 0;
  for (char c : lines[1]) {
    if (c == ';') {
      // The fields are counted by separators, and one separator too many rejects the text before
      // it could index past the grid.
      if (++index >= marks.size()) return std::nullopt;
    } else if (c >= '1' && c <= '9') {
      // Digit d sets bit d. Repeated digits or digits in any order give the same grid.
      marks[index] = static_cast<std::uint16_t>(marks[index] | (1U << (c - '0')));
    } else {
      return std::nullopt;
    }
  }
  // Exactly marks.size() fields are needed; a shorter line is rejected.
  if (index + 1 != marks.size()) return std::nullopt;
  // Nothing but line ends may follow.
  if (!std::all_of(lines.begin() + 2, lines.end(), [](const std::string& rest) { return rest.empty(); }))
    return std::nullopt;
  return marks;
}

void WriteMarksFile(const std::filesystem::path& savedGame, const MarkGrid& marks) {
  const std::filesystem::path path = MarksFilePath(savedGame);
  if (marks == MarkGrid{}) {
    // A marks file left from an earlier save would come back with this one.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return;
  }
  const std::string text = MarksText(marks);
  WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

MarkGrid ReadMarksFile(const std::filesystem::path& savedGame) {
  try {
    const std::optional<Bytes> bytes = ReadWholeFile(MarksFilePath(savedGame), kMarksFileLimit);
    // A missing file counts as a save without marks.
    if (!bytes) return {};
    const std::optional<MarkGrid> marks =
        ParseMarks(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return marks.value_or(MarkGrid{});
  } catch (const std::exception&) {
    return {};  // too large or unreadable
  }
}

}  // namespace pexo
