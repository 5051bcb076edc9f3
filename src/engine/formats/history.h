// The history of solved puzzles, DAT/hry.dat: one 104-byte `HistoryRecord`
// per solved puzzle in the order of solving, no header. Also what the list of
// solved puzzles shows: the game names of the type box, the filter by name,
// the texts of the six columns and their order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/read_result.h"
#include "engine/language/text_ids.h"

namespace pexo {

// A won game, as the history of solved puzzles records it.
struct SolvedGame {
  std::int64_t gameTypeId = 0;
  std::string gameName;
  std::string playerName;
  DateTime finishedAt = 0;
  DateTime elapsed = 0;
  std::uint32_t errorCount = 0;
  std::uint32_t hintsTaken = 0;
  bool solutionShown = false;
  // The difficulty level the puzzle was dealt at, 1 (easiest) to 5; 0 when
  // not known (records of older copies).
  int level = 0;
  // The puzzle of the day.
  bool dailyPuzzle = false;
};


inline constexpr std::size_t kHistoryRecordSize = 104;
inline constexpr std::size_t kHistoryNameCapacity = 32;
// The difficulty levels a record names, 1 to 5.
inline constexpr int kHistoryLevels = 5;

namespace history_offset {
inline constexpr std::size_t GameTypeId = 0;
inline constexpr std::size_t GameName = 8;     // string[32]
inline constexpr std::size_t PlayerName = 41;  // string[32]
inline constexpr std::size_t FinishedAt = 80;
inline constexpr std::size_t Duration = 88;
inline constexpr std::size_t ErrorCount = 96;
// The help taken (`Assistance`), in the six bytes of padding after the
// player's name.
inline constexpr std::size_t Assistance = 74;
// The puzzle's level and whether it was the puzzle of the day, in the four
// bytes of padding at the end: a marker, the level (bits 0-2) and the day's
// flag (bit 3), and a check of both. Older copies may leave anything there;
// only bytes that check out are read, and a record without either fact
// keeps them zero.
inline constexpr std::size_t PuzzleFacts = 100;
}  // namespace history_offset

struct HistoryRecord {
  std::int64_t gameTypeId = 0;
  std::string gameName;    // the game type's name, at most 32 characters
  std::string playerName;  // at most 32 characters
  DateTime finishedAt = 0; // date and time of the win
  DateTime duration = 0;   // the solving time, a time of day value
  std::uint32_t errorCount = 0;
  std::uint32_t hintsTaken = 0;  // at most kMaxHintsKept
  bool solutionShown = false;

  int level = 0;             // 1..5, 0 when not known
  bool dailyPuzzle = false;  // the puzzle of the day
  friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

using HistoryRecordBytes = std::array<std::uint8_t, kHistoryRecordSize>;

// The record of a won game; the names are cut to 32 characters and the
// number of hints to kMaxHintsKept.
HistoryRecord HistoryRecordOf(const SolvedGame& game);

// The game name is in the game types' page (Windows-1250), the player's name
// in the ANSI page of the user's locale. The bytes after each name, and the
// padding of a game played without help, are zero.
HistoryRecordBytes EncodeHistoryRecord(const HistoryRecord& record);
HistoryRecord DecodeHistoryRecord(std::span<const std::uint8_t, kHistoryRecordSize> bytes);

// DAT/hry.dat of the copy.
std::filesystem::path HistoryFilePath(const Folders& copy);

// Appends a record after the last whole record of the file (creating it): an
// incomplete record at the end of a damaged file is overwritten. Throws
// InOutError when the file cannot be written.
void AppendHistoryRecord(const std::filesystem::path& path, const HistoryRecord& record);

// Every whole record of the file, in file order; an incomplete last record is
// left out and an empty file gives no records. nullopt when the file does not
// exist (the list window then keeps what it shows). Throws InOutError when
// the file exists but cannot be read.
ReadResult<std::vector<HistoryRecord>> ReadHistory(const std::filesystem::path& path);

// Game names are compared with the letters a-z upper-cased.
bool SameGameName(std::string_view a, std::string_view b);

// The items of the type box: each game name once, without regard to case, in
// the order of first occurrence, and the box text, the name of the last record.
struct HistoryGameNames {
  std::vector<std::string> names;
  std::string current;
};
HistoryGameNames GameNamesOf(const std::vector<HistoryRecord>& records);

// The records of one game name, in file order.
std::vector<HistoryRecord> FilterHistory(const std::vector<HistoryRecord>& records, std::string_view gameName);

// The columns of the list, in order.
namespace history_column {
inline constexpr int GameName = 0;
inline constexpr int PlayerName = 1;
inline constexpr int FinishedAt = 2;
inline constexpr int Duration = 3;
inline constexpr int ErrorCount = 4;
inline constexpr int Assistance = 5;
}  // namespace history_column
inline constexpr int kHistoryColumnCount = 6;

// The list is sorted by the duration after each filtering.
inline constexpr int kHistoryFilterSortColumn = history_column::Duration;

// How dates and times are shown: the user's short date and long time, and
// the long time of a duration (the window hands in the system locale's).
struct HistoryFormat {
  std::function<std::string(DateTime)> shortDate = FormatShortDate;
  std::function<std::string(DateTime)> longTime = FormatLongTime;
  std::function<std::string(DateTime)> duration = FormatLongTime;
};

// One row of the list: the texts of the six columns.
struct HistoryRow {
  std::array<std::string, kHistoryColumnCount> texts;
  const std::string& Text(int column) const { return texts[static_cast<std::size_t>(column)]; }
};

// The help column's text: empty for a game played without help, else the
// hints taken (text 220, only when there were any) and the solution shown
// (text 221), joined by ", ". `texts` gives language texts by number.
std::string AssistanceText(std::uint32_t hintsTaken, bool solutionShown,
                           const std::function<std::string(int)>& texts);

// The texts of a record: game name, player name, finished at (short date, a
// space, long time; the time left out at exactly midnight), duration (long
// time), error count in decimal and the help taken (AssistanceText).
HistoryRow HistoryRowOf(const HistoryRecord& record, const std::function<std::string(int)>& texts,
                        const HistoryFormat& format = {});
std::vector<HistoryRow> HistoryRowsOf(const std::vector<HistoryRecord>& records,
                                      const std::function<std::string(int)>& texts, const HistoryFormat& format = {});

// Compares two displayed texts: negative, zero or positive. The window passes
// the locale's comparison without regard to case.
using TextCompare = std::function<int(std::string_view, std::string_view)>;

// Sorts the rows by the texts of `column`, as text (so error counts sort as
// 1, 10, 2), descending when `descending` (the "Z..A" choice). Rows whose
// texts are equal keep their order.
void SortHistoryRows(std::vector<HistoryRow>& rows, int column, bool descending,
                     const TextCompare& compare = CompareTextIgnoringCase);

}  // namespace pexo
