// The history of solved puzzles (DAT/hry.dat): 104-byte records read from a
// file of any length, and the list window's names, filter, column texts and
// sorting over them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/text_codec.h"
#include "engine/data/history.h"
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
    // A byte without a character in Windows-1250 reads as U+FFFD and is
    // written as "?".
    PEXO_FUZZ_CHECK(again.gameName == AnsiToUtf8(Utf8ToAnsi(record.gameName)));
    PEXO_FUZZ_CHECK(again.playerName == AnsiToUtf8(Utf8ToAnsi(record.playerName)));
  }

  const HistoryGameNames names = GameNamesOf(*records);
  std::vector<HistoryRow> rows = HistoryRowsOf(*records);
  for (int column = 0; column < kHistoryColumnCount; ++column) SortHistoryRows(rows, column, column % 2 == 1);
  if (!names.names.empty()) {
    std::vector<HistoryRow> filtered = HistoryRowsOf(FilterHistory(*records, names.current));
    PEXO_FUZZ_CHECK(!filtered.empty());
    SortHistoryRows(filtered, kHistoryFilterSortColumn, false);
  }
  return 0;
}
