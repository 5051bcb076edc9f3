/*
 * Tests the text compiler for game types. CompileGameTypeSource turns "key: value" statements and
 * drawn cage or wall maps into a GameDefinition, and DumpGameTypeSource writes a definition back
 * as text. The tests check the fields and walls it derives, that a compile, dump and compile cycle
 * gives identical bytes, and that each mistake is reported with its line. They also cover the
 * file-level functions, which write .df5 files and find ids that are duplicated across sources.
 * Most cases are one-line edits of kBase made through Source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/formats/definition_container.h"
#include "engine/gametypes/gametype_source.h"
#include "test_support.h"

namespace pexo {
namespace {

// Thirteen lines that compile without errors: cage A at cells 11 and 12 with a left label on row
// 1, and cage B at 54 and 55 with a right label on row 5. The trailing numbers are the line
// numbers that the error cases refer to.
const std::vector<std::string> kBase = {
    "name: Skúška",         // 1
    "id: 77",               // 2
    "difficulties: 19;27",  // 3
    "reveal: random",       // 4
    "diagonals: none",      // 5
    "cages:",               // 6
    "  A A . . .",          // 7
    "  . . . . .",          // 8
    "  . . . . .",          // 9
    "  . . . . .",          // 10
    "  . . . B B",          // 11
    "label left 1: A",      // 12
    "label right 5: B",     // 13
};

// The base source with line `line` (1-based) replaced, or with `text`
// appended when `line` is past the end.
std::string Source(std::size_t line = 0, const std::string& text = "") {
  std::vector<std::string> lines = kBase;
  if (line > lines.size())
    lines.push_back(text);
  else if (line > 0)
    lines[line - 1] = text;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Every compile error is reported as a test failure, and an empty byte vector is returned when
// nothing compiled, so comparisons against it also fail.
DefinitionBytes Compile(const std::string& text) {
  const CompiledGameType compiled = CompileGameTypeSource(text);
  for (const SourceError& e : compiled.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  if (!compiled.definition) return {};
  return compiled.definition->ToRecord();
}

TEST(GameTypeSource, CompilesTheFieldsAndDerivesWallsFromTheCageMap) {
  const CompiledGameType compiled = CompileGameTypeSource(Source());
  ASSERT_TRUE(compiled.definition);
  const GameDefinition& d = *compiled.definition;
  EXPECT_EQ(d.name, "Skúška");
  EXPECT_EQ(d.gameTypeId, 77);
  // idLine records which source line gave the id, which lets duplicate-id messages point at it.
  EXPECT_EQ(compiled.idLine, 2);
  EXPECT_EQ(d.difficulties, "19;27");
  EXPECT_TRUE(d.randomReveal);
  EXPECT_EQ(d.maxDigit, 5);
  EXPECT_TRUE(d.sideVisible[0][0]);
  // The label's hint is written as the cage's cell codes joined with '+'.
  EXPECT_EQ(d.sideHint[0][0], "11+12");
  EXPECT_TRUE(d.sideVisible[1][4]);
  EXPECT_EQ(d.sideHint[1][4], "54+55");
  // Cage A (11, 12): walls above and below both cells, left of 11 and right
  // of 12, none between them.
  EXPECT_TRUE(d.hWall[0][0] && d.hWall[0][1] && d.hWall[1][0] && d.hWall[1][1]);
  // vWall is indexed by row and then by the line between columns, so [0][0] lies left of 11,
  // [0][2] right of 12 and [0][1] between them.
  EXPECT_TRUE(d.vWall[0][0] && d.vWall[0][2]);
  EXPECT_FALSE(d.vWall[0][1]);
  // Cage B (54, 55) closes on the board's edge.
  EXPECT_TRUE(d.hWall[5][3] && d.hWall[5][4] && d.vWall[4][5] && d.vWall[4][3]);
  int walls = 0;
  for (const auto& line : d.hWall) walls += static_cast<int>(std::count(line.begin(), line.end(), true));
  for (const auto& row : d.vWall) walls += static_cast<int>(std::count(row.begin(), row.end(), true));
  // Six walls close each two-cell cage (two above, two below, one at each end), so the two cages
  // account for all 12 and no stray wall is drawn.
  EXPECT_EQ(walls, 12);
  // Nothing outside the fields is written.
  const DefinitionBytes record = d.ToRecord();
  // These two sample offsets of the record must stay zero because no field written from the source
  // covers them.
  EXPECT_EQ(record[40], 0);
  EXPECT_EQ(record[36312], 0);
}

// Three sources that must survive compile, dump, compile unchanged: cages with one label given as
// a cell list, a fixed reveal pattern with a hidden label, and walls drawn as line art that
// include segments no cage map could produce.
const char* const kRoundTripSources[] = {
    // Cages, a written cell list, both diagonals.
    R"(name: Kríž a uhlopriečky
id: 9001
difficulties: 19;28;37;46;55
reveal: random
diagonals: both
cages:
  A A B C C
  A . B . C
  D D . E E
  F . G . H
  F F G H H
label left 1: A
label top 3: 13+23
label right 1: C
label left 3: D
label right 3: E
label bottom 1: F
label bottom 3: G
label right 5: H
)",
    // A fixed pattern and a hidden label.
    R"(name: Vzor
id: 9002
difficulties: 25
reveal: pattern
diagonals: anti
pattern:
  x . . . .
  . . . x .
  . x . . .
  . . . . x
  . . x . .
cages:
  A A A B B
  C . . . B
  C . . . D
  C . . . D
  E E F F F
label top 1: A
label right 1: B
label left 3: C
label right 4: D
label bottom 1: E
label bottom 5: F
label top 5 hidden: 22+33
)",
    // Walls drawn as lines, with loose segments that no cage map gives.
    R"(name: Steny
id: 9003
difficulties:
walls:
  +---+---+
  |       |
  +   +---+   +---+---+
  |   |       |       |
  +---+       +---+---+
                      |


  +---+---+


label top 1: 11+12+21
label right 2: 24+25
)",
};

TEST(GameTypeSource, CompileDumpCompileGivesTheSameBytes) {
  for (const char* source : kRoundTripSources) {
    const DefinitionBytes first = Compile(source);
    // The dump is made from the record read back, not from the compiled object, so anything the
    // record fails to hold would show up as a difference.
    const std::string dumped = DumpGameTypeSource(GameDefinition::FromRecord(first));
    EXPECT_EQ(Compile(dumped), first) << dumped;
    // A second dump reads the same.
    EXPECT_EQ(DumpGameTypeSource(GameDefinition::FromRecord(Compile(dumped))), dumped);
  }
}

TEST(GameTypeSource, DumpDrawsCagesWhenAMapGivesTheWallsAndLinesOtherwise) {
  // A cage map can explain the first source's walls, so it is dumped as cages; the third source's
  // loose segments force the line drawing instead.
  const std::string cages = DumpGameTypeSource(GameDefinition::FromRecord(Compile(kRoundTripSources[0])));
  EXPECT_NE(cages.find("cages:"), std::string::npos);
  EXPECT_NE(cages.find("label top 3: "), std::string::npos);
  const std::string lines = DumpGameTypeSource(GameDefinition::FromRecord(Compile(kRoundTripSources[2])));
  EXPECT_NE(lines.find("walls:"), std::string::npos);
  EXPECT_EQ(lines.find("cages:"), std::string::npos);
}

// The maximum digit 7 and cell 61 are both outside what the compiler accepts, yet the dump writes
// them as they are so that compiling the dump reports each one.
TEST(GameTypeSource, DumpWritesFieldsTheCompilerRefusesSoThatCompilingNamesThem) {
  GameDefinition d = *CompileGameTypeSource(Source()).definition;
  d.maxDigit = 7;
  d.sideHint[2][2] = "13+61";
  d.sideVisible[2][2] = true;
  const CompiledGameType again = CompileGameTypeSource(DumpGameTypeSource(d));
  ASSERT_FALSE(again.definition);
  bool maxDigit = false, cell = false;
  for (const SourceError& e : again.errors) {
    maxDigit = maxDigit || e.message.find("max digit") != std::string::npos;
    cell = cell || e.message.find("61") != std::string::npos;
  }
  EXPECT_TRUE(maxDigit);
  EXPECT_TRUE(cell);
}

TEST(GameTypeSource, DumpKeepsEveryTextOnItsOwnLine) {
  GameDefinition d = *CompileGameTypeSource(Source()).definition;
  d.name = "Dva\nriadky";
  // The newline would start a new "id: 5" statement if it were written out raw.
  d.sideHint[0][0] = "11+12\nid: 5";
  const std::string text = DumpGameTypeSource(d);
  EXPECT_NE(text.find("# name holds control characters, written here as '?'\nname: Dva?riadky\n"),
            std::string::npos)
      << text;
  const CompiledGameType again = CompileGameTypeSource(text);
  // The id still comes from the real id line, which shows the hint's newline did not start a
  // statement of its own.
  EXPECT_EQ(again.id, 77);
  EXPECT_FALSE(again.definition);  // the label's formula names its stray text

  // Any bytes at all dump into a source that compiles without harm.
  DefinitionBytes noise{};
  std::uint32_t seed = 99;
  // A linear congruential step whose top byte fills each byte of the record, so the noise is the
  // same on every run.
  for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  const CompiledGameType fromNoise = CompileGameTypeSource(DumpGameTypeSource(GameDefinition::FromRecord(noise)));
  // The test asks only for errors from compiling, without a crash or hang, since the noise holds
  // no valid type.
  EXPECT_FALSE(fromNoise.errors.empty());
}

// One edit made through Source, the line the resulting error must name, and a piece of text its
// message must contain.
struct ErrorCase {
  std::size_t line;          // line replaced (past the end: appended)
  std::string text;          // its new text
  int errorLine;             // the line the error names
  std::string fragment;      // part of the message
};

TEST(GameTypeSource, NamesTheLineOfEachMistake) {
  const ErrorCase cases[] = {
      {14, "label top 2: 12+61", 14, "61 is not on the board"},
      {14, "label top 2: 10+12", 14, "10 is not on the board"},
      {14, "label top 2: 12+x2", 14, "'x2' is not a cell code"},
      {14, "label top 2: 12+12", 14, "listed twice"},
      {14, "label top 2: 12", 14, "at least two cells"},
      {14, "label top 2: A", 14, "already summed by the label on line 12"},
      {14, "label left 1: 21+31", 14, "already given on line 12"},
      {14, "label top 3: Q", 14, "no cage 'Q'"},
      {14, "label middle 3: A", 14, "label is written"},
      {14, "label top 6: A", 14, "label is written"},
      {14, "label top 3: 13+23", 14, "not outlined by walls"},
      {14, "label top 3: 11+12+13", 14, "not outlined by walls"},
      {12, "label top 1: 11+21", 12, "not outlined by walls"},
      {13, "label bottom 3: B", 13, "touches it (one holding cell 53)"},
      {13, "", 11, "cage 'B' has no label"},
      {8, "  . C . C .", 8, "cage 'C' falls apart"},
      {8, "  . . . .", 8, "5 cells"},
      {8, "  . . 4 . .", 8, "not a cage letter"},
      {1, "name: ", 1, "name is empty"},
      {1, "name: Αβγ", 1, "Windows-1250"},
      {1, "name: Veľmi dlhý názov typu hry, ktorý sa nezmestí", 1, "at most 32"},
      {2, "id: 0", 2, "1 or more"},
      {2, "id: sedem", 2, "whole number"},
      {3, "difficulties: 65", 3, "level 6"},
      {3, "difficulties: 5", 3, "not two digits"},
      {3, "difficulties: 19;23", 3, "random reveal shows 4 to 9"},
      {3, "difficulties: 19;17", 3, "given twice"},
      {3, "difficulties: 19;;27", 3, "not two digits"},
      {4, "reveal: sometimes", 4, "'random' or 'pattern'"},
      {4, "reveal: pattern", 4, "needs a 'pattern:'"},
      {5, "diagonals: all", 5, "'none', 'main', 'anti' or 'both'"},
      {14, "max digit: 6", 14, "must be 5"},
      {14, "name: Druhé", 14, "given twice (first on line 1)"},
      {14, "colour: blue", 14, "unknown statement"},
      {14, "just words", 14, "expected 'key: value'"},
      {14, "walls:", 14, "either as 'cages:' or as 'walls:'"},
  };
  for (const ErrorCase& c : cases) {
    const CompiledGameType compiled = CompileGameTypeSource(Source(c.line, c.text));
    EXPECT_FALSE(compiled.definition) << c.text;
    bool found = false;
    for (const SourceError& e : compiled.errors)
      found = found || (e.line == c.errorLine && e.message.find(c.fragment) != std::string::npos);
    // Every error is collected into one string so that a failing case shows all the errors that
    // were reported.
    std::string all;
    for (const SourceError& e : compiled.errors) all += "\n  " + std::to_string(e.line) + ": " + e.message;
    EXPECT_TRUE(found) << "'" << c.text << "' should give line " << c.errorLine << ": " << c.fragment << "; got"
                       << all;
  }
}

TEST(GameTypeSource, MissingStatementsAndShortDrawings) {
  const CompiledGameType empty = CompileGameTypeSource("# nothing here\n");
  ASSERT_EQ(empty.errors.size(), 2u);
  EXPECT_EQ(empty.errors[0].line, 0);
  EXPECT_NE(empty.errors[0].message.find("name"), std::string::npos);
  EXPECT_NE(empty.errors[1].message.find("id"), std::string::npos);

  const CompiledGameType cut = CompileGameTypeSource("name: X\nid: 3\ncages:\n  A A . . .\n");
  ASSERT_FALSE(cut.definition);
  EXPECT_EQ(cut.errors.front().line, 3);
  EXPECT_NE(cut.errors.front().message.find("needs 5 lines"), std::string::npos);
}

TEST(GameTypeSource, AcceptsWindowsLineEndsAndAByteOrderMark) {
  // A UTF-8 byte order mark followed by CRLF line ends must give the same bytes as the plain
  // source.
  std::string text = "\xEF\xBB\xBF" + Source();
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Compile(crlf), Compile(Source()));
}

TEST(GameTypeIds, DuplicatesAcrossSourcesNameBothPlaces) {
  // Each entry is a file, a line and an id. c.txt repeats a.txt's id exactly, while d.txt differs
  // from it only above bit 31; b.txt is unique and produces no message.
  const std::vector<std::string> messages = CheckUniqueIds({
      {"a.txt", 2, 100},
      {"b.txt", 3, 200},
      {"c.txt", 5, 100},
      {"d.txt", 2, 100 + (1LL << 32)},
  });
  ASSERT_EQ(messages.size(), 2u);
  // The later file is blamed and the first one is named as the owner.
  EXPECT_EQ(messages[0], "c.txt:5: id 100 is already used by a.txt:2");
  EXPECT_NE(messages[1].find("d.txt:2: "), std::string::npos);
  EXPECT_NE(messages[1].find("low 32 bits"), std::string::npos);
}

TEST(GameTypeFiles, CompileWritesAReadableFileAndCheckFindsDuplicateIds) {
  test::TempDir dir;
  const auto a = dir.path() / "a.txt";
  const auto b = dir.path() / "b.txt";
  test::WriteFile(a, Source());
  test::WriteFile(b, Source(1, "name: Iná"));

  const auto out = dir.path() / "a.df5";
  EXPECT_TRUE(CompileGameTypeFile(a, out).empty());
  const std::optional<GameDefinition> read = ReadGameDefinition(out);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToRecord(), Compile(Source()));
  const std::optional<std::string> dumped = DumpGameTypeFile(out);
  ASSERT_TRUE(dumped);
  // The dump of the written file must compile to the same bytes as the original source.
  EXPECT_EQ(Compile(*dumped), Compile(Source()));

  const std::vector<std::string> messages = CheckGameTypeFiles({a, b});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], b.string() + ":2: id 77 is already used by " + a.string() + ":2");

  // A source with mistakes writes nothing and names file and line.
  const auto bad = dir.path() / "bad.txt";
  test::WriteFile(bad, Source(14, "label top 2: 12+61"));
  const auto badOut = dir.path() / "bad.df5";
  const std::vector<std::string> errors = CompileGameTypeFile(bad, badOut);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(bad.string() + ":14: ", 0), 0u) << errors[0];
  // A failed compile must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(badOut));
  // A text source is not a .df5 record, so dumping it gives nothing.
  EXPECT_FALSE(DumpGameTypeFile(bad));
  // A missing input file gives a single error.
  EXPECT_EQ(CompileGameTypeFile(dir.path() / "none.txt", badOut).size(), 1u);
}

}  // namespace
}  // namespace pexo
