#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/formats/definition_container.h"
#include "engine/base/record_io.h"
#include "engine/base/streams.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/game_definition.h"
#include "test_support.h"

namespace pexo {
namespace {

// Offsets written out from the record's description, independent of the
// constants of the code under test.
constexpr std::size_t kName = 0, kSideVisible = 328, kSideHint = 456, kPattern = 33224, kRandom = 34248,
                      kHWall = 34248, kVWall = 35272, kDiag1 = 36297, kDiag2 = 36298, kMaxDigit = 36300,
                      kId = 36304, kDifficulties = 36313;

DefinitionBytes Noise() {
  DefinitionBytes rec{};
  std::uint32_t s = 12345;
  for (auto& b : rec) {
    s = s * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(s >> 24);
  }
  return rec;
}

// A record built byte by byte: a few labels, walls, a pattern.
DefinitionBytes SampleRecord() {
  DefinitionBytes rec{};
  WriteShortString(rec, kName, 32, "Malé klietky");
  rec[kSideVisible + 32 * 0 + 0] = 1;                         // left of row 1
  WriteShortString(rec, kSideHint + 0 * 8192 + 0 * 256, 255, "11+12");
  rec[kSideVisible + 32 * 2 + 1] = 0xFF;                      // above column 2, any nonzero is true
  WriteShortString(rec, kSideHint + 2 * 8192 + 1 * 256, 255, "12+22+23");
  rec[kSideVisible + 32 * 3 + 4] = 1;                         // below column 5
  WriteShortString(rec, kSideHint + 3 * 8192 + 4 * 256, 255, "55+54");
  rec[kPattern + 32 * (2 - 1) + (3 - 1)] = 1;                 // row 2, column 3
  rec[kPattern + 32 * (5 - 1) + (5 - 1)] = 1;                 // row 5, column 5
  rec[kRandom] = 1;
  rec[kHWall + 32 * 0 + 1] = 1;  // above row 1, column 1
  rec[kHWall + 32 * 5 + 5] = 1;  // below row 5, column 5
  rec[kHWall + 32 * 2 + 3] = 1;  // above row 3, column 3
  rec[kVWall + 32 * 0 + 1] = 1;  // row 1, left of column 1
  rec[kVWall + 32 * 4 + 6] = 1;  // row 5, right of column 5
  rec[kVWall + 32 * 2 + 4] = 1;  // row 3, left of column 4
  rec[kDiag1] = 0;  // only the anti-diagonal is shown
  rec[kDiag2] = 1;
  WriteLE<std::int32_t>(rec, kMaxDigit, 5);
  WriteLE<std::int64_t>(rec, kId, 0x1234567890LL);
  WriteShortString(rec, kDifficulties, 70, "19;27;35;44");
  return rec;
}

TEST(GameDefinition, ReadsEveryFieldAtItsOffset) {
  const GameDefinition d = GameDefinition::FromRecord(SampleRecord());
  EXPECT_EQ(d.name, "Malé klietky");
  EXPECT_TRUE(d.sideVisible[0][0]);
  EXPECT_EQ(d.sideHint[0][0], "11+12");
  EXPECT_TRUE(d.sideVisible[2][1]);
  EXPECT_EQ(d.sideHint[2][1], "12+22+23");
  EXPECT_TRUE(d.sideVisible[3][4]);
  EXPECT_EQ(d.sideHint[3][4], "55+54");
  int visible = 0;
  for (const auto& group : d.sideVisible) visible += static_cast<int>(std::count(group.begin(), group.end(), true));
  EXPECT_EQ(visible, 3);
  EXPECT_TRUE(d.Revealed(2, 3));
  EXPECT_TRUE(d.Revealed(5, 5));
  EXPECT_EQ(std::count(d.revealPattern.begin(), d.revealPattern.end(), true), 2);
  EXPECT_TRUE(d.randomReveal);
  EXPECT_TRUE(d.hWall[0][0]);
  EXPECT_TRUE(d.hWall[5][4]);
  EXPECT_TRUE(d.hWall[2][2]);
  EXPECT_TRUE(d.vWall[0][0]);
  EXPECT_TRUE(d.vWall[4][5]);
  EXPECT_TRUE(d.vWall[2][3]);
  int walls = 0;
  for (const auto& line : d.hWall) walls += static_cast<int>(std::count(line.begin(), line.end(), true));
  for (const auto& row : d.vWall) walls += static_cast<int>(std::count(row.begin(), row.end(), true));
  EXPECT_EQ(walls, 6);
  EXPECT_FALSE(d.diagonal1Visible);
  EXPECT_TRUE(d.diagonal2Visible);
  EXPECT_EQ(d.maxDigit, 5);
  EXPECT_EQ(d.gameTypeId, 0x1234567890LL);
  EXPECT_EQ(d.difficulties, "19;27;35;44");
}

TEST(GameDefinition, WritingBackKeepsEveryByteItDidNotChange) {
  // Arbitrary bytes everywhere, booleans of any nonzero value, texts with
  // bytes that have no character: read and written back unchanged.
  const DefinitionBytes noise = Noise();
  EXPECT_EQ(GameDefinition::FromRecord(noise).ToRecord(), noise);

  // Changing fields touches exactly their bytes.
  GameDefinition d = GameDefinition::FromRecord(noise);
  d.hWall[1][2] = !d.hWall[1][2];
  d.vWall[3][0] = !d.vWall[3][0];
  d.gameTypeId = 7;
  d.name = "Kríž";
  const DefinitionBytes out = d.ToRecord();
  std::set<std::size_t> changed;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != noise[i]) changed.insert(i);
  std::set<std::size_t> allowed = {kHWall + 32 * 1 + 3, kVWall + 32 * 3 + 1};
  for (std::size_t i = 0; i < 8; ++i) allowed.insert(kId + i);
  for (std::size_t i = 0; i <= 4; ++i) allowed.insert(kName + i);
  EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), changed.begin(), changed.end()));
  EXPECT_TRUE(changed.count(kHWall + 32 * 1 + 3));
  EXPECT_TRUE(changed.count(kVWall + 32 * 3 + 1));
  EXPECT_EQ(out[kName], 4);
  EXPECT_EQ(GameDefinition::FromRecord(out).name, "Kríž");
}

