// A large history of solved puzzles for the benchmarks of the statistics:
// 200,000 wins over about three years, most of them of one game type at one
// level, the rest spread over eleven more types and every level (some of
// them recorded by older copies, without a level), one in fifty the puzzle
// of the day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/file_io.h"
#include "engine/base/global.h"
#include "engine/base/record_io.h"
#include "engine/formats/history.h"

namespace pexo::bench {

inline constexpr std::size_t kLargeHistoryWins = 200'000;
// The type most wins are of, at its level: 60 % of the wins.
inline constexpr std::int64_t kBusyTypeId = 1001;
inline constexpr const char* kBusyTypeName = "Riadky";
inline constexpr int kBusyLevel = 3;

inline std::vector<HistoryRecord> LargeHistory(std::size_t wins = kLargeHistoryWins) {
  static const char* const kOtherTypes[] = {"Začiatočník", "Stĺpce",       "Riadky a stĺpce", "Kríž",
                                            "Uhlopriečky", "Malé klietky", "Veľké klietky",   "Trojice",
                                            "Pevný vzor",  "Veterný mlyn", "Majster"};
  Random random(20260101);
  std::vector<HistoryRecord> records;
  records.reserve(wins);
  DateTime finished = EncodeDateTime({2023, 1, 2, 8});
  for (std::size_t i = 0; i < wins; ++i) {
    HistoryRecord r;
    if (random.Below(10) < 6) {
      r.gameTypeId = kBusyTypeId;
      r.gameName = kBusyTypeName;
      r.level = kBusyLevel;
    } else {
      const std::uint32_t type = random.Below(11);
      r.gameTypeId = 2000 + type;
      r.gameName = kOtherTypes[type];
      r.level = static_cast<int>(random.Below(6));
    }
    r.playerName = "Hráč " + std::to_string(random.Below(4));
    finished += MsToDays(60'000 + random.Below(14 * 60'000));
    r.finishedAt = finished;
    r.duration = MsToDays(45'000 + random.Below(30 * 60'000));
    r.errorCount = random.Below(4) == 0 ? random.Below(6) : 0;
    r.hintsTaken = random.Below(8) == 0 ? 1 + random.Below(3) : 0;
    r.solutionShown = random.Below(40) == 0;
    r.dailyPuzzle = random.Below(50) == 0;
    records.push_back(std::move(r));
  }
  return records;
}

// Writes `records` as the history file `path`, at one go.
inline void WriteHistory(const std::filesystem::path& path, const std::vector<HistoryRecord>& records) {
  Bytes bytes;
  bytes.reserve(records.size() * kHistoryRecordSize);
  for (const HistoryRecord& r : records) {
    const HistoryRecordBytes record = EncodeHistoryRecord(r);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  WriteFileReplacing(path, bytes);
}

}  // namespace pexo::bench
