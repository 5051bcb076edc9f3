/*
 * Turns a game type's text source into a definition record, and a record back into source.
 * Compiler splits the text into lines and walks statements, reading "key: value" lines and the
 * fixed-height cages, walls and pattern drawings into a GameTypeDesign while remembering the first
 * line of each statement. Check then adds errors that need the whole source and maps the design
 * checker's problems back to source lines; a definition is built only when no error remains.
 * Dumping writes a record as source, using a cage map only when compiling that text gives back the
 * same record fields, else a wall drawing. File helpers read sources up to a size limit, prefix
 * messages with path and line, and compare ids across many sources.
 */
#include "engine/gametypes/gametype_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/board/board.h"
#include "engine/board/reveal.h"
#include "engine/base/file_io.h"
#include "engine/gametypes/gametype_design.h"

namespace pexo {

namespace {

// Indexed by side number, so left is 0 and bottom is 3; LabelLine looks names up here and DumpWith
// writes them.
constexpr std::array<std::string_view, kSideCount> kSideNames = {"left", "right", "top", "bottom"};
constexpr int kMapRows = 5;
constexpr int kWallArtLines = 2 * kWallLines - 1;  // 6 wall lines with 5 rows of cells between them

// "the label left of row 2", "the label below column 4".
std::string LabelPlace(int side, int item) {
  static constexpr std::array<std::string_view, kSideCount> kWhere = {"left of row", "right of row", "above column",
                                                                       "below column"};
  // `item` is 0-based, so item 1 prints as column or row 2.
  return "the label " + std::string(kWhere[side]) + " " + std::to_string(item + 1);
}

// Holds all parse state for one text; Run drives the statements, then Check.
class Compiler {
 public:
  // The empty piece after a last line end is a line too: a drawing one row
  // short at the end is then told by its row, not by the lines it lacks.
  explicit Compiler(std::string_view text)
      : lines_(SplitLines(WithoutByteOrderMark(text), LineEnds::Lf, LastLine::KeepEmpty)) {}

  CompiledGameType Run() {
    // Statement returns the next index, so a drawing's rows are consumed as one block instead of
    // being read as statements.
    for (std::size_t i = 0; i < lines_.size();) i = Statement(i);
    Check();
    CompiledGameType result;
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    result.errors = std::move(errors_);
    // The id is reported even when other errors stop the definition, which the cross-file id check
    // in CheckGameTypeFiles needs.
    if (idValid_) {
      result.id = design_.id;
      result.idLine = firstLine_["id"];
    }
    if (result.errors.empty()) result.definition = DefinitionOfDesign(design_);
    return result;
  }

 private:
  void Error(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  // Remembers that a statement was given; false (with an error) when it was
  // given before.
  bool Once(const std::string& key, int line) {
    // emplace keeps the first line on a repeat, so the message and later lookups point at it.
    auto [it, inserted] = firstLine_.emplace(key, line);
    if (!inserted) Error(line, "'" + key + "' is given twice (first on line " + std::to_string(it->second) + ")");
    return inserted;
  }

  // Parses the statement at line index `i`; returns the index of the next one.
  std::size_t Statement(std::size_t i) {
    const int line = static_cast<int>(i) + 1;
    const std::string text = Trim(lines_[i]);
    // After trimming, blank lines and lines starting with '#' are comments.
    if (text.empty() || text.front() == '#') return i + 1;
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
      Error(line, "expected 'key: value', found '" + text + "'");
      return i + 1;
    }
    // The key is lower-cased and its words joined by single blanks, so "Max   Digit" matches "max
    // digit"; the value keeps its case.
    const std::vector<std::string> key = Words(AsciiLower(text.substr(0, colon)));
    const std::string value = Trim(std::string_view(text).substr(colon + 1));
    const std::string joined = Join(key, " ");

    if (joined == "cages" || joined == "walls" || joined == "pattern") {
      if (!value.empty())
        Error(line, "'" + joined + ":' stands alone on its line; the drawing follows on the next lines");
      const bool first = Once(joined, line);
      // A repeated drawing is still skipped by its fixed height, so its rows are not misread as
      // statements; only the first one is parsed.
      if (joined == "cages") return first ? CageBlock(i) : i + 1 + kMapRows;
      if (joined == "walls") return first ? WallBlock(i) : i + 1 + kWallArtLines;
      return first ? PatternBlock(i) : i + 1 + kMapRows;
    }
    // Label keys carry side and number, so they are matched by their first word and may repeat;
    // two labels at one place are left to the design checker.
    if (!key.empty() && key.front() == "label") {
      LabelLine(line, key, value);
    } else if (joined == "name") {
      if (Once(joined, line)) NameLine(value);
    } else if (joined == "id") {
      if (Once(joined, line)) IdLine(line, value);
    } else if (joined == "difficulties") {
      // Kept as text and read in Check, after every statement is in.
      if (Once(joined, line)) difficulties_ = value;
    } else if (joined == "reveal") {
      if (Once(joined, line)) {
        if (value == "random" || value == "pattern")
          patternReveal_ = value == "pattern";
        else
          Error(line, "reveal is 'random' or 'pattern', not '" + value + "'");
      }
    } else if (joined == "diagonals") {
      if (Once(joined, line)) DiagonalsLine(line, value);
    } else if (joined == "max digit") {
      // Only "5" is accepted; nothing else of this line is stored.
      if (Once(joined, line) && value != "5")
        Error(line, "max digit must be 5: the board holds the digits 1 to 5");
    } else {
      Error(line, "unknown statement '" + joined + "'");
    }
    return i + 1;
  }

