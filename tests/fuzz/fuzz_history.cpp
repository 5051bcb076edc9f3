// The history of solved puzzles (DAT/hry.dat): 104-byte records read from a
// file of any length, and the list window's names, filter, column texts and
// sorting over them, and the statistics window's figures and chart series.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/text_codec.h"
#include "engine/formats/history.h"
#include "engine/formats/history_statistics.h"
#include "fuzz_support.h"

using namespace pexo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::filesystem::path path = fuzz::PutFile(fuzz::Scratch().path() / "DAT" / "hry.dat", bytes);
  const std::optional<std::vector<HistoryRecord>> records = ReadHistory(path);
  PEXO_FUZZ_CHECK(records && records->size() == size / kHistoryRecordSize);

  for (std::size_t i = 0; i < records->size(); ++i) {
    const HistoryRecord& record = (*records)[i];
    const auto raw = bytes.subspan(i * kHistoryRecordSize).first<kHistoryRecordSize>();
    PEXO_FUZZ_CHECK(DecodeHistoryRecord(raw) == record || record.finishedAt != record.finishedAt ||
                    record.duration != record.duration);
    // The names fit their fields, so writing a record read keeps its values.
    const HistoryRecord again = DecodeHistoryRecord(EncodeHistoryRecord(record));
    PEXO_FUZZ_CHECK(again.gameTypeId == record.gameTypeId && again.errorCount == record.errorCount);
    PEXO_FUZZ_CHECK(again.hintsTaken == record.hintsTaken && again.solutionShown == record.solutionShown);
    PEXO_FUZZ_CHECK(record.hintsTaken <= kMaxHintsKept);
    // A byte without a character in its page (the game types' page for the
    // game name, the ANSI page for the player) reads as U+FFFD and is
    // written as "?".
    PEXO_FUZZ_CHECK(again.gameName == CodePageToUtf8(Utf8ToCodePage(record.gameName, kCentralEuropeanPage),
                                                     kCentralEuropeanPage));
    PEXO_FUZZ_CHECK(again.playerName == AnsiToUtf8(Utf8ToAnsi(record.playerName)));
  }

  const HistoryGameNames names = GameNamesOf(*records);
  const auto texts = [](int id) { return "#1 " + std::to_string(id); };
  std::vector<HistoryRow> rows = HistoryRowsOf(*records, texts);
  for (int column = 0; column < kHistoryColumnCount; ++column) SortHistoryRows(rows, column, column % 2 == 1);
  if (!names.names.empty()) {
    std::vector<HistoryRow> filtered = HistoryRowsOf(FilterHistory(*records, names.current), texts);
    PEXO_FUZZ_CHECK(!filtered.empty());
    SortHistoryRows(filtered, kHistoryFilterSortColumn, false);
  }

  // Every record counts once in the figures; the charts leave out what has no calendar date.
  const HistoryStatistics statistics = SummariseHistory(*records);
  std::size_t wins = 0;
  for (const GameTypeFigures& type : statistics.types) {
    wins += type.all.wins;
    const TimeSeries series = TimeSeriesOf(*records, type, kAllLevels);
    PEXO_FUZZ_CHECK(series.wins.size() <= type.all.wins && series.runningMedian.size() == series.wins.size());
    PEXO_FUZZ_CHECK(ThinPoints(series.wins, 3).size() == std::min<std::size_t>(series.wins.size(), 3));
  }
  PEXO_FUZZ_CHECK(wins == records->size());
  PEXO_FUZZ_CHECK(LastWeeks(WinsPerWeek(*records), 4).size() <= 4);
  return 0;
}
