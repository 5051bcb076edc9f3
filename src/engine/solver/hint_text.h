// Wording the solver's steps in the player's language.
#pragma once

#include <string>
#include <vector>

#include "engine/language/text_ids.h"
#include "engine/solver/deductions.h"
#include "engine/solver/solver.h"

namespace pexo::solver {

// "Row 3", "Column 2".
std::string LineName(const Line& line, const TextLookup& texts);
// "Cage left of row 1", "Main diagonal"; a sum worked out from lines names
// the captions of the shown sums it comes from.
std::string SumName(const SumGroup& group, const TextLookup& texts);
std::string SumName(const SumGroup& group, const std::vector<SumGroup>& shown, const TextLookup& texts);
// The reason of one step ("Row 3: only 4 is missing.").
std::string DescribeDeduction(const Deduction& step, const ShownPuzzle& puzzle, const TextLookup& texts);
// "Cell 23: 4 does not fit the revealed cells and the sums."
std::string DescribeWrongEntry(int cell, int digit, const TextLookup& texts);

}  // namespace pexo::solver
