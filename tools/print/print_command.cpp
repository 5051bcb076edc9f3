/*
 * Implements the print subcommand. In a build without PEXO_PUZZLE_PRINT a stub only reports that
 * print is missing. Otherwise the options are parsed and the level is checked against the game
 * type. A seed is fixed, from the clock when none is given. A Qt GUI application is then started
 * for printing, the puzzles are dealt and the sheets are saved as a PDF. Texts come from the given
 * lookup, or from a fixed English set when that lookup lacks the printed-puzzle caption.
 */
#include "print/print_command.h"

#include <iostream>

#ifdef PEXO_PUZZLE_PRINT
#include <QGuiApplication>
#include <QLocale>
#include <map>

#include "engine/base/clock.h"
#include "engine/base/file_io.h"
#include "engine/base/global.h"
#include "engine/language/language.h"
#include "ui/app/qt_text.h"
#include "ui/print/puzzle_sheets.h"
#endif

namespace pexo::tools {

#ifndef PEXO_PUZZLE_PRINT

// Returns 1 without looking at its arguments.
int PrintPuzzles(const GameDefinition&, const TextLookup&, const std::vector<std::string>&) {
  std::cerr << "pexo_puzzle: print is not built: it needs the windows' Qt libraries (PEXO_ENGINE_ONLY is on)\n";
  return 1;
}

#else

namespace {

int PrintUsage() {
  std::cerr << "usage: pexo_puzzle print DEF_FILE --level L --count N --out FILE.pdf [--seed S] [--per-page 4|6]"
               " [--paper a4|letter]\n";
  return 2;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  return ParseInt(text, value) && value >= low && value <= high;
}

// The captions' texts in the tool's own English where no language file lies
// beside the definition (a game type of the maker's outside a program folder).
TextLookup WithFallback(TextLookup texts) {
  // One caption decides the case: if it is found, every id goes to the given lookup unchanged.
  if (texts(text_id::PrintedPuzzleCaption) != kMissingText) return texts;
  // The map is static, so it is built once, and the lambda can use it without capturing anything.
  static const std::map<int, std::string> english = {
      {text_id::PrintedPuzzleCaption, "#1 - #2 - puzzle #3"}, {text_id::PrintedSolutions, "Solutions"},
      {text_id::LevelNames[0], "Easy"},      {text_id::LevelNames[1], "Medium"},
      {text_id::LevelNames[2], "Hard"},      {text_id::LevelNames[3], "Very hard"},
      {text_id::LevelNames[4], "Ultra hard"}};
  return [](int id) {
    const auto found = english.find(id);
    return found == english.end() ? std::string(kMissingText) : found->second;
  };
}

}  // namespace

int PrintPuzzles(const GameDefinition& definition, const TextLookup& english, const std::vector<std::string>& args) {
  long long level = 0, count = 0, seed = -1, perPage = 6;
  std::string out, paperName;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    // Every option here takes a value, so an option at the end with nothing after it, or a bare
    // "--unique", gives the usage text.
    if (!hasValue) return PrintUsage();
    const std::string& value = args[++i];
    // A value that fails its range check here does not stop at this line: it falls through to the
    // else chain, matches nothing there and gives the usage text.
    if (a == "--level" && ParseNumber(value, 1, kDifficultyLevels, level)) continue;
    if (a == "--count" && ParseNumber(value, ui::kFewestPrintedPuzzles, ui::kMostPrintedPuzzles, count)) continue;
    if (a == "--seed" && ParseNumber(value, 0, 0xFFFFFFFFll, seed)) continue;
    if (a == "--per-page" && (value == "4" || value == "6")) perPage = value == "4" ? 4 : 6;
    else if (a == "--out" && !value.empty()) out = value;
    else if (a == "--paper" && (value == "a4" || value == "letter")) paperName = value;
    else return PrintUsage();
  }
  // Level, count and output are required; per-page defaults to 6, and an empty paper name means
  // the locale's paper.
  if (level == 0 || count == 0 || out.empty()) return PrintUsage();
  // Level 3 reads tag index 2; a tag of 0 means the game type does not offer that level.
  if (ParseDifficulties(definition.difficulties)[static_cast<std::size_t>(level - 1)] == 0) {
    std::cerr << "pexo_puzzle: the game type does not offer level " << level << "\n";
    return 1;
  }
  // A clock seed becomes an explicit number so that it can be printed at the end and given again
  // with --seed.
  if (seed < 0) {
    Random random;
    random.SeedFromClock();
    seed = random.State();
  }

  // These are static because QGuiApplication keeps references to argc and argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "pexo_puzzle";
  static char* argv[] = {name, nullptr};
  const std::unique_ptr<QGuiApplication> application = ui::ApplicationForPrinting(argc, argv);
  const ui::Paper paper = paperName.empty() ? ui::PaperOfLocale(QLocale::system())
                          : paperName == "letter" ? ui::Paper::Letter
                                                  : ui::Paper::A4;
  const TextLookup texts = WithFallback(english);
  const std::vector<ui::PrintedPuzzle> puzzles = ui::DealPrintedPuzzles(
      definition, static_cast<int>(level - 1), static_cast<int>(count), static_cast<std::uint32_t>(seed), texts);
  // Fewer puzzles than asked means dealing could not find enough puzzles with one solution at this
  // level.
  if (static_cast<long long>(puzzles.size()) < count) {
    std::cerr << "pexo_puzzle: the game type gives no puzzle with one solution at level " << level << "\n";
    return 1;
  }
  try {
    ui::SavePuzzleSheetsPdf(out, puzzles, {static_cast<int>(perPage), ui::ToQString(texts(text_id::PrintedSolutions))},
                            paper, ui::ToQString(definition.name));
  } catch (const InOutError& e) {
    std::cerr << "pexo_puzzle: " << out << ": " << e.what() << "\n";
    return 1;
  }
  std::cout << "pexo_puzzle: " << count << " puzzles of seed " << seed << " written to " << out << "\n";
  return 0;
}

#endif

}  // namespace pexo::tools
