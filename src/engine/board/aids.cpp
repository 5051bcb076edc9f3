#include "engine/board/aids.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/base/global.h"
#include "engine/board/board.h"

namespace pexo {

std::optional<std::vector<int>> ParseFormula(std::string_view formula) {
  std::vector<int> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = formula.find('+', start);
    const std::string_view field =
        formula.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    long long code = 0;
    if (!ParseInt(field, code) || code < 11 || code > 55 || !IsCellCode(static_cast<int>(code)))
      return std::nullopt;
    cells.push_back(static_cast<int>(code));
    if (plus == std::string_view::npos) return cells;
    start = plus + 1;
  }
}

bool TakesPart(const SideLabel& label) {
  return label.visible && label.formula.size() > 2 && ParseFormula(label.formula).has_value();
}

std::vector<std::string> Combinations(int sum, int cells, int maxDigit) {
  std::vector<std::string> out;
  const int top = std::min(maxDigit, 9);
  if (cells < 1 || top < 1 || sum < cells || sum > cells * top) return out;

  // Non-decreasing digit strings, built left to right with the smallest digit
  // first, so they come out in ascending order. A digit d at position i fits
  // when the cells after it can still make up the rest: each of them holds at
  // least d and at most `top`.
  std::string digits(static_cast<std::size_t>(cells), '0');
  auto fill = [&](auto&& self, int position, int lowest, int rest) -> void {
    const int after = cells - position - 1;
    if (after == 0) {
      if (rest >= lowest && rest <= top) {
        digits[static_cast<std::size_t>(position)] = static_cast<char>('0' + rest);
        out.push_back(digits);
      }
      return;
    }
    for (int d = lowest; d <= top; ++d) {
      if (d * (after + 1) > rest) break;  // every later digit is at least d
      if (rest - d > after * top) continue;
      digits[static_cast<std::size_t>(position)] = static_cast<char>('0' + d);
      self(self, position + 1, d, rest - d);
    }
  };
  fill(fill, 0, 1, sum);
  return out;
}

std::string AidLine(int sum, std::string_view digits) {
  std::string line = Pad(std::to_string(sum), 2);
  line += " = ";
  line += digits;
  return line;
}

SumsAndAids ComputeSumsAndAids(const PuzzleRules& rules, const Grid& solution) {
  SumsAndAids result;
  std::set<std::pair<int, int>> listed;  // (sum, cells) whose lines are in
  // A cell of the board holds 1..5 whatever MaxDigit a definition file
  // claims. Larger digits would only add combinations no group can hold, and
  // with a long formula hundreds of millions of them.
  const int maxDigit = std::min(rules.maxDigit, kBoardSize);
  auto add_lines = [&](int sum, int cells) {
    if (!listed.emplace(sum, cells).second) return;
    for (const auto& digits : Combinations(sum, cells, maxDigit)) result.aidList.push_back(AidLine(sum, digits));
  };
  auto digit_sum = [&](const auto& codes) {
    int sum = 0;
    for (int code : codes) sum += solution[static_cast<std::size_t>(CellIndex(code))];
    return sum;
  };

  for (const auto& label : rules.sideLabels) {
    if (!TakesPart(label)) continue;
    const auto cells = ParseFormula(label.formula);
    const int sum = digit_sum(*cells);
    result.captions.push_back({label.name, Pad(std::to_string(sum), 2)});
    add_lines(sum, static_cast<int>(cells->size()));
  }
  // The diagonal captions are not padded ("9"); their aid lines are.
  if (rules.diagonal1Visible) {
    const int sum = digit_sum(kMainDiagonal);
    result.captions.push_back({std::string(kDiagonal1Label), std::to_string(sum)});
    add_lines(sum, kBoardSize);
  }
  if (rules.diagonal2Visible) {
    const int sum = digit_sum(kAntiDiagonal);
    result.captions.push_back({std::string(kDiagonal2Label), std::to_string(sum)});
    add_lines(sum, kBoardSize);
  }

  std::sort(result.aidList.begin(), result.aidList.end());
  result.aidList.erase(std::unique(result.aidList.begin(), result.aidList.end()), result.aidList.end());
  return result;
}

}  // namespace pexo