TEST(GameDefinition, RandomRevealSharesItsByteWithTheUnusedWallItem) {
  DefinitionBytes rec{};
  rec[kRandom] = 1;
  const GameDefinition d = GameDefinition::FromRecord(rec);
  EXPECT_TRUE(d.randomReveal);
  for (const auto& line : d.hWall)
    for (bool wall : line) EXPECT_FALSE(wall);
  // Clearing the walls in the typed view leaves the reveal byte alone.
  GameDefinition cleared = d;
  cleared.hWall = {};
  EXPECT_EQ(cleared.ToRecord()[kRandom], 1);
}

TEST(GameDefinition, BytesOutsideTheBoardNeverChangeTheBoard) {
  const DefinitionBytes base = SampleRecord();
  DefinitionBytes noisy = base;
  const DefinitionBytes noise = Noise();
  auto fill = [&](std::size_t at) { noisy[at] = noise[at] | 1; };
  for (std::size_t i = 33; i < 328; ++i) fill(i);  // unused after the name
  for (int g = 0; g < 4; ++g) {
    for (int k = 5; k < 32; ++k) {
      fill(kSideVisible + 32 * g + k);
      WriteShortString(noisy, kSideHint + 8192 * g + 256 * k, 255, "11+22+33");
    }
  }
  for (int r = 1; r <= 32; ++r)
    for (int c = 1; c <= 32; ++c)
      if (r > 5 || c > 5) fill(kPattern + 32 * (r - 1) + (c - 1));
  for (int i = 0; i < 32; ++i)
    for (int c = 0; c < 32; ++c)
      if ((i > 5 || c < 1 || c > 5) && !(i == 0 && c == 0)) fill(kHWall + 32 * i + c);
  for (int r = 1; r <= 32; ++r)
    for (int x = 0; x < 32; ++x)
      if (r > 5 || x < 1 || x > 6) fill(kVWall + 32 * (r - 1) + x);
  fill(36296);
  fill(36299);
  fill(36312);

  const GameDefinition a = GameDefinition::FromRecord(base);
  const GameDefinition b = GameDefinition::FromRecord(noisy);
  const BoardDressing da = DressBoard(a), db = DressBoard(b);
  for (std::size_t i = 0; i < da.walls.size(); ++i) EXPECT_EQ(da.walls[i].visible, db.walls[i].visible) << i;
  for (std::size_t i = 0; i < da.sideLabels.size(); ++i) {
    EXPECT_EQ(da.sideLabels[i].visible, db.sideLabels[i].visible);
    EXPECT_EQ(da.sideLabels[i].formula, db.sideLabels[i].formula);
  }
  EXPECT_EQ(ToPuzzleRules(a).revealPattern, ToPuzzleRules(b).revealPattern);
  EXPECT_EQ(ToPuzzleRules(a).randomReveal, ToPuzzleRules(b).randomReveal);
}

