// The puzzle maker's tool: deals puzzles of a game type and solves them,
// writes and reads puzzle codes, and shows the puzzle of the day.
//
//   pexo_puzzle deal DEF_FILE --level L [--unique] [--count N] [--seed S]
//     one line per puzzle: the solution (25 digits, row by row), the revealed
//     cells (25 digits, 0 = hidden), the number of fitting squares (1, or 2
//     for two or more) and the grade (1 easy .. 5), separated by blanks.
//   pexo_puzzle solve DEF_FILE GIVENS
//     GIVENS is the revealed cells (25 digits, 0 = hidden), or a line of
//     `deal` (its solution gives the sums the board shows); prints the
//     squares that fit (at most two) and the chain of deductions.
//   pexo_puzzle code DEF_FILE --level L [--unique] [--seed S]
//     deals one puzzle as `deal` does and prints its puzzle code.
//   pexo_puzzle play-code CODE DEF_FOLDER
//     finds the code's game type among the definitions of DEF_FOLDER and
//     prints "type FILE level L", then the puzzle as a line of `deal`; a code
//     refused, or one whose game type is not there, is named on stderr
//     (exit code 1).
//   pexo_puzzle daily DEF_FOLDER [--date YYYY-MM-DD]
//     the puzzle of the day (today's by the local clock unless --date says):
//     "date YYYY-MM-DD WEEKDAY", "type FILE level L", the line of `deal` and
//     "code CODE".
//   pexo_puzzle print DEF_FILE --level L --count N --out FILE.pdf [--seed S]
//                     [--per-page 4|6] [--paper a4|letter]
//     deals N puzzles with one solution each and writes them, with their
//     solutions, to a PDF (tools/print; only in a build with the windows).
//
// Levels are counted 1 (easy) to 5 here, as in the game's menu.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/board/dealing.h"
#include "engine/board/puzzle_code.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/gametypes/game_definition.h"
#include "engine/game/given_puzzle.h"
#include "engine/language/language.h"
#include "engine/solver/deductions.h"
#include "engine/solver/hint_text.h"
#include "engine/game/new_puzzle.h"
#include "engine/solver/solver.h"
#include "print/print_command.h"

namespace {

namespace fs = std::filesystem;
using namespace pexo;

constexpr int kEnglish = 2;

int Usage() {
  std::cerr << "usage: pexo_puzzle deal DEF_FILE --level L [--unique] [--count N] [--seed S]\n"
               "       pexo_puzzle solve DEF_FILE GIVENS\n"
               "       pexo_puzzle code DEF_FILE --level L [--unique] [--seed S]\n"
               "       pexo_puzzle play-code CODE DEF_FOLDER\n"
               "       pexo_puzzle daily DEF_FOLDER [--date YYYY-MM-DD]\n"
               "       pexo_puzzle print DEF_FILE --level L --count N --out FILE.pdf [--seed S] [--per-page 4|6]"
               " [--paper a4|letter]\n";
  return 2;
}

std::string Digits(const Grid& grid) {
  std::string out;
  for (std::uint8_t d : grid) out += static_cast<char>('0' + d);
  return out;
}

std::optional<Grid> ParseGrid(const std::string& text) {
  if (text.size() != kCellCount) return std::nullopt;
  Grid grid{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '5') return std::nullopt;
    grid[i] = static_cast<std::uint8_t>(text[i] - '0');
  }
  return grid;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  return ParseInt(text, value) && value >= low && value <= high;
}

// The English texts beside the game types (DEF and INI share the program
// folder); without them a step is named by its kind alone.
TextLookup EnglishTexts(const fs::path& definition) {
  auto language = std::make_shared<Language>(fs::absolute(definition).parent_path().parent_path());
  language->LoadLanguage(kEnglish);
  return [language](int id) { return language->LanguageText(id); };
}

const char* TechniqueName(solver::Technique t) {
  static const char* const names[] = {"last-digit-in-line", "sum-one-unknown", "only-place-in-line",
                                      "only-digit-for-cell", "sum-combinations", "sum-in-line",
                                      "naked-subset", "hidden-subset", "x-wing", "contradiction"};
  return names[static_cast<int>(t)];
}

// A puzzle as `deal` prints it: solution, revealed cells, fitting squares, grade.
void PrintPuzzleLine(const PuzzleRules& rules, const DealtPuzzle& dealt) {
  const solver::ShownPuzzle shown = solver::ShownFrom(rules, dealt);
  std::cout << Digits(dealt.board.solution) << ' ' << Digits(dealt.board.givens) << ' '
            << solver::CountSolutions(shown) << ' ' << solver::GradePuzzle(shown).level << '\n';
}