  void NameLine(const std::string& value) { design_.name = value; }

  void IdLine(int line, const std::string& value) {
    long long id = 0;
    // On failure idValid_ stays false, so Run reports no id and Check skips the design's id
    // problems.
    if (!ParseInt(value, id)) return Error(line, "the id must be a whole number, not '" + value + "'");
    design_.id = id;
    idValid_ = true;
  }

  void DiagonalsLine(int line, const std::string& value) {
    // "both" sets both flags; an unknown value sets neither and is an error.
    if (value == "none") return;
    if (value == "main" || value == "both") design_.diagonal1 = true;
    if (value == "anti" || value == "both") design_.diagonal2 = true;
    if (value != "main" && value != "anti" && value != "both")
      Error(line, "diagonals are 'none', 'main', 'anti' or 'both', not '" + value + "'");
  }

  // The lines of a drawing after its header, or an error when the source ends first.
  bool BlockLines(std::size_t header, int count, const char* what) {
    // Example: a header at index 10 with 5 rows needs indices 11 to 15, so at least 16 lines.
    if (header + 1 + count <= lines_.size()) return true;
    Error(static_cast<int>(header) + 1,
          std::string("the ") + what + " needs " + std::to_string(count) + " lines after it");
    return false;
  }

  std::size_t CageBlock(std::size_t header) {
    haveMap_ = true;
    map_.fill(kNoCage);
    // On a short source the rest is consumed; haveMap_ is already set, so Check still treats the
    // map as given.
    if (!BlockLines(header, kMapRows, "cage map")) return lines_.size();
    mapLine_ = static_cast<int>(header) + 1;
    for (int r = 1; r <= kMapRows; ++r) {
      const int line = mapLine_ + r;
      // Blanks are removed, so "A A . B B" equals "AA.BB"; a wrong-length row leaves its cells
      // kNoCage from the fill.
      const std::string row = RemoveBlanks(lines_[header + r]);
      if (row.size() != 5) {
        Error(line, "a row of the cage map has 5 cells (letters, or '.' for no cage), found " +
                        std::to_string(row.size()));
        continue;
      }
      for (int c = 1; c <= 5; ++c) {
        const char symbol = row[c - 1];
        // A bad symbol leaves only that cell kNoCage; the rest of the row is still read.
        if (symbol != kNoCage && !IsCageLetter(symbol)) {
          Error(line, std::string("'") + symbol + "' is not a cage letter (A-Z, a-z) or '.'");
          continue;
        }
        map_[CellIndex(r, c)] = symbol;
      }
    }
    return header + 1 + kMapRows;
  }