TEST(Difficulties, ParseIntoTheFiveLevelTags) {
  struct Case {
    const char* text;
    DifficultyTags tags;
  };
  const Case cases[] = {
      {"", {0, 0, 0, 0, 0}},
      {"19;27;35;44", {9, 7, 5, 4, 0}},
      {"35;32", {0, 0, 2, 0, 0}},  // the later item wins
      {"65", {0, 0, 0, 0, 0}},     // level 6 does not exist
      {"5", {0, 0, 0, 0, 0}},      // level 0 does not exist
      {"24;44", {0, 4, 0, 4, 0}},
      {"abc;25", {0, 5, 0, 0, 0}},  // not a number counts as 0
      {"19;;x;", {9, 0, 0, 0, 0}},
      {"-15;54", {0, 0, 0, 0, 4}},
      {"20", {0, 0, 0, 0, 0}},  // a level that reveals nothing is not offered
      {"99999999999999999999;17", {7, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDifficulties(c.text), c.tags) << c.text;
}

TEST(BoardDressing, NamesTheControlsEachItemDrives) {
  const GameDefinition d = GameDefinition::FromRecord(SampleRecord());
  const BoardDressing dressing = DressBoard(d);
  EXPECT_EQ(dressing.name, "Malé klietky");
  ASSERT_EQ(dressing.sideLabels.size(), 20u);
  const std::vector<std::string_view> names = {
      "Label25", "Label26", "Label27", "Label28", "Label29", "Label30", "Label31", "Label32", "Label33", "Label34",
      "Label19", "Label11", "Label20", "Label16", "Label21", "Label17", "Label18", "Label22", "Label23", "Label24"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(dressing.sideLabels[i].name, names[i]);
  EXPECT_TRUE(dressing.sideLabels[0].visible);
  EXPECT_EQ(dressing.sideLabels[0].formula, "11+12");
  EXPECT_TRUE(dressing.sideLabels[11].visible);  // Label11: above column 2
  EXPECT_EQ(dressing.sideLabels[11].formula, "12+22+23");
  EXPECT_TRUE(dressing.sideLabels[19].visible);  // Label24: below column 5
  EXPECT_EQ(dressing.diagonal1.name, "Label8");
  EXPECT_FALSE(dressing.diagonal1.visible);
  EXPECT_EQ(dressing.diagonal2.name, "Label9");
  EXPECT_TRUE(dressing.diagonal2.visible);

  ASSERT_EQ(dressing.walls.size(), 60u);
  std::set<std::string_view> shown;
  for (const WallDressing& w : dressing.walls)
    if (w.visible) shown.insert(w.name);
  // HWall i = 0, c = 1 is Shape28; i = 5, c = 5 is Shape57; i = 2, c = 3 is
  // Shape28 + 10 + 2. VWall r = 1, x = 1 is Shape58; r = 5, x = 6 is Shape87;
  // r = 3, x = 4 is Shape58 + 12 + 3.
  EXPECT_EQ(shown, (std::set<std::string_view>{"Shape28", "Shape57", "Shape40", "Shape58", "Shape87", "Shape73"}));
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(dressing.walls[i].name, "Shape" + std::to_string(28 + i));
    EXPECT_GT(dressing.walls[i].tag, 100);
  }
  EXPECT_EQ(dressing.walls.front().tag, 111);
  EXPECT_EQ(dressing.walls[29].tag, 165);
  EXPECT_EQ(dressing.walls[30].tag, 211);
  EXPECT_EQ(dressing.difficultyTags, (DifficultyTags{9, 7, 5, 4, 0}));
}

TEST(BoardDressing, WallSegmentsAreToldApartByTheirTags) {
  std::set<int> tags;
  for (const WallShape& w : WallShapes()) tags.insert(w.tag);
  EXPECT_EQ(tags.size(), 60u);  // every segment is told apart by its Tag
}

TEST(BoardDressing, SideLabelPlacesAreFoundBySideAndItem) {
  for (const SideLabelPlace& p : SideLabelPlaces()) EXPECT_EQ(&SideLabelPlaceOf(p.side, p.item), &p);
}

TEST(PuzzleRulesOfGameType, CarryLabelsInGroupOrderWithNames) {
  const PuzzleRules rules = ToPuzzleRules(GameDefinition::FromRecord(SampleRecord()));
  ASSERT_EQ(rules.sideLabels.size(), 20u);
  EXPECT_EQ(rules.sideLabels[0].name, "Label25");
  EXPECT_TRUE(rules.sideLabels[0].visible);
  EXPECT_EQ(rules.sideLabels[0].formula, "11+12");
  EXPECT_EQ(rules.sideLabels[11].name, "Label11");
  EXPECT_EQ(rules.sideLabels[11].formula, "12+22+23");
  EXPECT_FALSE(rules.sideLabels[1].visible);
  EXPECT_TRUE(rules.randomReveal);
  EXPECT_TRUE(rules.revealPattern[5 * 1 + 2]);
  EXPECT_TRUE(rules.revealPattern[24]);
  EXPECT_FALSE(rules.diagonal1Visible);
  EXPECT_TRUE(rules.diagonal2Visible);
  EXPECT_EQ(rules.maxDigit, 5);
}

// --- The DEF folder --------------------------------------------------------

DefinitionBytes Named(const std::string& name, std::int64_t id) {
  DefinitionBytes rec = SampleRecord();
  WriteShortString(rec, kName, 32, name);
  WriteLE<std::int64_t>(rec, kId, id);
  return rec;
}

// A saved game names its type by a path from the machine it was saved on;
// only the file name counts, in any letter case, and the file must be there,
// in whichever of the menu's folders it is listed from.
TEST(DefinitionScan, FindsASavedGamesTypeByItsFileName) {
  test::TempDir dir;
  const auto& p = dir.path();
  const auto own = p / "own";
  std::filesystem::create_directory(own);
  WriteDefinitionFile(p / "riadky.df5", Named("Riadky", 1));
  WriteDefinitionFile(p / "Riadky.DF5", Named("Riadky 2", 2));
  WriteDefinitionFile(own / "moj.df5", Named("Môj", 3));
  const std::vector<std::filesystem::path> listed = {p / "riadky.df5", p / "Riadky.DF5", p / "zmazany.df5",
                                                     p / "stlpce.df5", own / "moj.df5"};
  struct Case {
    const char* path;
    std::optional<std::size_t> found;
  };
  for (const Case& c : {Case{"C:\\Hra\\DEF\\RIADKY.df5", 1}, Case{"/inde/DEF/riadky.df5", 1},
                        Case{"riadky.df5", 1}, Case{"/p/DEF/zmazany.df5", std::nullopt},
                        Case{"/p/DEF/", std::nullopt}, Case{"", std::nullopt}, Case{"/p/DEF/iny.df5", std::nullopt},
                        Case{"/usr/lib/pexo-oxep/DEF/MOJ.df5", 4}})
    EXPECT_EQ(FindSavedGameType(c.path, listed), c.found) << c.path;
  EXPECT_EQ(FindSavedGameType("/x/riadky.df5", {p / "riadky.df5"}), 0u);
}

// The installed game types come first, then the player's own, each folder in
// its own name order; a missing folder adds nothing.
TEST(DefinitionScan, ListsFolderAfterFolder) {
  test::TempDir dir;
  const auto shipped = dir.path() / "DEF", own = dir.path() / "own";
  std::filesystem::create_directories(shipped);
  std::filesystem::create_directories(own);
  WriteDefinitionFile(shipped / "b.df5", Named("B", 2));
  WriteDefinitionFile(shipped / "a.df5", Named("A", 1));
  WriteDefinitionFile(own / "0_moj.df5", Named("Môj", 7));
  for (const auto& items : {ScanDefinitionFolders({shipped, dir.path() / "none", own}),
                            CheckDefinitionsAtStart({shipped, dir.path() / "none", own})}) {
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].path, shipped / "a.df5");
    EXPECT_EQ(items[1].path, shipped / "b.df5");
    EXPECT_EQ(items[2].path, own / "0_moj.df5");
    EXPECT_EQ(items[2].name, "Môj");
  }
}