// `deal` and `code`: the puzzles dealt; `code` prints the code of its one
// puzzle instead of its line.
int Deal(const GameDefinition& definition, const std::vector<std::string>& args, bool code) {
  const PuzzleRules rules = ToPuzzleRules(definition);
  const DifficultyTags tags = ParseDifficulties(definition.difficulties);
  long long level = 0, count = 1, seed = -1;
  bool unique = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--unique") unique = true;
    else if (a == "--level" && has_value && ParseNumber(args[++i], 1, kDifficultyLevels, level)) continue;
    else if (a == "--count" && !code && has_value && ParseNumber(args[++i], 1, 1000000, count)) continue;
    else if (a == "--seed" && has_value && ParseNumber(args[++i], 0, 0xFFFFFFFFll, seed)) continue;
    else return Usage();
  }
  if (level == 0) return Usage();
  const int reveal = tags[static_cast<std::size_t>(level - 1)];
  if (reveal == 0) {
    std::cerr << "pexo_puzzle: the game type does not offer level " << level << "\n";
    return 1;
  }
  Random random;
  if (seed >= 0) random.Seed(static_cast<std::uint32_t>(seed));
  else random.SeedFromClock();
  SquareRegister squares;
  for (long long n = 0; n < count; ++n) {
    const DealtPuzzle dealt = unique ? MakeSingleSolutionPuzzle(rules, reveal, false, squares, random).puzzle
                                     : MakePuzzle(rules, reveal, false, squares, random);
    if (code)
      std::cout << PuzzleCodeOf(definition.gameTypeId, static_cast<int>(level - 1), dealt.board) << '\n';
    else
      PrintPuzzleLine(rules, dealt);
  }
  return 0;
}

const char* FailureText(PuzzleCodeFailure failure) {
  switch (failure) {
    case PuzzleCodeFailure::Empty: return "the code is empty";
    case PuzzleCodeFailure::BadCharacter: return "a character that no code holds";
    case PuzzleCodeFailure::WrongLength: return "a code has 20 characters";
    case PuzzleCodeFailure::CheckFailed: return "the check does not match: a character mistyped or two swapped";
    case PuzzleCodeFailure::UnknownVersion: return "the code comes from a later version of the program";
    case PuzzleCodeFailure::OutOfRange: return "the code holds no puzzle";
  }
  return "?";
}

int PlayCode(const std::string& text, const fs::path& folder) {
  const std::vector<GameTypeItem> listed = ScanDefinitionFolders({folder});
  const CodedPuzzle coded = PuzzleOfCode(text, listed);
  switch (coded.outcome) {
    case CodedPuzzle::Outcome::NotACode:
      std::cerr << "pexo_puzzle: not a puzzle code: " << FailureText(coded.failure);
      if (coded.failure == PuzzleCodeFailure::BadCharacter)
        std::cerr << " ('" << text[coded.position] << "' at character " << coded.position + 1 << ")";
      std::cerr << "\n";
      return 1;
    case CodedPuzzle::Outcome::GameTypeMissing:
      std::cerr << "pexo_puzzle: no game type with id " << coded.missingGameType << " in " << folder.string()
                << "\n";
      return 1;
    case CodedPuzzle::Outcome::Found: break;
  }
  const GameTypeItem& item = listed[coded.gameType];
  std::cout << "type " << item.path.filename().string() << " level " << coded.puzzle.level + 1 << "\n";
  PrintPuzzleLine(ToPuzzleRules(item.definition), coded.puzzle.puzzle);
  return 0;
}

// "YYYY-MM-DD" as its three numbers.
bool ParseDate(const std::string& text, int& year, int& month, int& day) {
  long long y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!ParseNumber(text.substr(0, 4), 1, 9999, y) || !ParseNumber(text.substr(5, 2), 1, 12, m) ||
      !ParseNumber(text.substr(8, 2), 1, 31, d))
    return false;
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
  return true;
}