  std::size_t WallBlock(std::size_t header) {
    haveWalls_ = true;
    if (!BlockLines(header, kWallArtLines, "wall drawing")) return lines_.size();
    const std::string& first = lines_[header + 1];
    // The first line's indent becomes column zero for every line of the drawing.
    const auto indent = first.find_first_not_of(" \t");
    if (indent == std::string::npos || first[indent] != '+') {
      Error(static_cast<int>(header) + 2, "the wall drawing starts with a line of '+' corners, like +---+---+");
      return header + 1 + kWallArtLines;
    }
    for (int k = 0; k < kWallArtLines; ++k) {
      const int line = static_cast<int>(header) + 2 + k;
      std::string art = lines_[header + 1 + k];
      // A line shorter than the indent, or starting left of it, is accepted only when blank, and
      // then reads as no walls.
      if (art.size() < indent || art.find_first_not_of(" \t") < indent) {
        if (Trim(art).empty()) {
          art.clear();
        } else {
          Error(line, "the wall drawing's lines share the indentation of its first line");
          continue;
        }
      } else {
        art = art.substr(indent);
      }
      // Positions past the line's end read as blank, so trailing blanks may be left off.
      auto at = [&](std::size_t pos) { return pos < art.size() ? art[pos] : ' '; };
      // Even k is horizontal wall line k/2; the span over column c sits after its '+', at
      // 4*(c-1)+1 to +3, so column 2 uses positions 5 to 7.
      if (k % 2 == 0) {
        const int i = k / 2;
        for (int c = 1; c <= 5; ++c) {
          const std::string span = {at(4 * (c - 1) + 1), at(4 * (c - 1) + 2), at(4 * (c - 1) + 3)};
          if (span == "---")
            walls_.h[i][c - 1] = true;
          else if (span != "   ")
            Error(line, "over column " + std::to_string(c) + " a wall is '---' and no wall is blank, found '" + span +
                            "'");
        }
      } else {
        // Odd k is cell row k/2+1; its vertical marks sit at positions 0, 4, 8 and so on, one per
        // vertical wall line.
        const int r = k / 2 + 1;
        for (int x = 1; x <= kWallLines; ++x) {
          const char mark = at(4 * (x - 1));
          if (mark == '|')
            walls_.v[r - 1][x - 1] = true;
          else if (mark != ' ')
            Error(line, std::string("a wall between cells is '|' and no wall is blank, found '") + mark + "'");
        }
      }
    }
    return header + 1 + kWallArtLines;
  }

  std::size_t PatternBlock(std::size_t header) {
    havePattern_ = true;
    if (!BlockLines(header, kMapRows, "pattern")) return lines_.size();
    patternLine_ = static_cast<int>(header) + 1;
    for (int r = 1; r <= kMapRows; ++r) {
      const int line = patternLine_ + r;
      const std::string row = RemoveBlanks(lines_[header + r]);
      if (row.size() != 5) {
        Error(line, "a row of the pattern has 5 cells ('x' revealed, '.' hidden), found " + std::to_string(row.size()));
        continue;
      }
      for (int c = 1; c <= 5; ++c) {
        const char symbol = row[c - 1];
        // 'x' in either case reveals; '.' leaves the cell as the design already held it.
        if (symbol == 'x' || symbol == 'X')
          design_.pattern[CellIndex(r, c)] = true;
        else if (symbol != '.')
          Error(line, std::string("'") + symbol + "' in the pattern: 'x' reveals a cell, '.' hides it");
      }
    }
    return header + 1 + kMapRows;
  }

  void LabelLine(int line, const std::vector<std::string>& key, const std::string& value) {
    DesignLabel label;
    // The key words are "label", a side, a number and optionally "hidden", as in "label top 3
    // hidden".
    const bool shape = (key.size() == 3 || (key.size() == 4 && key[3] == "hidden"));
    const auto side = shape ? std::find(kSideNames.begin(), kSideNames.end(), key[1]) : kSideNames.end();
    // IntOr's fallback 0 fails the 1..5 check below, so a non-number gets the same message.
    const long long item = shape ? IntOr(key[2], 0) : 0;
    if (side == kSideNames.end() || item < 1 || item > 5) {
      return Error(line, "a label is written 'label <left|right|top|bottom> <1-5>: <cage letter or cells>'");
    }
    label.side = static_cast<int>(side - kSideNames.begin());
    label.item = static_cast<int>(item) - 1;
    label.hidden = key.size() == 4;
    // One letter names a cage; anything else is a '+' list of two-digit cell codes such as
    // "12+13+23". An empty value stores a label with neither.
    if (value.size() == 1 && IsCageLetter(value[0])) {
      label.cage = value[0];
    } else if (!value.empty()) {
      for (const std::string& written : Split(value, "+")) {
        const std::string part = Trim(written);
        const bool twoDigits = part.size() == 2 && std::isdigit(static_cast<unsigned char>(part[0])) &&
                               std::isdigit(static_cast<unsigned char>(part[1]));
        const int code = twoDigits ? (part[0] - '0') * 10 + (part[1] - '0') : 0;
        if (!twoDigits) {
          Error(line, "'" + part + "' is not a cell code (row and column, like 23)");
          // A bad part marks the label unreadable; its good parts are still kept.
          label.readable = false;
        } else if (!IsCellCode(code)) {
          Error(line, "cell code " + part + " is not on the board (rows and columns are 1 to 5)");
          label.readable = false;
        } else if (std::find(label.cells.begin(), label.cells.end(), code) != label.cells.end()) {
          Error(line, "cell " + part + " is listed twice");
          label.readable = false;
        } else {
          label.cells.push_back(code);
        }
      }
    }
    // Stored even after errors so labelLines_[i] stays the line of design_.labels[i], which LineOf
    // and Describe index by the problem's subject.
    design_.labels.push_back(std::move(label));
    labelLines_.push_back(line);
  }