TEST(DefinitionScan, ListsReadableFilesInNameOrderAndSkipsTheRest) {
  test::TempDir dir;
  const auto& p = dir.path();
  WriteDefinitionFile(p / "b_druhy.df5", Named("Druhý", 2));
  WriteDefinitionFile(p / "A_prvy.DF5", Named("Prvý", 1));
  WriteDefinitionFile(p / "c_treti.df5", Named("Tretí", 0x7FFFFFFF00000003LL));
  test::WriteFile(p / "b_poskodeny.df5", std::string("not a definition file"));
  // Passes the container check but is no bzip2 stream, or inflates short.
  test::WriteFile(p / "d_zly.df5", test::Container({'B', 'Z', 'h', '9', 1, 2, 3}));
  Bytes short_payload(100, 7);
  CompressStream(short_payload);
  test::WriteFile(p / "e_kratky.df5", test::Container(short_payload));
  std::filesystem::create_directory(p / "f_priecinok.df5");
  WriteDefinitionFile(p / "g_iny.dat", Named("Iný", 9));

  const std::vector<GameTypeItem> items = ScanDefinitionFolders({p});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].path, p / "A_prvy.DF5");
  EXPECT_EQ(items[0].name, "Prvý");
  EXPECT_EQ(items[0].tag, 1);
  EXPECT_EQ(items[1].path, p / "b_druhy.df5");
  EXPECT_EQ(items[2].path, p / "c_treti.df5");
  EXPECT_EQ(items[2].tag, 3);  // the low 32 bits
  EXPECT_EQ(items[2].definition.gameTypeId, 0x7FFFFFFF00000003LL);
  EXPECT_EQ(items[2].definition.name, "Tretí");

  // The start's check reads the same files once: the damaged payloads stop
  // it, each with an error that names its file before the decoder's own
  // text; without them it gives the menu the very items of the scan.
  for (const char* damaged : {"d_zly.df5", "e_kratky.df5"}) {
    std::string decoderError;
    try {
      ReadDefinitionRecord(p / damaged);
    } catch (const std::exception& error) {
      decoderError = error.what();
    }
    ASSERT_FALSE(decoderError.empty()) << damaged;
    try {
      CheckDefinitionsAtStart({p});
      ADD_FAILURE() << "no error for " << damaged;
    } catch (const DefinitionFileError& error) {
      EXPECT_EQ(error.what(), damaged + std::string(": ") + decoderError);
    }
    std::filesystem::remove(p / damaged);
  }
  const std::vector<GameTypeItem> checked = CheckDefinitionsAtStart({p});
  ASSERT_EQ(checked.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(checked[i].path, items[i].path);
    EXPECT_EQ(checked[i].name, items[i].name);
    EXPECT_EQ(checked[i].tag, items[i].tag);
    EXPECT_EQ(checked[i].definition.gameTypeId, items[i].definition.gameTypeId);
  }
}

