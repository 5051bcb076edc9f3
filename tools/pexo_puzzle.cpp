// The puzzle maker's tool: deals puzzles of a game type and solves them.
//
//   pexo_puzzle deal DEF_FILE --level L [--unique] [--count N] [--seed S]
//     one line per puzzle: the solution (25 digits, row by row), the revealed
//     cells (25 digits, 0 = hidden), the number of fitting squares (1, or 2
//     for two or more) and the grade (1 easy .. 5), separated by blanks.
//   pexo_puzzle solve DEF_FILE GIVENS
//     GIVENS is the revealed cells (25 digits, 0 = hidden), or a line of
//     `deal` (its solution gives the sums the board shows); prints the
//     squares that fit (at most two) and the chain of deductions.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board/dealing.h"
#include "engine/formats/square_register.h"
#include "engine/gametypes/game_definition.h"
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

int Deal(const PuzzleRules& rules, const DifficultyTags& tags, const std::vector<std::string>& args) {
  long long level = 0, count = 1, seed = -1;
  bool unique = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--unique") unique = true;
    else if (a == "--level" && has_value && ParseNumber(args[++i], 1, kDifficultyLevels, level)) continue;
    else if (a == "--count" && has_value && ParseNumber(args[++i], 1, 1000000, count)) continue;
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
    const solver::ShownPuzzle shown = solver::ShownFrom(rules, dealt);
    std::cout << Digits(dealt.board.solution) << ' ' << Digits(dealt.board.givens) << ' '
              << solver::CountSolutions(shown) << ' ' << solver::GradePuzzle(shown).level << '\n';
  }
  return 0;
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
  if (args.size() < 3) return Usage();
  try {
    const std::optional<GameDefinition> definition = ReadGameDefinition(args[1]);
    if (!definition) {
      std::cerr << "pexo_puzzle: " << args[1] << ": not a readable definition file\n";
      return 1;
    }
    const PuzzleRules rules = ToPuzzleRules(*definition);
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    if (args[0] == "deal") return Deal(rules, ParseDifficulties(definition->difficulties), rest);
    if (args[0] == "solve") return Solve(args[1], rules, rest);
    if (args[0] == "print") return tools::PrintPuzzles(*definition, EnglishTexts(args[1]), rest);
  } catch (const std::exception& e) {
    std::cerr << "pexo_puzzle: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
