// The player's wording of what a drawn game type must put right, in the
// interface language (the maker's tool words the same problems in English).
#pragma once

#include <string>

#include "engine/gametypes/gametype_design.h"
#include "engine/language/text_ids.h"

namespace pexo {

// "left of row 2", "below column 4", in the interface language.
std::string LabelPlaceText(int side, int item, const TextLookup& texts);

// One problem of `design` as a sentence for the player.
std::string DescribeDesignProblem(const DesignProblem& problem, const GameTypeDesign& design,
                                  const TextLookup& texts);

}  // namespace pexo
