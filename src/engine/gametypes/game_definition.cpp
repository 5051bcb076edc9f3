/*
 * Maps the fixed-layout definition record to GameDefinition's fields and back, and derives from a
 * definition what the board shows and what dealing needs. FromRecord keeps the whole record in
 * `raw` and decodes each field at its definition_layout offset. ToRecord starts from `raw` and
 * writes back only the fields whose meaning changed, so bytes the struct does not model survive a
 * round trip. Side labels and wall shapes are built once into static tables, and DressBoard and
 * ToPuzzleRules follow their order. Strings always use one fixed code page.
 */
#include "engine/gametypes/game_definition.h"

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/base/record_io.h"
#include "engine/base/streams.h"

namespace pexo {

namespace {

namespace L = definition_layout;

// Any nonzero byte reads as true.
bool ReadBool(const DefinitionBytes& record, std::size_t offset) { return record[offset] != 0; }

// Writes a boolean only when its meaning changed, so a true byte of 0xFF read
// from a file stays 0xFF.
void WriteBool(DefinitionBytes& record, std::size_t offset, bool value) {
  if ((record[offset] != 0) != value) record[offset] = value ? 1 : 0;
}

// Game types are made in Windows-1250 by the game-type compiler, whatever
// the locale of the machine that reads them.
constexpr CodePage kDefinitionPage = kCentralEuropeanPage;

// Writes a short string only when its text changed: text read from a file
// may not survive the trip through UTF-8 byte for byte (bytes without a
// character), and the bytes after its end are kept either way.
void WriteText(DefinitionBytes& record, std::size_t offset, std::size_t capacity, const std::string& text) {
  if (ReadShortString(record, offset, capacity, kDefinitionPage) != text)
    WriteShortString(record, offset, capacity, text, kDefinitionPage);
}

}  // namespace

GameDefinition GameDefinition::FromRecord(const DefinitionBytes& record) {
  GameDefinition d;
  // The full record is kept so that ToRecord can reproduce every byte this struct does not model.
  d.raw = record;
  d.name = ReadShortString(record, L::Name, L::NameCapacity, kDefinitionPage);
  for (int g = 0; g < kSideCount; ++g) {
    for (int k = 0; k < kSideItems; ++k) {
      d.sideVisible[g][k] = ReadBool(record, L::SideVisibleAt(g, k));
      d.sideHint[g][k] = ReadShortString(record, L::SideHintAt(g, k), L::SideHintCapacity, kDefinitionPage);
    }
  }
  // The layout is 1-based and the array is row-major: cell (r, c) goes to 5*(r-1)+(c-1), so (2, 3)
  // is index 7.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) d.revealPattern[5 * (r - 1) + (c - 1)] = ReadBool(record, L::RevealPatternAt(r, c));
  d.randomReveal = ReadBool(record, L::RandomReveal);
  // Horizontal walls are indexed by a 0-based line i and columns 1..5. Vertical walls are indexed
  // by rows 1..5 and a 1-based line x, stored at [r-1][x-1].
  for (int i = 0; i < kWallLines; ++i)
    for (int c = 1; c <= 5; ++c) d.hWall[i][c - 1] = ReadBool(record, L::HWallAt(i, c));
  for (int r = 1; r <= 5; ++r)
    for (int x = 1; x <= kWallLines; ++x) d.vWall[r - 1][x - 1] = ReadBool(record, L::VWallAt(r, x));
  d.diagonal1Visible = ReadBool(record, L::Diagonal1Visible);
  d.diagonal2Visible = ReadBool(record, L::Diagonal2Visible);
  // Both integers are little-endian: a 32-bit maxDigit and a 64-bit id, whose low 32 bits later
  // serve as the menu tag.
  d.maxDigit = ReadLE<std::int32_t>(record, L::MaxDigit);
  d.gameTypeId = ReadLE<std::int64_t>(record, L::GameTypeId);
  d.difficulties = ReadShortString(record, L::Difficulties, L::DifficultiesCapacity, kDefinitionPage);
  return d;
}

DefinitionBytes GameDefinition::ToRecord() const {
  // Starting from the bytes read means a definition left unchanged since FromRecord yields the
  // identical record.
  DefinitionBytes record = raw;
  WriteText(record, L::Name, L::NameCapacity, name);
  for (int g = 0; g < kSideCount; ++g) {
    for (int k = 0; k < kSideItems; ++k) {
      WriteBool(record, L::SideVisibleAt(g, k), sideVisible[g][k]);
      WriteText(record, L::SideHintAt(g, k), L::SideHintCapacity, sideHint[g][k]);
    }
  }
  // These loops must index exactly as FromRecord does, or a round trip would move values between
  // cells.
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) WriteBool(record, L::RevealPatternAt(r, c), revealPattern[5 * (r - 1) + (c - 1)]);
  WriteBool(record, L::RandomReveal, randomReveal);
  for (int i = 0; i < kWallLines; ++i)
    for (int c = 1; c <= 5; ++c) WriteBool(record, L::HWallAt(i, c), hWall[i][c - 1]);
  for (int r = 1; r <= 5; ++r)
    for (int x = 1; x <= kWallLines; ++x) WriteBool(record, L::VWallAt(r, x), vWall[r - 1][x - 1]);
  WriteBool(record, L::Diagonal1Visible, diagonal1Visible);
  WriteBool(record, L::Diagonal2Visible, diagonal2Visible);
  WriteLE<std::int32_t>(record, L::MaxDigit, maxDigit);
  WriteLE<std::int64_t>(record, L::GameTypeId, gameTypeId);
  WriteText(record, L::Difficulties, L::DifficultiesCapacity, difficulties);
  return record;
}

