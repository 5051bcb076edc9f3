/*
 * Edits a GameTypeDesign in place as the editor draws: cells move in and out of a cage map that is
 * created on first write, each label place holds at most one label set here, with labels kept
 * sorted by side then item, and levels are rebuilt in order with zero-cell levels dropped. It also
 * picks where a finished type goes: the first id from kFirstPlayerGameTypeId upward that IdClashOf
 * finds free against every taken id, and a file name built from the type's name that avoids
 * existing files and shipped names. Both overwrite checks compare folders through SamePath.
 */
#include "engine/gametypes/gametype_editing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <system_error>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/board/board.h"
#include "engine/gametypes/definition_scan.h"

namespace pexo {

namespace {

// The order FreshCageLetter hands letters out in: a design with no letters in use gets 'A' first.
constexpr std::string_view kCageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Writers go through here so they never find the map absent; readers such as CageOfCell test
// design.cages instead, so reading never creates a map.
CageMap& MapOf(GameTypeDesign& design) {
  if (!design.cages) {
    CageMap empty;
    empty.fill(kNoCage);
    design.cages = empty;
  }
  return *design.cages;
}

// The first label at the place, or labels.end(); SetLabelCage erases only this one.
std::vector<DesignLabel>::iterator LabelAt(GameTypeDesign& design, int side, int item) {
  return std::find_if(design.labels.begin(), design.labels.end(),
                      [&](const DesignLabel& l) { return l.side == side && l.item == item; });
}

// The base letter of an accented letter of the Central and West European
// alphabets, or 0.
char BaseLetter(char32_t cp) {
  // Built once, on first use: the two strings are paired by position, the accented one decoded to
  // code points so each letter counts once; pairing stops at the shorter.
  static const std::map<char32_t, char> kBases = [] {
    std::map<char32_t, char> bases;
    const std::u32string accented = Utf8ToUtf32(
        "áäàâãåąăčćçďđéěëèêęíîìïĺľłňńñóôöőòõøŕřšśşșťţțúůüűùûýÿžźż"
        "ÁÄÀÂÃÅĄĂČĆÇĎĐÉĚËÈÊĘÍÎÌÏĹĽŁŇŃÑÓÔÖŐÒÕØŔŘŠŚŞȘŤŢȚÚŮÜŰÙÛÝŸŽŹŻ");
    const std::string_view plain =
        "aaaaaaaacccddeeeeeeiiiilllnnnooooooorrsssstttuuuuuuyyzzz"
        "aaaaaaaacccddeeeeeeiiiilllnnnooooooorrsssstttuuuuuuyyzzz";
    for (std::size_t i = 0; i < accented.size() && i < plain.size(); ++i) bases[accented[i]] = plain[i];
    // 'ß' is not in the paired strings, so it is added on its own.
    bases[U'ß'] = 's';
    return bases;
  }();
  const auto found = kBases.find(cp);
  return found == kBases.end() ? 0 : found->second;
}

// The file name's stem for a game type's name: ASCII letters and digits in
// lower case, accents dropped, anything else between words as one "_".
std::string FileStem(std::string_view name) {
  // Example: "My  Type 2!" gives m, y, one '_' for the two blanks, t, y, p, e, '_', 2, and a '_'
  // for '!' that is then popped, so "my_type_2"; leading separators are skipped because the stem
  // is still empty.
  std::string stem;
  for (char32_t cp : Utf8ToUtf32(name)) {
    char c = 0;
    // Only code points below 0x80 reach isalnum, keeping its argument in range; any other code
    // point goes to BaseLetter, whose 0 counts as a separator.
    if (cp < 0x80 && std::isalnum(static_cast<int>(cp)))
      c = AsciiLower(static_cast<char>(cp));
    else
      c = BaseLetter(cp);
    if (c) {
      stem += c;
    } else if (!stem.empty() && stem.back() != '_') {
      stem += '_';
    }
    // Cut at 40 characters; trailing '_' are removed after the cut.
    if (stem.size() >= 40) break;
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  // A name with no usable letter, empty or all punctuation, falls back to a fixed stem.
  return stem.empty() ? std::string("typ_hry") : stem;
}

}  // namespace

GameTypeDesign EmptyDesign() {
  GameTypeDesign design;
  design.levels = {{1, 9}, {2, 7}, {3, 5}};
  // Called for its side effect: a new design starts with an all-kNoCage map rather than none.
  MapOf(design);
  return design;
}

// A letter counts as used if any map cell or any label holds it, so a label naming a cage that is
// no longer drawn still reserves its letter.
char FreshCageLetter(const GameTypeDesign& design) {
  std::set<char> used;
  if (design.cages) used.insert(design.cages->begin(), design.cages->end());
  for (const DesignLabel& label : design.labels) used.insert(label.cage);
  for (char letter : kCageLetters)
    if (!used.count(letter)) return letter;
  return 0;
}

void PutCellInCage(GameTypeDesign& design, int cell, char letter) {
  // Bad cells or letters are ignored silently; overwriting the entry is what moves a cell out of
  // its old cage.
  if (!IsCellCode(cell) || !IsCageLetter(letter)) return;
  MapOf(design)[CellIndex(cell)] = letter;
}

void TakeCellOutOfCage(GameTypeDesign& design, int cell) {
  if (!IsCellCode(cell)) return;
  // Creates the map when absent, even though the cell ends in no cage.
  MapOf(design)[CellIndex(cell)] = kNoCage;
}

char CageOfCell(const GameTypeDesign& design, int cell) {
  if (!design.cages || !IsCellCode(cell)) return kNoCage;
  return (*design.cages)[CellIndex(cell)];
}

char LabelCageAt(const GameTypeDesign& design, int side, int item) {
  // A hidden label reads as 0, so the editor treats its place as empty.
  for (const DesignLabel& label : design.labels)
    if (label.side == side && label.item == item && !label.hidden) return label.cage;
  return 0;
}

void SetLabelCage(GameTypeDesign& design, int side, int item, char cage) {
  // The old label at the place is removed whatever it held, then the new one goes before the first
  // label that sorts after it: (1,0) lands after (0,4) and before (1,2).
  if (const auto at = LabelAt(design, side, item); at != design.labels.end()) design.labels.erase(at);
  if (!cage) return;
  DesignLabel label;
  label.side = side;
  label.item = item;
  label.cage = cage;
  // The labels stay in the order of their places, as a record lists them.
  const auto before = std::find_if(design.labels.begin(), design.labels.end(), [&](const DesignLabel& l) {
    return std::make_pair(l.side, l.item) > std::make_pair(side, item);
  });
  design.labels.insert(before, label);
}

std::vector<char> CageLetters(const GameTypeDesign& design) {
  std::vector<char> letters;
  if (!design.cages) return letters;
  // Scans in cell order and keeps each letter once, so the order follows each cage's first cell.
  for (char letter : *design.cages)
    if (letter != kNoCage && std::find(letters.begin(), letters.end(), letter) == letters.end())
      letters.push_back(letter);
  return letters;
}

std::array<int, kDifficultyLevels> LevelCells(const GameTypeDesign& design) {
  std::array<int, kDifficultyLevels> cells{};
  for (const DesignLevel& level : design.levels)
    if (level.level >= 1 && level.level <= kDifficultyLevels) cells[level.level - 1] = level.cells;
  return cells;
}

void SetLevelCells(GameTypeDesign& design, int level, int cells) {
  // Read before the range check so a bad level leaves the design unchanged; rebuilding the list
  // also drops duplicates, out-of-range levels and cell counts of 0 or less, and sorts the rest.
  std::array<int, kDifficultyLevels> all = LevelCells(design);
  if (level < 1 || level > kDifficultyLevels) return;
  all[level - 1] = cells;
  design.levels.clear();
  for (int l = 1; l <= kDifficultyLevels; ++l)
    if (all[l - 1] > 0) design.levels.push_back({l, all[l - 1]});
}

std::int64_t NewGameTypeId(const std::vector<std::int64_t>& taken) {
  // No upper bound: returns the first id that IdClashOf reports as IdClash::None against every
  // taken id; an empty list gives kFirstPlayerGameTypeId.
  for (std::int64_t id = kFirstPlayerGameTypeId;; ++id) {
    const bool clashes = std::any_of(taken.begin(), taken.end(),
                                     [&](std::int64_t other) { return IdClashOf(id, other) != IdClash::None; });
    if (!clashes) return id;
  }
}

const std::vector<std::string_view>& ShippedGameTypeFiles() {
  static const std::vector<std::string_view> files = {
      "kriz.df5",  "majster.df5",     "male_klietky.df5", "pevny_vzor.df5", "riadky.df5",        "riadky_a_stlpce.df5",
      "stlpce.df5", "trojice.df5",    "uhlopriecky.df5",  "velke_klietky.df5", "veterny_mlyn.df5", "zaciatocnik.df5"};
  return files;
}

namespace {

// Whether `name` is a shipped type's file name, letter case aside.
bool IsShippedName(std::string_view name) {
  return std::any_of(ShippedGameTypeFiles().begin(), ShippedGameTypeFiles().end(),
                     [&](std::string_view shipped) { return SameTextIgnoringCase(shipped, name); });
}

}  // namespace

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  // equivalent returns false and sets error when a path is missing, so the lexical comparison
  // covers paths not on disk.
  return std::filesystem::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

bool IsShippedGameTypeFile(const Folders& copy, const std::filesystem::path& file) {
  // Needs both: the file sits directly in the copy's Def folder and its name matches a shipped
  // one, letter case aside.
  return SamePath(file.parent_path(), copy.Def()) && IsShippedName(file.filename().string());
}

bool MayOverwriteGameTypeFile(const Folders& copy, const std::filesystem::path& file) {
  // Only files directly in PlayerDef; a shipped name there is refused only when PlayerDef is the
  // same folder as Def, since IsShippedGameTypeFile also checks the folder.
  return SamePath(file.parent_path(), copy.PlayerDef()) && !IsShippedGameTypeFile(copy, file);
}

std::filesystem::path NewGameTypeFile(const std::filesystem::path& folder, std::string_view name) {
  const std::string stem = FileStem(name);
  for (int n = 1;; ++n) {
    // The first try has no suffix: "my_type.df5", then "my_type_2.df5", "my_type_3.df5" and so on.
    const std::string file = stem + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".df5";
    std::error_code error;
    // A name is skipped when it is shipped, exists, or exists cannot answer, so only a path
    // checked as free is returned.
    if (!IsShippedName(file) && !std::filesystem::exists(folder / file, error) && !error) return folder / file;
  }
}

}  // namespace pexo