  void ReadDifficulties() {
    const int line = firstLine_.count("difficulties") ? firstLine_["difficulties"] : 0;
    const std::string text = RemoveBlanks(difficulties_);
    if (text.empty()) return;
    for (const std::string& item : Split(text, ";")) {
      const bool digits = item.size() == 2 && std::all_of(item.begin(), item.end(), [](char c) {
                            return c >= '0' && c <= '9';
                          });
      if (!digits) {
        Error(line, "difficulty item '" + item + "' is not two digits (level 1-5, then the cells it reveals)");
        continue;
      }
      // Level digit then cell digit: "19;27;35" gives levels 1, 2 and 3 with 9, 7 and 5 cells;
      // ranges and repeats are left to the design checker.
      design_.levels.push_back({item[0] - '0', item[1] - '0'});
    }
  }

  // Runs after every statement, so the order of statements in the source does not matter.
  void Check() {
    if (!firstLine_.count("name")) Error(0, "the game type has no 'name:'");
    if (!firstLine_.count("id")) Error(0, "the game type has no 'id:'");
    ReadDifficulties();
    design_.patternReveal = patternReveal_;
    if (patternReveal_ && !havePattern_)
      Error(firstLine_["reveal"], "'reveal: pattern' needs a 'pattern:' drawing of the revealed cells");
    if (!patternReveal_ && havePattern_)
      Error(firstLine_["pattern"], "the pattern is only used with 'reveal: pattern'");
    if (haveMap_ && haveWalls_)
      Error(firstLine_["walls"], "draw the walls either as 'cages:' or as 'walls:', not both");
    // Without a map design_.cages stays empty, which the checker reports for labels that name
    // cages.
    if (haveMap_) design_.cages = map_;
    design_.walls = walls_;

    for (const DesignProblem& problem : CheckGameTypeDesign(design_)) {
      // Relies on the declared order of DesignProblemKind: the name kinds run up to NameTooLong,
      // the id kinds from IdNotPositive to IdLowBitsTaken.
      const bool aboutName = problem.kind <= DesignProblemKind::NameTooLong;
      const bool aboutId = problem.kind >= DesignProblemKind::IdNotPositive && problem.kind <= DesignProblemKind::IdLowBitsTaken;
      // A name or id that is missing or unreadable is told once, above.
      if ((aboutName && !firstLine_.count("name")) || (aboutId && !idValid_)) continue;
      Error(LineOf(problem), Describe(problem));
    }
  }

  // The line a problem of the design was written on.
  int LineOf(const DesignProblem& p) {
    using K = DesignProblemKind;
    switch (p.kind) {
      case K::NameEmpty: case K::NameControlCharacter: case K::NameOutsideCodePage: case K::NameTooLong:
        return firstLine_["name"];
      case K::IdNotPositive: case K::IdTaken: case K::IdLowBitsTaken: return firstLine_["id"];
      case K::LevelOutOfRange: case K::LevelTwice: case K::RandomRevealCells: case K::PatternRevealCells:
        return firstLine_.count("difficulties") ? firstLine_["difficulties"] : 0;
      case K::CageFallsApart: return mapLine_ + RowOf(p.cells.front());
      case K::CageWithoutLabel: return mapLine_ + RowOf(p.cells.front());
      // Every other kind is about a label, and subject is its index into design_.labels.
      default: return labelLines_[static_cast<std::size_t>(p.subject)];
    }
  }

