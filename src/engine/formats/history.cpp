/*
 * Converts HistoryRecord to and from fixed records of kHistoryRecordSize bytes. The history file
 * is a plain sequence of these records: appending writes one at the last whole-record boundary,
 * and reading cuts the file into records. Level and daily flag sit in a four-byte group (marker,
 * facts byte, two-byte check) that is written only when there is something to store and read only
 * when the check holds. The rest of the file groups records by game name and builds display rows
 * and their sort order.
 */
#include "engine/formats/history.h"

#include <algorithm>
#include <system_error>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/base/record_io.h"
#include "engine/language/language.h"

namespace pexo {
namespace {

namespace off = history_offset;

// Over half a million solved puzzles; a larger file is not read into memory.
constexpr std::uintmax_t kMaxHistoryFileSize = 64u << 20;

// Game names are the game types' own, made in Windows-1250.
constexpr CodePage kGameNamePage = kCentralEuropeanPage;

// The facts byte keeps the level in its low three bits and the daily flag in bit 3.
constexpr std::uint8_t kFactsMarker = 0xB3;
constexpr std::uint8_t kDailyFlag = 0x08;

// Fletcher's two sums over the marker and the facts, started off zero so
// that zero padding never checks out.
std::uint16_t FactsCheckOf(std::uint8_t marker, std::uint8_t facts) {
  // With the marker 0xB3 (179) and facts 3: low = 239, high = 134, then low = 242, high = 121,
  // giving 0x79F2.
  std::uint32_t low = 0x3C, high = 0x96;
  for (const std::uint8_t byte : {marker, facts}) {
    low = (low + byte) % 255;
    high = (high + low) % 255;
  }
  return static_cast<std::uint16_t>(high << 8 | low);
}

void WritePuzzleFacts(HistoryRecordBytes& bytes, int level, bool daily) {
  // A level outside 1..kHistoryLevels is stored as 0.
  const std::uint8_t facts = static_cast<std::uint8_t>((level >= 1 && level <= kHistoryLevels ? level : 0) |
                                                       (daily ? kDailyFlag : 0));
  // With neither a level nor the daily flag, the group stays zero from the zero-filled record, and
  // reading then leaves the defaults.
  if (facts == 0) return;
  bytes[off::PuzzleFacts] = kFactsMarker;
  bytes[off::PuzzleFacts + 1] = facts;
  WriteLE<std::uint16_t>(bytes, off::PuzzleFacts + 2, FactsCheckOf(kFactsMarker, facts));
}

void ReadPuzzleFacts(std::span<const std::uint8_t, kHistoryRecordSize> bytes, HistoryRecord& record) {
  const std::uint8_t marker = bytes[off::PuzzleFacts], facts = bytes[off::PuzzleFacts + 1];
  // If the marker or the check does not match, `record` keeps the level and daily flag it already
  // has.
  if (marker != kFactsMarker || ReadLE<std::uint16_t>(bytes, off::PuzzleFacts + 2) != FactsCheckOf(marker, facts))
    return;
  const int level = facts & 0x07;
  // The three bits can hold up to 7; any value above kHistoryLevels reads as 0.
  record.level = level <= kHistoryLevels ? level : 0;
  record.dailyPuzzle = (facts & kDailyFlag) != 0;
}

}  // namespace

HistoryRecord HistoryRecordOf(const SolvedGame& game) {
  HistoryRecord record;
  record.gameTypeId = game.gameTypeId;
  // Both names are cut with Utf8Left at kHistoryNameCapacity; the hint count is capped at
  // kMaxHintsKept.
  record.gameName = Utf8Left(game.gameName, kHistoryNameCapacity);
  record.playerName = Utf8Left(game.playerName, kHistoryNameCapacity);
  record.finishedAt = game.finishedAt;
  record.duration = game.elapsed;
  record.errorCount = game.errorCount;
  record.hintsTaken = std::min(game.hintsTaken, kMaxHintsKept);
  record.solutionShown = game.solutionShown;
  record.level = game.level;
  record.dailyPuzzle = game.dailyPuzzle;
  return record;
}

HistoryRecordBytes EncodeHistoryRecord(const HistoryRecord& record) {
  // The record is zero-filled, so every byte no field writes stays zero.
  HistoryRecordBytes bytes{};
  WriteLE<std::int64_t>(bytes, off::GameTypeId, record.gameTypeId);
  // Only the game name uses the Windows-1250 page; the player name uses the default conversion of
  // WriteShortString.
  WriteShortString(bytes, off::GameName, kHistoryNameCapacity, record.gameName, kGameNamePage);
  WriteShortString(bytes, off::PlayerName, kHistoryNameCapacity, record.playerName);
  WriteLE<double>(bytes, off::FinishedAt, record.finishedAt);
  WriteLE<double>(bytes, off::Duration, record.duration);
  WriteLE<std::uint32_t>(bytes, off::ErrorCount, record.errorCount);
  WriteAssistance(bytes, off::Assistance, {record.hintsTaken, record.solutionShown});
  WritePuzzleFacts(bytes, record.level, record.dailyPuzzle);
  return bytes;
}

HistoryRecord DecodeHistoryRecord(std::span<const std::uint8_t, kHistoryRecordSize> bytes) {
  HistoryRecord record;
  record.gameTypeId = ReadLE<std::int64_t>(bytes, off::GameTypeId);
  record.gameName = ReadShortString(bytes, off::GameName, kHistoryNameCapacity, kGameNamePage);
  record.playerName = ReadShortString(bytes, off::PlayerName, kHistoryNameCapacity);
  record.finishedAt = ReadLE<double>(bytes, off::FinishedAt);
  record.duration = ReadLE<double>(bytes, off::Duration);
  record.errorCount = ReadLE<std::uint32_t>(bytes, off::ErrorCount);
  const Assistance assistance = ReadAssistance(bytes, off::Assistance);
  record.hintsTaken = assistance.hintsTaken;
  record.solutionShown = assistance.solutionShown;
  ReadPuzzleFacts(bytes, record);
  return record;
}

std::filesystem::path HistoryFilePath(const Folders& copy) {
  return copy.Dat() / "hry.dat";
}

void AppendHistoryRecord(const std::filesystem::path& path, const HistoryRecord& record) {
  std::error_code ec;
  std::uintmax_t size = 0;
  if (std::filesystem::exists(path, ec)) {
    size = std::filesystem::file_size(path, ec);
    // If the existence test itself fails, size stays 0 and the record is written at offset 0.
    if (ec) throw InOutError("Cannot read " + path.string() + ": " + ec.message());
  }
  const HistoryRecordBytes bytes = EncodeHistoryRecord(record);
  // The offset is the size rounded down to whole records, so a file 2.5 records long gets the new
  // record at 2 · kHistoryRecordSize, over the partial tail.
  WriteFileAt(path, size / kHistoryRecordSize * kHistoryRecordSize, bytes);
}

ReadResult<std::vector<HistoryRecord>> ReadHistory(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ReadFailure::Missing;
  const ReadResult<Bytes> file = ReadWholeFile(path, kMaxHistoryFileSize);
  // Every read failure throws, including a file above 64 MiB; only a missing file is reported as
  // Missing.
  if (!file) throw InOutError("Cannot read " + path.string());
  std::vector<HistoryRecord> records;
  // A partial record at the end is ignored.
  const std::size_t count = file->size() / kHistoryRecordSize;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    records.push_back(DecodeHistoryRecord(std::span<const std::uint8_t, kHistoryRecordSize>(
        file->data() + i * kHistoryRecordSize, kHistoryRecordSize)));
  return records;
}

bool SameGameName(std::string_view a, std::string_view b) {
  return SameTextIgnoringCase(a, b);
}

HistoryGameNames GameNamesOf(const std::vector<HistoryRecord>& records) {
  HistoryGameNames result;
  for (const HistoryRecord& r : records) {
    // Names are compared ignoring case; the first spelling met is the one kept.
    const bool known = std::any_of(result.names.begin(), result.names.end(),
                                   [&](const std::string& name) { return SameGameName(name, r.gameName); });
    if (!known) result.names.push_back(r.gameName);
  }
  // `current` is the name in the last record, which is the one appended most recently.
  if (!records.empty()) result.current = records.back().gameName;
  return result;
}

std::vector<HistoryRecord> FilterHistory(const std::vector<HistoryRecord>& records, std::string_view gameName) {
  std::vector<HistoryRecord> out;
  for (const HistoryRecord& r : records)
    if (SameGameName(r.gameName, gameName)) out.push_back(r);
  return out;
}

std::string AssistanceText(std::uint32_t hintsTaken, bool solutionShown,
                           const std::function<std::string(int)>& texts) {
  std::string text;
  // With 3 hints and the solution shown, the result is the hints text filled with "3", then ", "
  // and the solution text; with neither, it is empty.
  if (hintsTaken > 0) text = FillPlaceholders(texts(text_id::HistoryHintsTaken), {std::to_string(hintsTaken)});
  if (solutionShown) text += (text.empty() ? "" : ", ") + texts(text_id::HistorySolutionShown);
  return text;
}

HistoryRow HistoryRowOf(const HistoryRecord& record, const std::function<std::string(int)>& texts,
                        const HistoryFormat& format) {
  HistoryRow row;
  // The day's puzzles are marked beside their game type's name.
  row.texts[history_column::GameName] =
      record.dailyPuzzle ? FillPlaceholders(texts(text_id::code::DailyMark), {record.gameName}) : record.gameName;
  row.texts[history_column::PlayerName] = record.playerName;
  std::string finished = format.shortDate(record.finishedAt);
  // The time is added only when the time of day is not exactly midnight.
  if (TimeOfDayMs(record.finishedAt) != 0) finished += " " + format.longTime(record.finishedAt);
  row.texts[history_column::FinishedAt] = std::move(finished);
  row.texts[history_column::Duration] = format.duration(record.duration);
  row.texts[history_column::ErrorCount] = std::to_string(record.errorCount);
  row.texts[history_column::Assistance] = AssistanceText(record.hintsTaken, record.solutionShown, texts);
  return row;
}

std::vector<HistoryRow> HistoryRowsOf(const std::vector<HistoryRecord>& records,
                                      const std::function<std::string(int)>& texts, const HistoryFormat& format) {
  std::vector<HistoryRow> rows;
  rows.reserve(records.size());
  for (const HistoryRecord& r : records) rows.push_back(HistoryRowOf(r, texts, format));
  return rows;
}


void SortHistoryRows(std::vector<HistoryRow>& rows, int column, bool descending, const TextCompare& compare) {
  // A column out of range leaves the rows in their current order.
  if (column < 0 || column >= kHistoryColumnCount) return;
  // The sort is stable, so rows with equal text keep their previous order, and an earlier sort on
  // another column still orders ties.
  std::stable_sort(rows.begin(), rows.end(), [&](const HistoryRow& a, const HistoryRow& b) {
    const int c = compare(a.Text(column), b.Text(column));
    return descending ? c > 0 : c < 0;
  });
}

}  // namespace pexo
