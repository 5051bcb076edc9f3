#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/app/datetime.h"
#include "engine/core/game.h"
#include "engine/data/file_io.h"
#include "engine/data/history.h"
#include "engine/data/record_io.h"
#include "test_support.h"

namespace pexo {
namespace {

HistoryRecord Win(std::string game, std::string player, DateTime duration, std::uint32_t errors,
                  DateTime finished = EncodeDateTime({2026, 4, 3, 17, 5, 9, 0})) {
  return HistoryRecord{42, std::move(game), std::move(player), finished, duration, errors};
}

std::vector<std::string> Column(const std::vector<HistoryRow>& rows, int column) {
  std::vector<std::string> out;
  for (const HistoryRow& r : rows) out.push_back(r.Text(column));
  return out;
}

class HistoryFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::filesystem::path file = HistoryFilePath(dir.path());
  void SetUp() override { std::filesystem::create_directories(file.parent_path()); }
};

TEST(HistoryRecordLayout, FieldsLieAtTheirOffsets) {
  const HistoryRecord r{-5, "Klasika", "Ľubo", 46115.5, EncodeTime(0, 2, 3), 0x0A0B0C0D};
  const HistoryRecordBytes b = EncodeHistoryRecord(r);
  static_assert(sizeof(HistoryRecordBytes) == 104);
  EXPECT_EQ(ReadLE<std::int64_t>(b, 0), -5);
  EXPECT_EQ(b[8], 7);
  EXPECT_EQ(b[9], 'K');
  EXPECT_EQ(b[41], 4);
  EXPECT_EQ(b[42], 0xBC);  // Ľ in Windows-1250
  EXPECT_EQ(ReadLE<double>(b, 80), 46115.5);
  EXPECT_EQ(ReadLE<double>(b, 88), EncodeTime(0, 2, 3));
  EXPECT_EQ(ReadLE<std::uint32_t>(b, 96), 0x0A0B0C0Du);
  for (std::size_t at : {74u, 79u, 100u, 103u}) EXPECT_EQ(b[at], 0) << at;
  EXPECT_EQ(DecodeHistoryRecord(b), r);
}

TEST(HistoryRecordLayout, WonGameGivesTheRecordWithNamesCut) {
  SolvedGame g;
  g.gameTypeId = 9;
  g.gameName = std::string(40, 'n');
  g.playerName = "Jana " + std::string(30, 'p');
  g.finishedAt = 46115.25;
  g.elapsed = EncodeTime(0, 10, 0);
  g.errorCount = 2;
  const HistoryRecord r = HistoryRecordOf(g);
  EXPECT_EQ(r.gameName, std::string(32, 'n'));
  EXPECT_EQ(r.playerName, "Jana " + std::string(27, 'p'));
  EXPECT_EQ(DecodeHistoryRecord(EncodeHistoryRecord(r)), r);
  EXPECT_EQ((std::tuple{r.gameTypeId, r.finishedAt, r.duration, r.errorCount}),
            (std::tuple{std::int64_t{9}, 46115.25, EncodeTime(0, 10, 0), 2u}));
}

TEST_F(HistoryFile, EachWinAdds104Bytes) {
  EXPECT_EQ(ReadHistory(file), std::nullopt);  // no file yet
  std::vector<HistoryRecord> wins = {Win("Klasika", "Jan", EncodeTime(0, 3, 0), 1),
                                     Win("Diagonaly", "Eva", EncodeTime(0, 7, 10), 0),
                                     Win("Klasika", "Ľubo", EncodeTime(1, 0, 0), 12)};
  for (std::size_t i = 0; i < wins.size(); ++i) {
    AppendHistoryRecord(file, wins[i]);
    EXPECT_EQ(std::filesystem::file_size(file), 104 * (i + 1));
  }
  EXPECT_EQ(ReadHistory(file), wins);
}

TEST_F(HistoryFile, IncompleteLastRecordIsIgnoredThenOverwritten) {
  const HistoryRecord a = Win("Klasika", "Jan", EncodeTime(0, 3, 0), 1);
  const HistoryRecord b = Win("Klasika", "Eva", EncodeTime(0, 4, 0), 2);
  Bytes damaged;
  for (const HistoryRecord& r : {a, b}) {
    const HistoryRecordBytes bytes = EncodeHistoryRecord(r);
    damaged.insert(damaged.end(), bytes.begin(), bytes.end());
  }
  damaged.insert(damaged.end(), 50, 0x77);
  test::WriteFile(file, damaged);
  EXPECT_EQ(ReadHistory(file), (std::vector<HistoryRecord>{a, b}));

  const HistoryRecord c = Win("Diagonaly", "Jan", EncodeTime(0, 5, 0), 0);
  AppendHistoryRecord(file, c);
  EXPECT_EQ(std::filesystem::file_size(file), 3u * 104);
  EXPECT_EQ(ReadHistory(file), (std::vector<HistoryRecord>{a, b, c}));

  // A file shorter than one record holds no records, and the next win starts it afresh.
  test::WriteFile(file, Bytes(30, 1));
  EXPECT_EQ(ReadHistory(file), std::vector<HistoryRecord>{});
  AppendHistoryRecord(file, c);
  EXPECT_EQ(ReadHistory(file), std::vector<HistoryRecord>{c});
}

TEST_F(HistoryFile, EmptyFileHasNoRecordsAndNoError) {
  test::WriteFile(file, Bytes{});
  std::optional<std::vector<HistoryRecord>> records;
  ASSERT_NO_THROW(records = ReadHistory(file));
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
  const HistoryGameNames names = GameNamesOf(*records);
  EXPECT_TRUE(names.names.empty());
  EXPECT_EQ(names.current, "");
}

TEST_F(HistoryFile, UnwritableOrUnreadablePlacesThrow) {
  EXPECT_THROW(AppendHistoryRecord(dir.path() / "missing" / "hry.dat", Win("a", "b", 0, 0)), InOutError);
  std::filesystem::create_directory(file);
  EXPECT_THROW(ReadHistory(file), InOutError);
  EXPECT_THROW(AppendHistoryRecord(file, Win("a", "b", 0, 0)), InOutError);
}

TEST(HistoryList, GameNamesWithoutRegardToCase) {
  const std::vector<HistoryRecord> records = {Win("Klasika", "a", 0, 0), Win("Diagonály", "b", 0, 0),
                                              Win("KLASIKA", "c", 0, 0), Win("DIAGONÁLY", "d", 0, 0),
                                              Win("klasika", "e", 0, 0),  Win("Рядки", "f", 0, 0),
                                              Win("РЯДКИ", "g", 0, 0),    Win("Ľahké", "h", 0, 0),
                                              Win("ľAHKÉ", "i", 0, 0),    Win("klasika", "j", 0, 0)};
  const HistoryGameNames names = GameNamesOf(records);
  // Every letter folds, not only a-z.
  EXPECT_EQ(names.names, (std::vector<std::string>{"Klasika", "Diagonály", "Рядки", "Ľahké"}));
  EXPECT_EQ(names.current, "klasika");

  const std::vector<HistoryRecord> klasika = FilterHistory(records, "kLaSiKa");
  EXPECT_EQ(Column(HistoryRowsOf(klasika), 1), (std::vector<std::string>{"a", "c", "e", "j"}));
  EXPECT_TRUE(FilterHistory(records, "Klasik").empty());
  EXPECT_TRUE(SameGameName("Hra 5x5", "HRA 5X5"));
  EXPECT_FALSE(SameGameName("Hra", "Hra "));
}

TEST(HistoryList, RowTextsOfTheFiveColumns) {
  const HistoryRecord r = Win("Klasika", "Jan", EncodeTime(1, 2, 3), 10, EncodeDateTime({2026, 4, 3, 7, 5, 9, 0}));
  EXPECT_EQ(HistoryRowOf(r).texts,
            (std::array<std::string, 5>{"Klasika", "Jan", "3.4.2026 7:05:09", "1:02:03", "10"}));
  // At exactly midnight the time is left out.
  const HistoryRecord midnight = Win("K", "J", 0, 0, EncodeDateTime({2026, 4, 3, 0, 0, 0, 0}));
  EXPECT_EQ(HistoryRowOf(midnight).Text(history_column::FinishedAt), "3.4.2026");
  // The window passes the user's formats.
  HistoryFormat format;
  format.shortDate = [](DateTime) { return std::string("2026-04-03"); };
  format.longTime = [](DateTime v) { return "t" + FormatLongTime(v); };
  format.duration = [](DateTime v) { return "d" + FormatLongTime(v); };
  EXPECT_EQ(HistoryRowOf(r, format).Text(history_column::FinishedAt), "2026-04-03 t7:05:09");
  EXPECT_EQ(HistoryRowOf(r, format).Text(history_column::Duration), "d1:02:03");
}

TEST(HistoryList, SortsByTheShownTexts) {
  std::vector<HistoryRow> rows = HistoryRowsOf({Win("K", "ada", EncodeTime(0, 5, 0), 1),
                                                Win("K", "Bob", EncodeTime(0, 15, 0), 10),
                                                Win("K", "cyril", EncodeTime(0, 9, 30), 2)});
  // After filtering: by duration with the default "Z..A", the longest first.
  SortHistoryRows(rows, kHistoryFilterSortColumn, true);
  EXPECT_EQ(Column(rows, history_column::Duration), (std::vector<std::string>{"0:15:00", "0:09:30", "0:05:00"}));
  // Error counts sort as text.
  SortHistoryRows(rows, history_column::ErrorCount, false);
  EXPECT_EQ(Column(rows, history_column::ErrorCount), (std::vector<std::string>{"1", "10", "2"}));
  SortHistoryRows(rows, history_column::ErrorCount, true);
  EXPECT_EQ(Column(rows, history_column::ErrorCount), (std::vector<std::string>{"2", "10", "1"}));
  // Without regard to case.
  SortHistoryRows(rows, history_column::PlayerName, false);
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"ada", "Bob", "cyril"}));
  // The window's own comparison is used when given.
  SortHistoryRows(rows, history_column::PlayerName, false,
                  [](std::string_view a, std::string_view b) { return a.compare(b); });
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"Bob", "ada", "cyril"}));
  // Equal texts keep their order.
  SortHistoryRows(rows, history_column::GameName, true);
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"Bob", "ada", "cyril"}));
}

}  // namespace
}  // namespace pexo