  // The maker's wording of a problem, in English.
  std::string Describe(const DesignProblem& p) {
    using K = DesignProblemKind;
    const std::string cage = std::string("cage '") + p.cage + "'";
    const auto item = [&] {
      // A negative subject names no single item, so no prefix; level 3 with 5 cells prints
      // "difficulty item 35: ".
      if (p.subject < 0) return std::string();
      const DesignLevel& level = design_.levels[static_cast<std::size_t>(p.subject)];
      return "difficulty item " + std::to_string(level.level) + std::to_string(level.cells) + ": ";
    };
    const auto who = [&] {
      const DesignLabel& label = design_.labels[static_cast<std::size_t>(p.subject)];
      return LabelPlace(label.side, label.item);
    };
    switch (p.kind) {
      case K::NameEmpty: return "the name is empty";
      case K::NameControlCharacter: return "the name holds a control character";
      case K::NameOutsideCodePage: return "the name holds characters outside the Central European (Windows-1250) set";
      case K::NameTooLong:
        return "the name has " + std::to_string(p.value) + " characters; at most " +
               std::to_string(definition_layout::NameCapacity) + " fit";
      case K::IdNotPositive: return "the id must be 1 or more";
      case K::IdTaken: return "the id " + std::to_string(p.value64) + " is already used";
      case K::IdLowBitsTaken: return "the id has the same low 32 bits as id " + std::to_string(p.value64);
      case K::LevelOutOfRange: return item() + "the level " + std::to_string(p.value) + " is not 1 to 5";
      case K::LevelTwice: return item() + "level " + std::to_string(p.value) + " is given twice";
      case K::RandomRevealCells: return item() + "a random reveal shows 4 to 9 cells";
      case K::PatternRevealCells:
        return item() + "0 cells would hide the level (with a pattern any of 1-9 offers it)";
      case K::CageFallsApart:
        return cage + " falls apart: cell " + std::to_string(p.cells.front()) + " does not touch its other cells";
      case K::LabelPlaceTwice:
        // p.value is the earlier label's index, turned into its line.
        return who() + " is already given on line " + std::to_string(labelLines_[static_cast<std::size_t>(p.value)]);
      case K::LabelWithoutCageMap: return cage + " needs a 'cages:' map";
      case K::LabelNoSuchCage: return std::string("there is no cage '") + p.cage + "' in the cage map";
      case K::LabelTooFewCells: return who() + " needs at least two cells: a sum of one cell is not shown";
      case K::LabelNotOutlined: return "the cells of " + who() + " are not outlined by walls: " + Outline(p.outline);
      case K::LabelNotTouching:
        return who() + " must sum a cage that touches it (one holding cell " + std::to_string(p.value) + ")";
      case K::LabelSameCells:
        return "these cells are already summed by the label on line " +
               std::to_string(labelLines_[static_cast<std::size_t>(p.value)]);
      case K::CageWithoutLabel: return cage + " has no label; mark cells without a sum '.'";
    }
    return {};
  }

  static std::string Outline(const OutlineFault& f) {
    using F = OutlineFault::Kind;
    switch (f.kind) {
      case F::OpenEdge: return "no wall on the board's edge beside cell " + std::to_string(f.cell);
      case F::WallInside:
        return "a wall between its cells " + std::to_string(f.cell) + " and " + std::to_string(f.other);
      case F::NoWallBetween:
        return "no wall between its cell " + std::to_string(f.cell) + " and cell " + std::to_string(f.other);
      case F::NotConnected: return "its cells are not connected";
      case F::None: break;
    }
    return {};
  }