// Stream and I/O exceptions raised while reading or decoding both become Damaged. A read that
// fails without throwing passes its own failure on.
ReadResult<GameDefinition> ReadGameDefinition(const std::filesystem::path& path) {
  try {
    const ReadResult<DefinitionBytes> record = ReadDefinitionRecord(path);
    if (!record) return record.Failure();
    return GameDefinition::FromRecord(*record);
  } catch (const StreamError&) {
    return ReadFailure::Damaged;
  } catch (const InOutError&) {
    return ReadFailure::Damaged;
  }
}

DifficultyTags ParseDifficulties(std::string_view text) {
  DifficultyTags tags{};
  std::size_t start = 0;
  // An empty text has no items; "19;" has a second, empty one (value 0).
  while (!text.empty() && start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    // Each item is level*10 + tag, so "23" sets tags[1] to 3. A level outside
    // 1..kDifficultyLevels, as in "7" (level 0) or an unparsable item, is ignored. A later item
    // for the same level overwrites an earlier one.
    const long long v = IntOr(text.substr(start, end - start), 0);
    const long long level = v / 10;
    if (level >= 1 && level <= kDifficultyLevels) tags[level - 1] = static_cast<int>(v % 10);
    start = end + 1;
  }
  return tags;
}

const std::array<SideLabelPlace, kSideLabelCount>& SideLabelPlaces() {
  // Built on first call. Entry g*kSideItems+k holds the control name of item k on side g; the name
  // table lists each side's five names in item order.
  static const std::array<SideLabelPlace, kSideLabelCount> places = [] {
    constexpr std::array<std::array<std::string_view, 5>, kSideCount> names = {{
        {"Label25", "Label26", "Label27", "Label28", "Label29"},
        {"Label30", "Label31", "Label32", "Label33", "Label34"},
        {"Label19", "Label11", "Label20", "Label16", "Label21"},
        {"Label17", "Label18", "Label22", "Label23", "Label24"},
    }};
    std::array<SideLabelPlace, kSideLabelCount> out{};
    for (int g = 0; g < kSideCount; ++g)
      for (int k = 0; k < kSideItems; ++k) out[g * kSideItems + k] = {names[g][k], static_cast<Side>(g), k};
    return out;
  }();
  return places;
}

// No range check is made: `side` must be a valid side and `item` must be in 0..kSideItems-1.
const SideLabelPlace& SideLabelPlaceOf(Side side, int item) {
  return SideLabelPlaces()[static_cast<int>(side) * kSideItems + item];
}

const std::vector<WallShape>& WallShapes() {
  static const std::vector<WallShape> shapes = [] {
    std::vector<WallShape> out;
    out.reserve(kWallShapeCount);
    int number = 28;
    // Tags: 1, line i+1, column for horizontal segments (111..165); 2, row,
    // line x for vertical ones (211..256).
    for (int i = 0; i < kWallLines; ++i)
      for (int c = 1; c <= 5; ++c) out.push_back({"Shape" + std::to_string(number++), 100 + 10 * (i + 1) + c, true, i, c});
    for (int r = 1; r <= 5; ++r)
      for (int x = 1; x <= kWallLines; ++x)
        out.push_back({"Shape" + std::to_string(number++), 200 + 10 * r + x, false, x, r});
    return out;
  }();
  return shapes;
}

BoardDressing DressBoard(const GameDefinition& definition) {
  BoardDressing dressing;
  dressing.name = definition.name;
  for (const SideLabelPlace& place : SideLabelPlaces()) {
    const int g = static_cast<int>(place.side);
    dressing.sideLabels.push_back(
        {place.name, definition.sideVisible[g][place.item], definition.sideHint[g][place.item]});
  }
  // Diagonals carry no hint text.
  dressing.diagonal1 = {kDiagonal1Label, definition.diagonal1Visible, {}};
  dressing.diagonal2 = {kDiagonal2Label, definition.diagonal2Visible, {}};
  for (const WallShape& shape : WallShapes()) {
    // Horizontal shapes index hWall by their 0-based line; vertical ones subtract one from both,
    // matching the 1-based line stored for them.
    const bool visible = shape.horizontal ? definition.hWall[shape.line][shape.cell - 1]
                                          : definition.vWall[shape.cell - 1][shape.line - 1];
    dressing.walls.push_back({shape.name, shape.tag, visible});
  }
  dressing.difficultyTags = ParseDifficulties(definition.difficulties);
  return dressing;
}

PuzzleRules ToPuzzleRules(const GameDefinition& definition) {
  PuzzleRules rules;
  rules.maxDigit = definition.maxDigit;
  rules.randomReveal = definition.randomReveal;
  rules.revealPattern = definition.revealPattern;
  // Side labels are listed in SideLabelPlaces order, under the same control names the board
  // dressing uses.
  for (const SideLabelPlace& place : SideLabelPlaces()) {
    const int g = static_cast<int>(place.side);
    rules.sideLabels.push_back(
        {std::string(place.name), definition.sideVisible[g][place.item], definition.sideHint[g][place.item]});
  }
  rules.diagonal1Visible = definition.diagonal1Visible;
  rules.diagonal2Visible = definition.diagonal2Visible;
  return rules;
}

}  // namespace pexo