TEST(DefinitionScan, MissingOrEmptyFolderGivesNoItems) {
  test::TempDir dir;
  EXPECT_TRUE(ScanDefinitionFolders({dir.path()}).empty());
  EXPECT_TRUE(ScanDefinitionFolders({dir.path() / "DEF"}).empty());
}

TEST(DefinitionScan, TagIsTheLow32BitsOfTheId) {
  EXPECT_EQ(GameTypeTag(5), 5);
  EXPECT_EQ(GameTypeTag(0x1'0000'0007LL), 7);
  EXPECT_EQ(GameTypeTag(0xFFFFFFFFLL), -1);
  EXPECT_EQ(GameTypeTag(-2), -2);
}

TEST(ReadGameDefinitionFile, DamagedFilesAreNotReadable) {
  test::TempDir dir;
  const auto good = dir.path() / "good.df5";
  WriteDefinitionFile(good, SampleRecord());
  const std::optional<GameDefinition> d = ReadGameDefinition(good);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ToRecord(), SampleRecord());
  EXPECT_FALSE(ReadGameDefinition(dir.path() / "missing.df5"));
  const auto bad = dir.path() / "bad.df5";
  test::WriteFile(bad, test::Container({'B', 'Z', 'h', '9', 0, 0}));
  EXPECT_FALSE(ReadGameDefinition(bad));
}

}  // namespace
}  // namespace pexo