  std::vector<std::string> lines_;
  std::vector<SourceError> errors_;
  std::map<std::string, int> firstLine_;
  GameTypeDesign design_;
  std::vector<int> labelLines_;  // the line of each of design_.labels
  bool idValid_ = false;
  std::string difficulties_;
  bool patternReveal_ = false;
  bool haveMap_ = false, haveWalls_ = false, havePattern_ = false;
  int mapLine_ = 0, patternLine_ = 0;
  CageMap map_{};
  Walls walls_;
};

// --- Dumping -------------------------------------------------------------

std::string WallArt(const GameDefinition& d) {
  std::string out = "walls:\n";
  for (int k = 0; k < kWallArtLines; ++k) {
    std::string line = "  ";
    if (k % 2 == 0) {
      const int i = k / 2;
      line += '+';
      for (int c = 1; c <= 5; ++c) line += std::string(d.hWall[i][c - 1] ? "---" : "   ") + "+";
    } else {
      const int r = k / 2 + 1;
      for (int x = 1; x <= kWallLines; ++x) {
        line += d.vWall[r - 1][x - 1] ? '|' : ' ';
        if (x < kWallLines) line += "   ";
      }
    }
    out += TrimControlsRight(line) + "\n";
  }
  return out;
}

// The record's fields alone, without the bytes it was read with.
DefinitionBytes UsedFields(GameDefinition definition) {
  // Clearing raw makes two records compare by their fields alone.
  definition.raw = {};
  return definition.ToRecord();
}

// "key: value" for a text of the record. A text that a source line cannot
// hold as it is (line breaks and other control characters, blanks at its
// ends) is written as near as the line allows, under a comment that says so.
std::string TextLine(const std::string& key, const std::string& value) {
  std::string shown = value;
  bool controls = false;
  for (char& c : shown) {
    // Each byte below 0x20 becomes '?' and is flagged by a comment line.
    if (static_cast<unsigned char>(c) < 0x20) {
      c = '?';
      controls = true;
    }
  }
  std::string out;
  if (controls) out += "# " + key + " holds control characters, written here as '?'\n";
  // The compiler trims values, so such blanks are lost when the text is compiled again.
  if (Trim(shown) != shown) out += "# " + key + " has blanks at its ends, which are not kept\n";
  return out + key + ": " + shown + "\n";
}

std::string DumpWith(const GameDefinition& d, const std::optional<CageMap>& map) {
  std::string out;
  out += "# PEXO - OXEP game type\n";
  out += TextLine("name", d.name);
  out += "id: " + std::to_string(d.gameTypeId) + "\n";
  out += TextLine("difficulties", d.difficulties);
  out += std::string("reveal: ") + (d.randomReveal ? "random" : "pattern") + "\n";
  const char* diagonals = d.diagonal1Visible ? (d.diagonal2Visible ? "both" : "main")
                                             : (d.diagonal2Visible ? "anti" : "none");
  out += std::string("diagonals: ") + diagonals + "\n";
  // Omitted at 5, the only value the compiler accepts.
  if (d.maxDigit != 5) out += "max digit: " + std::to_string(d.maxDigit) + "\n";
  const bool anyPattern = std::find(d.revealPattern.begin(), d.revealPattern.end(), true) != d.revealPattern.end();
  // Written for pattern reveal, and also for random reveal when any cell is marked.
  if (!d.randomReveal || anyPattern) {
    out += "\npattern:\n";
    for (int r = 1; r <= 5; ++r) {
      out += " ";
      for (int c = 1; c <= 5; ++c) out += std::string(" ") + (d.Revealed(r, c) ? 'x' : '.');
      out += "\n";
    }
  }
  // Maps each cage's cell formula to its letter, so a side hint equal to a cage's formula is
  // written as that letter.
  std::map<std::string, char> cageOfFormula;
  out += "\n";
  if (map) {
    out += "cages:\n";
    std::map<char, std::vector<int>> cells;
    for (int r = 1; r <= 5; ++r) {
      out += " ";
      for (int c = 1; c <= 5; ++c) {
        const char s = (*map)[CellIndex(r, c)];
        out += std::string(" ") + s;
        // Cells are collected in row order, the order FormulaOf receives them.
        if (s != kNoCage) cells[s].push_back(CellCode(r, c));
      }
      out += "\n";
    }
    for (const auto& [letter, list] : cells) cageOfFormula[FormulaOf(list)] = letter;
  } else {
    out += WallArt(d);
  }
  bool first = true;
  for (int g = 0; g < kSideCount; ++g) {
    for (int k = 0; k < kSideItems; ++k) {
      const std::string& formula = d.sideHint[g][k];
      // A place is skipped only when hidden and empty; a hidden place with a formula gets the "
      // hidden" key word.
      if (!d.sideVisible[g][k] && formula.empty()) continue;
      if (first) out += "\n";
      first = false;
      const std::string key = "label " + std::string(kSideNames[g]) + " " + std::to_string(k + 1) +
                              (d.sideVisible[g][k] ? "" : " hidden");
      const auto cage = cageOfFormula.find(formula);
      out += TextLine(key, cage != cageOfFormula.end() ? std::string(1, cage->second) : formula);
    }
  }
  return out;
}

}  // namespace

CompiledGameType CompileGameTypeSource(std::string_view text) { return Compiler(text).Run(); }

std::string DumpGameTypeSource(const GameDefinition& definition) {
  // The map form reads best; it is used when it gives back this very record.
  if (const std::optional<CageMap> map = MapOfWalls(definition)) {
    std::string text = DumpWith(definition, map);
    const CompiledGameType again = CompileGameTypeSource(text);
    if (again.definition && UsedFields(*again.definition) == UsedFields(definition))
      return text;
  }
  return DumpWith(definition, std::nullopt);
}

std::vector<std::string> CheckUniqueIds(const std::vector<SourceId>& sources) {
  std::vector<std::string> messages;
  // Each source is compared with every earlier one and gets at most one message, for the first
  // earlier source that matches; an equal id is tested before equal low bits in each pair.
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const SourceId& a = sources[j];
      const SourceId& b = sources[i];
      const std::string where = b.source + ":" + std::to_string(b.line) + ": ";
      const std::string first = a.source + ":" + std::to_string(a.line);
      if (a.id == b.id) {
        messages.push_back(where + "id " + std::to_string(b.id) + " is already used by " + first);
        break;
      }
      // Example: ids 1 and 4294967297 differ but share their low 32 bits.
      if (static_cast<std::uint32_t>(a.id) == static_cast<std::uint32_t>(b.id)) {
        messages.push_back(where + "id " + std::to_string(b.id) + " has the same low 32 bits as id " +
                           std::to_string(a.id) + " of " + first);
        break;
      }
    }
  }
  return messages;
}

