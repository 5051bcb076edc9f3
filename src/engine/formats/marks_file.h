// The pencil marks of a saved game, in a small text file of their own beside
// it (`<name>.sav.marks`), so the saved-game record stays as it is:
//
//   PEXO-MARKS 1
//   <25 fields separated by ';', row by row: the marked digits of each cell>
//
// A missing or damaged file only means a game without marks.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/board/board.h"
#include "engine/board/pencil_marks.h"

namespace pexo {

// The marks file of the saved game at `savedGame`.
std::filesystem::path MarksFilePath(const std::filesystem::path& savedGame);

// The file's text for `marks`.
std::string MarksText(const MarkGrid& marks);
// The marks of a file's text; nullopt when it is not a marks file.
std::optional<MarkGrid> ParseMarks(std::string_view text);

// Writes the marks of the saved game at `savedGame`; with no marks at all an
// old marks file is removed instead. Throws InOutError on failure.
void WriteMarksFile(const std::filesystem::path& savedGame, const MarkGrid& marks);
// The marks of the saved game at `savedGame`; none when the file is missing,
// too large, unreadable or damaged.
MarkGrid ReadMarksFile(const std::filesystem::path& savedGame);

}  // namespace pexo