int Daily(const fs::path& folder, const std::vector<std::string>& args) {
  const DateTimeParts today = DecodeDateTime(Now());
  int year = today.year, month = today.month, day = today.day;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--date" && i + 1 < args.size() && ParseDate(args[i + 1], year, month, day)) ++i;
    else return Usage();
  }
  const std::optional<DailyPuzzle> daily = DailyPuzzleFor(year, month, day);
  if (!daily) {
    std::cerr << "pexo_puzzle: no such date\n";
    return 2;
  }
  const std::vector<GameTypeItem> listed = ScanDefinitionFolders({folder});
  const std::optional<std::size_t> found = FindDailyGameType(*daily, listed);
  if (!found) {
    std::cerr << "pexo_puzzle: the day's game type " << daily->definitionFile << " is not in " << folder.string()
              << "\n";
    return 1;
  }
  static const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  const GameTypeItem& item = listed[*found];
  const DailyDeal deal = DealDailyPuzzle(*daily, item.definition);
  std::cout << "date " << date << ' ' << kWeekdays[daily->weekday] << "\n";
  std::cout << "type " << item.path.filename().string() << " level " << daily->level + 1 << "\n";
  PrintPuzzleLine(ToPuzzleRules(item.definition), deal.puzzle.puzzle);
  std::cout << "code " << PuzzleCodeOf(item.definition.gameTypeId, daily->level, deal.puzzle.puzzle.board) << "\n";
  return deal.single ? 0 : 1;
}

int Solve(const fs::path& definition, const PuzzleRules& rules, const std::vector<std::string>& args) {
  std::vector<std::string> fields;
  for (const std::string& a : args) {
    std::istringstream in(a);
    for (std::string f; in >> f;) fields.push_back(f);
  }
  std::optional<Grid> solution, givens;
  if (fields.size() == 1) {
    givens = ParseGrid(fields[0]);
  } else if (fields.size() >= 2) {
    solution = ParseGrid(fields[0]);
    givens = ParseGrid(fields[1]);
    if (!solution) givens.reset();
  }
  if (!givens) {
    std::cerr << "pexo_puzzle: GIVENS must be 25 digits 0..5, or a line of pexo_puzzle deal\n";
    return 2;
  }
  std::map<std::string, std::string> captions;
  if (solution)
    for (const LabelCaption& c : ComputeSumsAndAids(rules, *solution).captions) captions[c.name] = c.caption;
  else
    std::cout << "no solution given: the sums are unknown\n";
  const solver::ShownPuzzle shown = solver::ShownFrom(rules, captions, *givens);
  for (const solver::SumGroup& g : shown.groups) std::cout << "sum " << g.label << " = " << g.caption << "\n";

  const std::vector<Grid> squares = solver::FindSolutions(shown, nullptr, 2);
  for (const Grid& s : squares) std::cout << "square " << Digits(s) << "\n";
  std::cout << "fitting squares: " << squares.size() << (squares.size() == 2 ? " or more" : "") << "\n";

  const TextLookup texts = EnglishTexts(definition);
  solver::Deducer deducer(shown);
  solver::DeductionChain chain;
  while (auto step = deducer.Next()) chain.steps.push_back(std::move(*step));
  chain.digits = deducer.Digits();
  chain.finished = deducer.Full();
  int n = 0;
  for (const solver::Deduction& step : chain.steps) {
    std::cout << "step " << ++n << ": " << TechniqueName(step.technique);
    if (step.Places()) std::cout << " " << CodeOfIndex(step.cell) << "=" << step.digit;
    std::cout << ": " << solver::DescribeDeduction(step, shown, texts) << "\n";
  }
  const solver::Grade grade = solver::GradePuzzle(shown);
  std::cout << (chain.finished ? "solved: " : "stuck: ") << Digits(chain.digits) << "\n";
  if (!chain.finished) {
    // The candidates left, row by row, for the maker to look at.
    for (int r = 0; r < kBoardSize; ++r) {
      std::cout << "  ";
      for (int c = 0; c < kBoardSize; ++c) {
        std::string cell;
        for (int d = 1; d <= kBoardSize; ++d)
          if (deducer.CandidatesOf(r * kBoardSize + c) & solver::Bit(d)) cell += static_cast<char>('0' + d);
        cell.resize(6, ' ');
        std::cout << cell;
      }
      std::cout << "\n";
    }
  }
  std::cout << "grade: " << grade.level << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "play-code") return PlayCode(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "daily") return Daily(args[1], {args.begin() + 2, args.end()});
    if (args.size() < 3) return Usage();
    const std::optional<GameDefinition> definition = ReadGameDefinition(args[1]);
    if (!definition) {
      std::cerr << "pexo_puzzle: " << args[1] << ": not a readable definition file\n";
      return 1;
    }
    const PuzzleRules rules = ToPuzzleRules(*definition);
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    if (args[0] == "deal") return Deal(*definition, rest, false);
    if (args[0] == "code") return Deal(*definition, rest, true);
    if (args[0] == "solve") return Solve(args[1], rules, rest);
    if (args[0] == "print") return tools::PrintPuzzles(*definition, EnglishTexts(args[1]), rest);
  } catch (const std::exception& e) {
    std::cerr << "pexo_puzzle: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
