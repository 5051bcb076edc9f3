/*
 * Turns the solver's steps, sum groups and wrong entries into text. Each wording is a text id
 * fetched through the TextLookup and filled with the digit lists, cell names and line names built
 * by the helpers at the top. Digit masks come out ascending, and cells keep the order the step
 * holds them. A step whose technique lacks the data its wording needs (no sum, no cell for a
 * contradiction, fewer than four lines for an X-wing) gets an empty string.
 */
#include "engine/solver/hint_text.h"

#include <bit>

#include "engine/base/global.h"
#include "engine/language/language.h"

namespace pexo::solver {
namespace {

// Lists the digits set in the mask in ascending order, so a mask holding 5 and 1 reads "1, 5".
std::string DigitList(Mask digits, std::string_view separator = ", ") {
  std::vector<std::string> parts;
  for (int d = 1; d <= kBoardSize; ++d)
    if (digits & Bit(d)) parts.push_back(std::to_string(d));
  return Join(parts, separator);
}

// Names a cell by CodeOfIndex of its grid index, not by the index itself.
std::string CellName(int cell) { return std::to_string(CodeOfIndex(cell)); }

std::string CellList(const std::vector<int>& cells) {
  std::vector<std::string> parts;
  for (int cell : cells) parts.push_back(CellName(cell));
  return Join(parts, ", ");
}

// "5 not in cell 23, 1, 2 not in cell 24".
std::string EliminationList(const std::vector<Elimination>& eliminations, const TextLookup& texts) {
  // Each elimination is worded on its own, digits before cell, and the parts are joined with a
  // semicolon.
  std::vector<std::string> parts;
  for (const Elimination& e : eliminations)
    parts.push_back(FillPlaceholders(texts(text_id::HintNotInCell), {DigitList(e.digits), CellName(e.cell)}));
  return Join(parts, "; ");
}

}  // namespace

std::string LineName(const Line& line, const TextLookup& texts) {
  return FillPlaceholders(texts(line.column ? text_id::ColumnName : text_id::RowName), {std::to_string(line.number)});
}

namespace {

// "Row 1", "Rows 1 to 2".
std::string LinesName(const SumGroup& group, const TextLookup& texts) {
  // A band whose last line is not after its first is named as that one line; otherwise the range
  // wording gets both numbers.
  if (group.lastLine <= group.line) return LineName({group.columns, group.line}, texts);
  return FillPlaceholders(texts(group.columns ? text_id::ColumnsName : text_id::RowsName),
                          {std::to_string(group.line), std::to_string(group.lastLine)});
}

}  // namespace

// With no shown sums passed, a sum derived from lines is named without the captions it comes from.
std::string SumName(const SumGroup& group, const TextLookup& texts) {
  return SumName(group, {}, texts);
}

// Side sums are named by their line number and diagonals by a fixed text. Band sums also list
// their cells, the band and the captions of their parts, and any part index outside `shown` is
// skipped.
std::string SumName(const SumGroup& group, const std::vector<SumGroup>& shown, const TextLookup& texts) {
  const std::string number = std::to_string(group.line);
  std::vector<std::string> captions;
  for (int part : group.parts)
    if (part >= 0 && part < static_cast<int>(shown.size())) captions.push_back(shown[static_cast<std::size_t>(part)].caption);
  switch (group.place) {
    case SumPlace::LinesInside:
      return FillPlaceholders(texts(text_id::LinesInsideName),
                              {CellList(group.cells), LinesName(group, texts), Join(captions, ", ")});
    case SumPlace::LinesOutside:
      return FillPlaceholders(texts(text_id::LinesOutsideName),
                              {CellList(group.cells), Join(captions, ", "), LinesName(group, texts)});
    case SumPlace::Left: return FillPlaceholders(texts(text_id::SumLeftName), {number});
    case SumPlace::Right: return FillPlaceholders(texts(text_id::SumRightName), {number});
    case SumPlace::Top: return FillPlaceholders(texts(text_id::SumTopName), {number});
    case SumPlace::Bottom: return FillPlaceholders(texts(text_id::SumBottomName), {number});
    case SumPlace::MainDiagonal: return texts(text_id::MainDiagonalName);
    // AntiDiagonal, and any place the switch does not list, ends at the anti-diagonal name below.
    case SumPlace::AntiDiagonal: break;
  }
  return texts(text_id::AntiDiagonalName);
}

std::string DescribeDeduction(const Deduction& step, const ShownPuzzle& puzzle, const TextLookup& texts) {
  // The sum is used only when step.group is set; without it the sum techniques give an empty
  // string.
  const SumGroup* group = step.group >= 0 ? &step.sum : nullptr;
  // Only the first of the step's lines is named here; the X-wing case names all four itself.
  const std::string line = step.lines.empty() ? std::string() : LineName(step.lines.front(), texts);
  const std::string digit = std::to_string(step.digit);
  switch (step.technique) {
    case Technique::LastDigitInLine:
      return FillPlaceholders(texts(text_id::HintLastDigit), {line, digit});
    case Technique::OnlyPlaceInLine:
      return FillPlaceholders(texts(text_id::HintOnlyPlace), {line, digit, CellName(step.cell)});
    case Technique::OnlyDigitForCell:
      return FillPlaceholders(texts(text_id::HintOnlyDigit), {CellName(step.cell), digit});
    case Technique::SumOneUnknown: {
      if (!group) break;
      std::vector<std::string> known;
      for (int d : step.known) known.push_back(std::to_string(d));
      // The known digits are joined with "+", so {2, 2, 4} reads "2+2+4"; with none known, the
      // one-cell wording is used.
      if (known.empty())
        return FillPlaceholders(texts(text_id::HintSumOneCell),
                                {SumName(*group, puzzle.groups, texts), group->caption, CellName(step.cell), digit});
      return FillPlaceholders(texts(text_id::HintSumOneUnknown),
                              {SumName(*group, puzzle.groups, texts), group->caption, Join(known, "+"), CellName(step.cell), digit});
    }
    case Technique::SumCombinations:
      if (!group) break;
      return FillPlaceholders(texts(text_id::HintSumCombinations),
                              {SumName(*group, puzzle.groups, texts), group->caption, Join(step.combinations, ", "),
                               EliminationList(step.eliminations, texts)});
    case Technique::SumInLine:
      if (!group) break;
      return FillPlaceholders(texts(text_id::HintSumInLine), {SumName(*group, puzzle.groups, texts), group->caption,
                                                               DigitList(step.digits), line,
                                                               EliminationList(step.eliminations, texts)});
    case Technique::NakedSubset:
      return FillPlaceholders(texts(text_id::HintNakedSubset),
                              {line, CellList(step.cells), DigitList(step.digits),
                               EliminationList(step.eliminations, texts)});
    case Technique::HiddenSubset:
      return FillPlaceholders(texts(text_id::HintHiddenSubset), {line, DigitList(step.digits), CellList(step.cells)});
    case Technique::Contradiction:
      // Worded from the first looked-at cell and the digits tried there.
      if (step.cells.empty()) break;
      return FillPlaceholders(texts(text_id::HintContradiction), {CellName(step.cells.front()), DigitList(step.digits)});
    case Technique::XWing:
      if (step.lines.size() < 4) break;
      return FillPlaceholders(texts(text_id::HintXWing),
                              {DigitList(step.digits), LineName(step.lines[0], texts), LineName(step.lines[1], texts),
                               LineName(step.lines[2], texts), LineName(step.lines[3], texts),
                               EliminationList(step.eliminations, texts)});
  }
  return {};
}

std::string DescribeWrongEntry(int cell, int digit, const TextLookup& texts) {
  return FillPlaceholders(texts(text_id::HintWrongEntry), {CellName(cell), std::to_string(digit)});
}

}  // namespace pexo::solver