namespace {

// A source is a page of text; anything far larger is not one.
constexpr std::uintmax_t kMaxSourceSize = 1u << 20;

std::vector<std::string> Messages(const std::filesystem::path& source, const std::vector<SourceError>& errors) {
  std::vector<std::string> out;
  for (const SourceError& e : errors)
    out.push_back(source.string() + (e.line > 0 ? ":" + std::to_string(e.line) : std::string()) + ": " + e.message);
  return out;
}

std::optional<std::string> ReadSource(const std::filesystem::path& source) {
  // The size limit goes to ReadWholeFile; any failed read gives nullopt.
  const std::optional<Bytes> bytes = ReadWholeFile(source, kMaxSourceSize);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::vector<std::string> CompileGameTypeFile(const std::filesystem::path& source,
                                             const std::filesystem::path& output) {
  const std::optional<std::string> text = ReadSource(source);
  if (!text) return {source.string() + ": cannot be read"};
  const CompiledGameType compiled = CompileGameTypeSource(*text);
  // Run builds a definition only when no error was found, so the output is written only for a
  // clean compile; an empty result means success.
  if (!compiled.definition) return Messages(source, compiled.errors);
  WriteDefinitionFile(output, compiled.definition->ToRecord());
  return {};
}

std::vector<std::string> CheckGameTypeFiles(const std::vector<std::filesystem::path>& sources) {
  std::vector<std::string> messages;
  std::vector<SourceId> ids;
  // Unlike CompileGameTypeFile, keeps going past unreadable or faulty sources, and gathers the id
  // of every source whose id was read, even with other errors.
  for (const std::filesystem::path& source : sources) {
    const std::optional<std::string> text = ReadSource(source);
    if (!text) {
      messages.push_back(source.string() + ": cannot be read");
      continue;
    }
    const CompiledGameType compiled = CompileGameTypeSource(*text);
    for (std::string& m : Messages(source, compiled.errors)) messages.push_back(std::move(m));
    if (compiled.idLine > 0) ids.push_back({source.string(), compiled.idLine, compiled.id});
  }
  // The cross-file id messages come after all per-file messages.
  for (std::string& m : CheckUniqueIds(ids)) messages.push_back(std::move(m));
  return messages;
}

std::optional<std::string> DumpGameTypeFile(const std::filesystem::path& input) {
  const std::optional<GameDefinition> definition = ReadGameDefinition(input);
  // nullopt when the record cannot be read.
  if (!definition) return std::nullopt;
  return DumpGameTypeSource(*definition);
}

}  // namespace pexo
