/*
 * Tests the fixed 80000-byte saved-game record behind GameState and the file and name helpers
 * around it. Setters write each field at a fixed byte offset, NewGame refills the filler areas and
 * clears the per-game fields, and PrepareSave adds the texts, the notice copies and the aid slots.
 * WriteGameFile and ReadGameFile must round-trip that record byte for byte. Reads sort files into
 * short, missing, unreadable and damaged ones, where damaged means a changed notice byte. The
 * SavedGame fixture gives file tests one temporary folder, one target path and one fixed save
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/formats/game_state.h"
#include "engine/formats/history.h"
#include "engine/base/record_io.h"
#include "test_support.h"

namespace pexo {
namespace {

namespace off = game_state_offset;

// The solution is a cyclic Latin square: each row is the one above shifted left by one. The givens
// at indices 0, 12 and 24 (the main diagonal's first, middle and last cells) match solution digits
// 1, 5 and 4. entries[1] = 2 agrees with the solution, while entries[7] = 3 differs from the
// solution's 4 there.
Board SampleBoard() {
  Board b;
  const Grid square = {1, 2, 3, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 1, 2, 4, 5, 1, 2, 3, 5, 1, 2, 3, 4};
  b.solution = square;
  b.givens[0] = 1;
  b.givens[12] = 5;
  b.givens[24] = 4;
  b.entries[1] = 2;
  b.entries[7] = 3;
  return b;
}

// A game as it is before saving: dealt, played for a while.
GameState PlayedGame() {
  // NewGame comes first because it clears the save path, error count, notes and notice, so any
  // setter called before it would be undone. The progress value 100 * 2 / 22, about 9.09, stands
  // for the two entries among the 22 cells that are not givens.
  GameState g;
  g.NewGame(20240601, SampleBoard());
  g.SetPlayerName("Ľubica");
  g.SetStartTime(EncodeTime(10, 0, 0));
  g.SetCurrentTime(EncodeTime(10, 4, 30));
  g.SetElapsedTime(EncodeTime(0, 4, 30));
  g.SetDefinitionPath("/opt/pexo/DEF/klasika.df5");
  g.SetErrorCount(3);
  g.SetProgressPercent(100.0 * 2 / 22);
  g.SetGameRunning(true);
  return g;
}

// The empty middle note checks that empty lines survive the round trip. The fourth aid line has 17
// characters and checks that slots cut to 10.
GameState::SaveContent SampleContent() {
  GameState::SaveContent c;
  c.board = SampleBoard();
  c.notes = {"Prvý riadok", "", "tretí"};
  c.messages = {"V riadku 2 sa cislo 3 opakuje 2-krat", "Zatial ziadne chyby"};
  c.errorList = {"V riadku 2 sa cislo 3 opakuje 2-krat"};
  c.aidLines = {"Sucet 07:", "124", "34", "11+12+21+22+31+32"};
  return c;
}

// Holds one temporary folder per test, a save path inside it and one DateTime used as the save
// time.
class SavedGame : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "klasika_Lubica_1234.sav";
  const DateTime now = EncodeDateTime({2026, 5, 1, 18, 30, 0, 0});
};

TEST(GameStateRecord, FieldsLieAtTheirOffsets) {
  GameState g;
  g.SetPlayerName("Jan");
  g.SetStartTime(0.25);
  g.SetCurrentTime(0.5);
  g.SetElapsedTime(0.125);
  g.SetGameTypeId(-2);
  g.SetSavedAt(46000.75);
  g.SetNotesText("n");
  g.SetMessagesText("m");
  g.SetErrorListText("e");
  g.SetGivens(Grid{7});
  g.SetDefinitionPath("d");
  g.SetSolution(Grid{8});
  g.SetSavePath("s");
  g.SetEntries(Grid{9});
  g.SetErrorCount(0x01020304);
  g.SetAidSlot(0, "a");
  g.SetAidSlot(5999, "z");
  g.SetProgressPercent(12.5);
  g.SetGameRunning(true);
  const auto& d = g.Data();
  // The record is a plain byte array, so its size is checked at compile time rather than at run
  // time.
  static_assert(sizeof(GameState::Record) == 80000);

  // Short strings carry a length byte before their characters: "Jan" gives 3 at 512 and its
  // letters from 513. The name area runs to 544, which leaves room for 32 characters.
  EXPECT_EQ(d[512], 3);
  EXPECT_EQ(d[513], 'J');
  EXPECT_EQ(ReadLE<double>(d, 552), 0.25);
  EXPECT_EQ(ReadLE<double>(d, 560), 0.5);
  EXPECT_EQ(ReadLE<double>(d, 568), 0.125);
  EXPECT_EQ(ReadLE<std::int64_t>(d, 576), -2);
  EXPECT_EQ(ReadLE<double>(d, 584), 46000.75);
  EXPECT_EQ(d[592], 'n');
  EXPECT_EQ(d[4688], 'm');
  // Each 25-byte grid sits right after a 255-character path. Givens span 8784 to 8808, then the
  // definition path length is at 8809, the solution at 9065 = 8810 + 255, and the save path at
  // 9090.
  EXPECT_EQ(d[8784], 7);
  EXPECT_EQ(d[8809], 1);
  EXPECT_EQ(d[8810], 'd');
  EXPECT_EQ(d[9065], 8);
  EXPECT_EQ(d[9090], 1);
  EXPECT_EQ(d[9091], 's');
  EXPECT_EQ(d[9346], 9);
  // The error count is a little-endian 32-bit value, so 0x01020304 is stored low byte first. It
  // sits at 9372, after the entries grid (9346 to 9370) and one padding byte.
  EXPECT_EQ((std::array{d[9372], d[9373], d[9374], d[9375]}), (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
  EXPECT_EQ(d[9376], 1);
  EXPECT_EQ(d[9377], 'a');
  // There are 6000 aid slots of 11 bytes each, one length byte plus up to 10 characters, starting
  // at 9376. Slot 5999 starts 5999 * 11 bytes later, and the slots end at 75376, where the error
  // list begins.
  EXPECT_EQ(d[9376 + 5999 * 11], 1);
  EXPECT_EQ(d[9377 + 5999 * 11], 'z');
  EXPECT_EQ(d[75376], 'e');
  // Progress sits at 79472 = 75376 + 4096, right after the 4096-byte error-list area. The running
  // flag follows at 79480.
  EXPECT_EQ(ReadLE<double>(d, 79472), 12.5);
  EXPECT_EQ(d[79480], 1);
  // Padding stays zero.
  for (std::size_t at : {545u, 551u, 9371u, 79993u, 79999u}) EXPECT_EQ(d[at], 0) << at;
}

TEST(GameStateRecord, NewGameSetsFillersAndClearsTheGame) {
  GameState g = PlayedGame();
  g.SetNotesText("old notes");
  g.SetSavePath("/old/save");
  // The notice is written here so the test can show that NewGame removes it again.
  g.WriteNotice();
  g.NewGame(77, SampleBoard());
  const auto& d = g.Data();
  // NewGame fills bytes 0 to 511 with 2 and bytes 79481 to 79992 with 4. The last seven bytes,
  // 79993 to 79999, stay zero padding.
  EXPECT_TRUE(std::all_of(d.begin(), d.begin() + 512, [](std::uint8_t b) { return b == 2; }));
  EXPECT_TRUE(std::all_of(d.begin() + 79481, d.begin() + 79993, [](std::uint8_t b) { return b == 4; }));
  EXPECT_FALSE(g.HasNotice());
  EXPECT_TRUE(std::all_of(d.begin() + 592, d.begin() + 592 + 4096, [](std::uint8_t b) { return b == 0; }));
  // The first argument of NewGame becomes the game type id.
  EXPECT_EQ(g.GameTypeId(), 77);
  EXPECT_EQ(g.GetBoard(), SampleBoard());
  EXPECT_EQ(g.SavePath(), "");
  EXPECT_EQ(g.ErrorCount(), 0u);
  // The rest follows the game.
  EXPECT_EQ(g.PlayerName(), "Ľubica");
  EXPECT_EQ(g.DefinitionPath(), "/opt/pexo/DEF/klasika.df5");
}

TEST(GameStateRecord, SaveFillsTextsNoticesAndAidSlots) {
  GameState g = PlayedGame();
  // The second argument is the save time returned by SavedAt. Preparing a save also clears the
  // running flag.
  g.PrepareSave(SampleContent(), 46143.77);
  const auto& d = g.Data();
  EXPECT_EQ(g.SavedAt(), 46143.77);
  EXPECT_FALSE(g.GameRunning());
  EXPECT_TRUE(g.HasNotice());
  for (std::size_t at : kNoticeOffsets)
    EXPECT_EQ(std::string(d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(at + 52)),
              constants::NoticeText);
  // The fillers around the notices keep their bytes.
  EXPECT_EQ(d[9], 2);
  // Bytes just outside the notice places keep the filler values that NewGame wrote, so the notices
  // overwrite exactly their 52 bytes each.
  EXPECT_EQ(d[62], 2);
  EXPECT_EQ(d[79482], 4);
  EXPECT_EQ(d[79992], 4);

  // Each line followed by CR LF, in Windows-1250, zero-filled.
  const std::string notes = "Prv\xFD riadok\r\n\r\ntret\xED\r\n";
  // The stored bytes are the Windows-1250 form of the notes, each line ended by CR LF. NotesText
  // converts them back, and the rest of the 4096-byte area stays zero.
  EXPECT_EQ(std::string(d.begin() + 592, d.begin() + 592 + static_cast<std::ptrdiff_t>(notes.size())), notes);
  EXPECT_TRUE(std::all_of(d.begin() + 592 + static_cast<std::ptrdiff_t>(notes.size()), d.begin() + 4688,
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(g.NotesText(), "Prvý riadok\r\n\r\ntretí\r\n");
  // SplitLines gives no extra empty line after the final CR LF, so the three notes come back with
  // the empty middle line kept.
  EXPECT_EQ(SplitLines(g.NotesText()), SampleContent().notes);
  EXPECT_EQ(SplitLines(g.MessagesText()), SampleContent().messages);
  EXPECT_EQ(SplitLines(g.ErrorListText()), SampleContent().errorList);

  // Slots hold the lines cut to 10 characters; the rest "0000000000".
  EXPECT_EQ(g.AidSlot(3), "11+12+21+2");
  // Slots past the given lines hold kEmptyAidSlot. AidLines returns only the four filled ones,
  // with the long line already cut to 10 characters.
  EXPECT_EQ(g.AidSlot(4), kEmptyAidSlot);
  EXPECT_EQ(g.AidSlot(5999), kEmptyAidSlot);
  EXPECT_EQ(g.AidLines(), (std::vector<std::string>{"Sucet 07:", "124", "34", "11+12+21+2"}));
}

// Texts and aid lines longer than their areas are cut, never spread into the next field.
TEST(GameStateRecord, TextsAndAidsBeyondTheirRoomAreCut) {
  GameState g;
  const std::string longText(5000, 'x');
  g.SetMessagesText(longText);
  // The 4096-byte area is filled to the last byte with no terminator, so a 5000-character text
  // keeps its first 4096 characters.
  EXPECT_EQ(g.MessagesText(), std::string(4096, 'x'));
  EXPECT_EQ(g.Data()[4688 + 4095], 'x');
  // Offset 8784 is where the givens start, the first byte after the messages area at 4688.
  EXPECT_EQ(g.Data()[8784], 0);  // the next field is untouched

  // Of the 6100 lines only the first 6000 fit the slots, so the line placed at index 5999 is the
  // last one kept.
  std::vector<std::string> aids(6100, "5");
  aids[5999] = "last";
  g.SetAidLines(aids);
  EXPECT_EQ(g.AidLines().size(), kAidSlotCount);
  EXPECT_EQ(g.AidLines().back(), "last");

  // Writing a shorter text clears the rest of the area.
  g.SetMessagesText("ab");
  // Had the old 4096 x's been left behind the shorter text, reading back would return more than
  // "ab".
  EXPECT_EQ(g.MessagesText(), "ab");
}

// Line ends may be CR LF, a lone LF or a lone CR, and a last line without an end is still kept.
// JoinLinesCrLf puts CR LF after every line, the last one included.
TEST(GameStateRecord, SplitLinesTakesEveryLineEnd) {
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitLines("a\nb\rc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST_F(SavedGame, SaveThenLoadRestoresTheGame) {
  GameState live = PlayedGame();
  live.PrepareSave(SampleContent(), now);
  // The save path is set after PrepareSave and ends up in the file with the rest of the record.
  live.SetSavePath(file.string());
  WriteGameFile(file, live);
  EXPECT_EQ(std::filesystem::file_size(file), 80000u);

  const GameFileResult r = ReadGameFile(file);
  ASSERT_TRUE(r.has_value());
  // GameState equality compares the whole record, so every byte must survive the file write and
  // read.
  EXPECT_EQ(r.value(), live);  // byte for byte
  const GameState& g = r.value();
  EXPECT_EQ(g.GetBoard(), SampleBoard());
  EXPECT_EQ(g.PlayerName(), "Ľubica");
  EXPECT_EQ(g.ElapsedTime(), EncodeTime(0, 4, 30));
  EXPECT_EQ(g.GameTypeId(), 20240601);
  EXPECT_EQ(g.SavedAt(), now);
  EXPECT_EQ(g.ErrorCount(), 3u);
  EXPECT_DOUBLE_EQ(g.ProgressPercent(), 100.0 * 2 / 22);
  // Reads false because PrepareSave cleared the running flag before the write.
  EXPECT_FALSE(g.GameRunning());
  EXPECT_EQ(g.DefinitionPath(), "/opt/pexo/DEF/klasika.df5");
  EXPECT_EQ(g.SavePath(), file.string());
  EXPECT_EQ(SplitLines(g.NotesText()), SampleContent().notes);
  EXPECT_EQ(SplitLines(g.MessagesText()), SampleContent().messages);
  EXPECT_EQ(SplitLines(g.ErrorListText()), SampleContent().errorList);
  EXPECT_EQ(g.AidLines().front(), "Sucet 07:");

  // Saving over an existing file replaces it whole and leaves no other file.
  live.SetErrorCount(4);
  WriteGameFile(file, live);
  EXPECT_EQ(ReadGameFile(file).value().ErrorCount(), 4u);
  // The second write must replace the file in place and leave no temporary file behind in the
  // folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(SavedGame, CyrillicTextRoundTripsUnderAUkrainianLocale) {
  // Switches the ANSI code page to 1251 for this scope, so the player's name and the notes are
  // stored in that code page.
  test::ScopedAnsiCodePage ukrainian(1251);
  const std::filesystem::path cyrillicFile = dir.path() / "Рядки_Олена_77.sav";
  GameState live = PlayedGame();
  live.SetPlayerName("Олена Ґудзь");
  GameState::SaveContent content = SampleContent();
  content.notes = {"Перший рядок: 3 і 5", "другий"};
  live.PrepareSave(content, now);
  live.SetSavePath(cyrillicFile.string());
  WriteGameFile(cyrillicFile, live);

  const GameState g = ReadGameFile(cyrillicFile).value();
  EXPECT_EQ(g.PlayerName(), "Олена Ґудзь");
  EXPECT_EQ(SplitLines(g.NotesText()), content.notes);
  // The resumed game proposes the name it was saved under, not "????".
  EXPECT_EQ(ProposedSaveName(g.SavePath(), dir.path(), "Рядки", g.PlayerName(), 1u), cyrillicFile);

  // The player's name follows the locale; the game name is a game type's,
  // made in Windows-1250.
  const HistoryRecord won{7, "Riadky", "Олена Ґудзь", 46115.5, EncodeTime(0, 4, 2), 1};
  // The game name is stored in Windows-1250 as a game type name, while the player's name follows
  // the active code page.
  const HistoryRecordBytes bytes = EncodeHistoryRecord(won);
  // The player's name has 11 characters, space included, and takes one byte each under code page
  // 1251, so its length byte is 11.
  EXPECT_EQ(bytes[41], 11);    // one byte a letter
  EXPECT_EQ(bytes[42], 0xCE);  // О in Windows-1251
  // Decoding under the same code page gives back the whole record, Cyrillic name included.
  EXPECT_EQ(DecodeHistoryRecord(bytes), won);
}

TEST_F(SavedGame, LoadedGameWithoutSavePathTakesTheFileName) {
  GameState g = PlayedGame();
  g.PrepareSave(SampleContent(), now);
  WriteGameFile(file, g);
  // No save path was set before writing, so ReadGameFile fills in the path the file was read from.
  EXPECT_EQ(ReadGameFile(file).value().SavePath(), file.string());
}

TEST_F(SavedGame, OneChangedByteAtAnyNoticePlaceIsRefused) {
  GameState g = PlayedGame();
  g.PrepareSave(SampleContent(), now);
  // Every byte of every place, in memory.
  for (std::size_t at : kNoticeOffsets)
    for (std::size_t i = 0; i < 52; ++i) {
      // Each byte of each notice place has its low bit flipped in turn. FromBytes still builds a
      // state, but HasNotice must then be false.
      GameState::Record bytes = g.Data();
      bytes[at + i] ^= 0x01;
      EXPECT_FALSE(GameState::FromBytes(bytes)->HasNotice()) << at + i;
    }
  // And through the file, one byte at each place.
  for (std::size_t k = 0; k < kNoticeOffsets.size(); ++k) {
    GameState::Record bytes = g.Data();
    // A different byte in each place is replaced with '#'. ReadGameFile must then reject the file
    // as Damaged.
    bytes[kNoticeOffsets[k] + k * 9] = '#';
    test::WriteFile(file, bytes);
    const GameFileResult r = ReadGameFile(file);
    EXPECT_EQ(r.Failure(), ReadFailure::Damaged) << kNoticeOffsets[k];
  }
  // A byte beside a place does not matter.
  GameState::Record bytes = g.Data();
  // The bytes just before the first place and just after the sixth are outside the checked
  // notices, so the file still reads.
  bytes[kNoticeOffsets[0] - 1] = 0;
  bytes[kNoticeOffsets[5] + 52] = 0;
  test::WriteFile(file, bytes);
  EXPECT_TRUE(ReadGameFile(file).has_value());
}

TEST_F(SavedGame, ShortMissingAndLongFiles) {
  GameState g = PlayedGame();
  g.PrepareSave(SampleContent(), now);
  const GameState::Record& good = g.Data();
  // Every size below 80000, even zero, must give TooShort and must not throw.
  for (std::size_t size : {0u, 1u, 52u, 40000u, 79999u}) {
    test::WriteFile(file, std::span<const std::uint8_t>(good.data(), size));
    GameFileResult r;
    ASSERT_NO_THROW(r = ReadGameFile(file)) << size;
    EXPECT_EQ(r.Failure(), ReadFailure::TooShort) << size;
  }
  EXPECT_EQ(ReadGameFile(dir.path() / "missing.sav").Failure(), ReadFailure::Missing);
  // A folder given as the file cannot be read as a file, which is reported as Unreadable rather
  // than Missing.
  EXPECT_EQ(ReadGameFile(dir.path()).Failure(), ReadFailure::Unreadable);

  // A longer file gives its first 80000 bytes.
  Bytes longer(good.begin(), good.end());
  // The 500 extra bytes after the record are ignored.
  longer.insert(longer.end(), 500, 0xEE);
  test::WriteFile(file, longer);
  const GameFileResult r = ReadGameFile(file);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r.value().GetBoard(), SampleBoard());
}

TEST(SaveName, ProposedFromTypePlayerAndTicks) {
  const std::filesystem::path folder = "/opt/pexo/SAV";
  // The proposal joins the type name, the player name and the tick count with underscores, and
  // turns spaces into underscores too.
  EXPECT_EQ(ProposedSaveName("", folder, "Klasika 5x5", "Jan Novák", 123456u), folder / "Klasika_5x5_Jan_Novák_123456");
  EXPECT_EQ(ProposedSaveName("", folder, "a:b/c*d\\e?f", ">g<h|i&j\"k", 4294967295u),
            folder / "a_b_c_d_e_f__g_h_i_j_k_4294967295");
  // A game saved before proposes its own file name again, but always in the
  // folder given: the stored path may come from another install or be
  // crafted to point anywhere.
  struct Case {
    // The stored save path of a game that was saved before, which may be empty.
    const char* savePath;
    std::filesystem::path proposed;
  };
  // Only the last path component of the stored path is kept, with both slash and backslash as
  // separators. "../../.." and a path ending in a slash have no usable file name, so the proposal
  // falls back to type_player_ticks.
  for (const Case& c : {Case{"/home/hrac/moja.sav", folder / "moja.sav"},
                        Case{"C:\\Hry\\PEXO\\SAV\\stara.sav", folder / "stara.sav"},
                        Case{"/etc/cron.d/x", folder / "x"},
                        Case{"../../..", folder / "Klasika_Jan_1"},
                        Case{"/home/hrac/", folder / "Klasika_Jan_1"}})
    EXPECT_EQ(ProposedSaveName(c.savePath, folder, "Klasika", "Jan", 1u), c.proposed) << c.savePath;
}

TEST(SaveName, FitsOnlyWhatTheFileSystemTakes) {
  test::TempDir dir;
  // The marks file beside a saved game adds ".marks" to its name, and is
  // written through a temporary name with ".tmp~" after that.
  EXPECT_TRUE(SaveNameFits(dir.path() / (std::string(244, 'a'))));
  // A 244-character name plus ".marks" (6) and ".tmp~" (5) makes 255 characters and is accepted.
  // Going to 245 pushes the temporary marks name to 256 and is refused.
  EXPECT_FALSE(SaveNameFits(dir.path() / (std::string(245, 'a'))));
  EXPECT_FALSE(SaveNameFits(dir.path() / (std::string(300, 'a') + ".sav")));
  // The special names ".." and an empty name are refused whatever their length.
  EXPECT_FALSE(SaveNameFits(dir.path() / ".."));
  EXPECT_FALSE(SaveNameFits(dir.path() / ""));
  std::filesystem::path deep = dir.path();
  for (int i = 0; i < 20; ++i) deep /= std::string(240, 'd');
  // Each component of 240 characters fits on its own, but the whole path of twenty of them is
  // refused.
  EXPECT_FALSE(SaveNameFits(deep / "hra.sav"));
}

TEST(SaveName, SavedGameNamesEndInSavInAnyCase) {
  // The ".sav" ending is matched in any letter case, even when it is the whole name. A name ending
  // in ".sav.marks" does not count.
  for (const char* name : {"hra.sav", "HRA.SAV", "/d/x.Sav", ".sav"}) EXPECT_TRUE(IsSavedGameName(name)) << name;
  for (const char* name : {"", "sav", "hra.sav.marks", "hra.savx", "hra_sav", "-rebmd5"})
    EXPECT_FALSE(IsSavedGameName(name)) << name;
}

}  // namespace
}  // namespace pexo
