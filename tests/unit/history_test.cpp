/*
 * Tests for the history of won games. Each win is a fixed 104-byte little-endian record appended
 * to a file, and the list window turns records into six-column text rows that it filters by game
 * name and sorts. In the layout tests a record is encoded and its bytes are checked at their
 * offsets. Hints and the solution flag go into the padding at 74 to 79, and the level and daily
 * flag into bytes 100 to 103; both carry a check, so leftover bytes read as no help. The file
 * tests use a fresh temporary portable folder per test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/base/datetime.h"
#include "engine/game/game.h"
#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "engine/base/record_io.h"
#include "test_support.h"

namespace pexo {
namespace {

// This builds a record of game type 42 with a fixed finish time unless one is given. The fields
// after the error count keep their defaults.
HistoryRecord Win(std::string game, std::string player, DateTime duration, std::uint32_t errors,
                  DateTime finished = EncodeDateTime({2026, 4, 3, 17, 5, 9, 0})) {
  return HistoryRecord{42, std::move(game), std::move(player), finished, duration, errors};
}

// The help column's words as a language file gives them.
std::string Texts(int id) {
  if (id == text_id::HistoryHintsTaken) return "hints: #1";
  if (id == text_id::HistorySolutionShown) return "solution";
  return "text " + std::to_string(id);
}

// Collects one column's text from each row, in row order.
std::vector<std::string> Column(const std::vector<HistoryRow>& rows, int column) {
  std::vector<std::string> out;
  for (const HistoryRow& r : rows) out.push_back(r.Text(column));
  return out;
}

// SetUp creates only the folder, so each test starts with no history file and AppendHistoryRecord
// can create one there.
class HistoryFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::filesystem::path file = HistoryFilePath(Folders::Portable(dir.path()));
  void SetUp() override { std::filesystem::create_directories(file.parent_path()); }
};

// The negative id checks that the sign survives. The four distinct bytes of the error count reveal
// its byte order. Bytes 8 and 41 hold the name lengths, one byte per character.
TEST(HistoryRecordLayout, FieldsLieAtTheirOffsets) {
  const HistoryRecord r{-5, "Klasika", "Ľubo", 46115.5, EncodeTime(0, 2, 3), 0x0A0B0C0D};
  const HistoryRecordBytes b = EncodeHistoryRecord(r);
  // The size is pinned because every offset in the file depends on it.
  static_assert(sizeof(HistoryRecordBytes) == 104);
  EXPECT_EQ(ReadLE<std::int64_t>(b, 0), -5);
  EXPECT_EQ(b[8], 7);
  EXPECT_EQ(b[9], 'K');
  EXPECT_EQ(b[41], 4);
  EXPECT_EQ(b[42], 0xBC);  // Ľ in Windows-1250
  EXPECT_EQ(ReadLE<double>(b, 80), 46115.5);
  EXPECT_EQ(ReadLE<double>(b, 88), EncodeTime(0, 2, 3));
  EXPECT_EQ(ReadLE<std::uint32_t>(b, 96), 0x0A0B0C0Du);
  // Without help, level or daily flag, both padding areas stay zero.
  for (std::size_t at : {74u, 79u, 100u, 103u}) EXPECT_EQ(b[at], 0) << at;
  EXPECT_EQ(DecodeHistoryRecord(b), r);
}

// Names longer than 32 bytes are cut to 32, and a hint count above 65535 is stored as 65535. The
// round trip then loses nothing more.
TEST(HistoryRecordLayout, WonGameGivesTheRecordWithNamesCut) {
  SolvedGame g;
  g.gameTypeId = 9;
  g.gameName = std::string(40, 'n');
  g.playerName = "Jana " + std::string(30, 'p');
  g.finishedAt = 46115.25;
  g.elapsed = EncodeTime(0, 10, 0);
  g.errorCount = 2;
  g.hintsTaken = 70000;
  g.solutionShown = true;
  const HistoryRecord r = HistoryRecordOf(g);
  EXPECT_EQ(r.gameName, std::string(32, 'n'));
  EXPECT_EQ(r.playerName, "Jana " + std::string(27, 'p'));
  EXPECT_EQ(DecodeHistoryRecord(EncodeHistoryRecord(r)), r);
  EXPECT_EQ((std::tuple{r.gameTypeId, r.finishedAt, r.duration, r.errorCount, r.hintsTaken, r.solutionShown}),
            (std::tuple{std::int64_t{9}, 46115.25, EncodeTime(0, 10, 0), 2u, 65535u, true}));
}

// Game names are the game types' own, in Windows-1250 under any locale;
// the player's name follows the locale's page.
TEST(HistoryRecordLayout, GameNameInTheGameTypesPagePlayerInTheLocales) {
  // The ANSI code page is switched to 1252 for this test only. The game name's bytes still come
  // out as the expected ones, while the player's ñ follows 1252.
  test::ScopedAnsiCodePage western(1252);
  const HistoryRecord r = Win("Začiatočník", "Peña", EncodeTime(0, 4, 0), 0);
  const HistoryRecordBytes b = EncodeHistoryRecord(r);
  EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 20),
            (Bytes{11, 'Z', 'a', 0xE8, 'i', 'a', 't', 'o', 0xE8, 'n', 0xED, 'k'}));
  EXPECT_EQ(Bytes(b.begin() + 41, b.begin() + 46), (Bytes{4, 'P', 'e', 0xF1, 'a'}));  // ñ in Windows-1252
  EXPECT_EQ(DecodeHistoryRecord(b), r);
}

TEST(HistoryRecordLayout, HelpTakenRoundTripsThroughThePadding) {
  const struct {
    std::uint32_t hints;
    bool solutionShown;
    std::uint32_t hintsRead;
  } cases[] = {{0, false, 0}, {1, false, 1}, {0, true, 0}, {7, true, 7}, {65535, false, 65535}, {70000, true, 65535}};
  for (const auto& c : cases) {
    HistoryRecord r = Win("Klasika", "Jan", EncodeTime(0, 3, 0), 4);
    r.hintsTaken = c.hints;
    r.solutionShown = c.solutionShown;
    const HistoryRecordBytes b = EncodeHistoryRecord(r);
    const bool assisted = c.hints > 0 || c.solutionShown;
    // Without help the padding stays zero, as older copies write it.
    EXPECT_EQ(std::all_of(b.begin() + 74, b.begin() + 80, [](std::uint8_t x) { return x == 0; }), !assisted)
        << c.hints << ' ' << c.solutionShown;
    // Help data never reaches the last four bytes.
    EXPECT_EQ(Bytes(b.begin() + 100, b.end()), Bytes(4, 0));
    const HistoryRecord read = DecodeHistoryRecord(b);
    EXPECT_EQ(read.hintsTaken, c.hintsRead) << c.hints;
    EXPECT_EQ(read.solutionShown, c.solutionShown) << c.hints;
    EXPECT_EQ(read.errorCount, 4u);
  }
}

// The level and the day's flag go into the last four bytes with a check:
// they round-trip, and what older copies left there reads as neither.
TEST(HistoryRecordLayout, LevelAndTheDaysFlagRoundTripThroughTheLastPadding) {
  for (const int level : {0, 1, 3, 5})
    for (const bool daily : {false, true}) {
      HistoryRecord r = Win("Klasika", "Jan", EncodeTime(0, 3, 0), 4);
      r.level = level;
      r.dailyPuzzle = daily;
      const HistoryRecordBytes b = EncodeHistoryRecord(r);
      EXPECT_EQ(DecodeHistoryRecord(b), r) << level << daily;
      // Level 0 with no daily flag leaves the last four bytes zero, as records of older copies
      // have them.
      if (level == 0 && !daily) EXPECT_EQ(Bytes(b.begin() + 100, b.end()), Bytes(4, 0));
    }
  const HistoryRecord plain = Win("Klasika", "Jan", EncodeTime(0, 3, 0), 4);
  // The fixed seed makes the run repeatable. "passed" counts random fills of bytes 100 to 103 that
  // the check wrongly accepts as a level or flag, and it must stay 0.
  std::mt19937 random(20261213);
  int passed = 0;
  for (int i = 0; i < 100000; ++i) {
    HistoryRecordBytes b = EncodeHistoryRecord(plain);
    for (std::size_t at = 100; at < 104; ++at) b[at] = static_cast<std::uint8_t>(random());
    if (DecodeHistoryRecord(b) != plain) ++passed;
  }
  EXPECT_EQ(passed, 0);
}

// Padding is not significant to older copies: whatever they left there reads
// as a game played without help.
TEST(HistoryRecordLayout, PaddingOfOlderCopiesReadsAsNoHelp) {
  const HistoryRecord plain = Win("Klasika", "Jan", EncodeTime(0, 3, 0), 4);
  HistoryRecord helped = plain;
  helped.hintsTaken = 2;
  helped.solutionShown = true;
  const HistoryRecordBytes written = EncodeHistoryRecord(helped);
  // The first padding byte written for help. Reusing it builds padding that starts like real help
  // data.
  const std::uint8_t marker = written[74];
  Bytes changedHints(written.begin() + 74, written.begin() + 80);
  // Flipping one bit in the third padding byte must make the check reject the help data.
  changedHints[2] ^= 1;
  const struct {
    const char* what;
    Bytes padding;  // bytes 74 to 79
  } cases[] = {
      {"zero", Bytes(6, 0)},
      {"all ones", Bytes(6, 0xFF)},
      {"the marker throughout", Bytes(6, marker)},
      {"marker, then zero", Bytes{marker, 0, 0, 0, 0, 0}},
      {"stack leftovers", Bytes{marker, 0x01, 0x2C, 0x01, 0x90, 0x4F}},
      {"help with a changed count", changedHints},
  };
  for (const auto& c : cases) {
    HistoryRecordBytes b = EncodeHistoryRecord(plain);
    std::copy(c.padding.begin(), c.padding.end(), b.begin() + 74);
    // 0xCC in the last four bytes must also read as level 0 with no daily flag, so each case tests
    // only the help padding.
    std::fill(b.begin() + 100, b.end(), 0xCC);
    EXPECT_EQ(DecodeHistoryRecord(b), plain) << c.what;
  }
  // Nor does random padding pass the check.
  std::mt19937 random(20260403);
  int passed = 0;
  for (int i = 0; i < 100000; ++i) {
    HistoryRecordBytes b = EncodeHistoryRecord(plain);
    // Random help padding must never decode as help.
    for (std::size_t at = 74; at < 80; ++at) b[at] = static_cast<std::uint8_t>(random());
    if (DecodeHistoryRecord(b) != plain) ++passed;
  }
  EXPECT_EQ(passed, 0);
}

TEST_F(HistoryFile, EachWinAdds104Bytes) {
  // ReadHistory returns nullopt when the file does not exist.
  EXPECT_EQ(ReadHistory(file), std::nullopt);  // no file yet
  std::vector<HistoryRecord> wins = {Win("Klasika", "Jan", EncodeTime(0, 3, 0), 1),
                                     Win("Diagonaly", "Eva", EncodeTime(0, 7, 10), 0),
                                     Win("Klasika", "Ľubo", EncodeTime(1, 0, 0), 12)};
  for (std::size_t i = 0; i < wins.size(); ++i) {
    AppendHistoryRecord(file, wins[i]);
    // Each append grows the file by exactly one record.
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
  // 50 stray bytes make an incomplete third record.
  damaged.insert(damaged.end(), 50, 0x77);
  test::WriteFile(file, damaged);
  EXPECT_EQ(ReadHistory(file), (std::vector<HistoryRecord>{a, b}));

  const HistoryRecord c = Win("Diagonaly", "Jan", EncodeTime(0, 5, 0), 0);
  AppendHistoryRecord(file, c);
  // The append starts at the last whole-record boundary, so the stray bytes are overwritten and
  // the size is exactly three records.
  EXPECT_EQ(std::filesystem::file_size(file), 3u * 104);
  EXPECT_EQ(ReadHistory(file), (std::vector<HistoryRecord>{a, b, c}));

  // A file shorter than one record holds no records, and the next win starts it afresh.
  test::WriteFile(file, Bytes(30, 1));
  // 30 bytes hold no whole record. The result is an empty list, not nullopt, and the next append
  // writes from the start.
  EXPECT_EQ(ReadHistory(file), std::vector<HistoryRecord>{});
  AppendHistoryRecord(file, c);
  EXPECT_EQ(ReadHistory(file), std::vector<HistoryRecord>{c});
}

// An empty file gives an empty list, not nullopt. GameNamesOf then gives no names and an empty
// current name.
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
  // A missing parent folder is not created, and appending throws InOutError.
  EXPECT_THROW(AppendHistoryRecord(dir.path() / "missing" / "hry.dat", Win("a", "b", 0, 0)), InOutError);
  // A directory where the file should be makes both reading and appending throw.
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

  // The filter matches the whole name ignoring case, so a prefix matches nothing.
  const std::vector<HistoryRecord> klasika = FilterHistory(records, "kLaSiKa");
  EXPECT_EQ(Column(HistoryRowsOf(klasika, Texts), 1), (std::vector<std::string>{"a", "c", "e", "j"}));
  EXPECT_TRUE(FilterHistory(records, "Klasik").empty());
  EXPECT_TRUE(SameGameName("Hra 5x5", "HRA 5X5"));
  // Case is ignored, but a trailing space still makes the names differ.
  EXPECT_FALSE(SameGameName("Hra", "Hra "));
}

TEST(HistoryList, RowTextsOfTheSixColumns) {
  HistoryRecord r = Win("Klasika", "Jan", EncodeTime(1, 2, 3), 10, EncodeDateTime({2026, 4, 3, 7, 5, 9, 0}));
  // The finish column joins the d.m.yyyy date and the h:mm:ss time with a space. The duration uses
  // the long time form, and the help column is empty without help.
  EXPECT_EQ(HistoryRowOf(r, Texts).texts,
            (std::array<std::string, 6>{"Klasika", "Jan", "3.4.2026 7:05:09", "1:02:03", "10", ""}));
  r.hintsTaken = 12;
  r.solutionShown = true;
  // The count replaces "#1", and the solution text follows after ", ".
  EXPECT_EQ(HistoryRowOf(r, Texts).Text(history_column::Assistance), "hints: 12, solution");
  // At exactly midnight the time is left out.
  const HistoryRecord midnight = Win("K", "J", 0, 0, EncodeDateTime({2026, 4, 3, 0, 0, 0, 0}));
  EXPECT_EQ(HistoryRowOf(midnight, Texts).Text(history_column::FinishedAt), "3.4.2026");
  // The window passes the user's formats.
  HistoryFormat format;
  format.shortDate = [](DateTime) { return std::string("2026-04-03"); };
  format.longTime = [](DateTime v) { return "t" + FormatLongTime(v); };
  format.duration = [](DateTime v) { return "d" + FormatLongTime(v); };
  EXPECT_EQ(HistoryRowOf(r, Texts, format).Text(history_column::FinishedAt), "2026-04-03 t7:05:09");
  EXPECT_EQ(HistoryRowOf(r, Texts, format).Text(history_column::Duration), "d1:02:03");
}

TEST(HistoryList, HelpColumnNamesTheHelpTaken) {
  const struct {
    std::uint32_t hints;
    bool solutionShown;
    const char* text;
  } cases[] = {{0, false, ""}, {1, false, "hints: 1"}, {0, true, "solution"}, {3, true, "hints: 3, solution"}};
  for (const auto& c : cases) EXPECT_EQ(AssistanceText(c.hints, c.solutionShown, Texts), c.text) << c.text;
}

TEST(HistoryList, SortsByTheShownTexts) {
  std::vector<HistoryRow> rows = HistoryRowsOf({Win("K", "ada", EncodeTime(0, 5, 0), 1),
                                                Win("K", "Bob", EncodeTime(0, 15, 0), 10),
                                                Win("K", "cyril", EncodeTime(0, 9, 30), 2)},
                                               Texts);
  // After filtering: by duration with the default "Z..A", the longest first.
  SortHistoryRows(rows, kHistoryFilterSortColumn, true);
  EXPECT_EQ(Column(rows, history_column::Duration), (std::vector<std::string>{"0:15:00", "0:09:30", "0:05:00"}));
  // Error counts sort as text.
  SortHistoryRows(rows, history_column::ErrorCount, false);
  // The error counts are compared as text, so "10" sorts between "1" and "2".
  EXPECT_EQ(Column(rows, history_column::ErrorCount), (std::vector<std::string>{"1", "10", "2"}));
  SortHistoryRows(rows, history_column::ErrorCount, true);
  EXPECT_EQ(Column(rows, history_column::ErrorCount), (std::vector<std::string>{"2", "10", "1"}));
  // Without regard to case.
  SortHistoryRows(rows, history_column::PlayerName, false);
  // The default comparison ignores case.
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"ada", "Bob", "cyril"}));
  // The window's own comparison is used when given.
  SortHistoryRows(rows, history_column::PlayerName, false,
                  [](std::string_view a, std::string_view b) { return a.compare(b); });
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"Bob", "ada", "cyril"}));
  // Equal texts keep their order.
  SortHistoryRows(rows, history_column::GameName, true);
  // Every game name is "K", so an unchanged order shows the sort is stable.
  EXPECT_EQ(Column(rows, history_column::PlayerName), (std::vector<std::string>{"Bob", "ada", "cyril"}));
}

}  // namespace
}  // namespace pexo
