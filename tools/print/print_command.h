// pexo_puzzle print: puzzles of a game type on paper, as a PDF file.
//
//   pexo_puzzle print DEF_FILE --level L --count N --out FILE.pdf [--seed S]
//                    [--per-page 4|6] [--paper a4|letter]
//
// N puzzles (1 .. 60) of level L (1 .. 5), each with one solution, four or
// six to a page, the solutions small on the last pages; the paper defaults
// to the one of the locale. The same seed prints the same puzzles. Built
// only with the windows (Qt); an engine-only build says so.
#pragma once

#include <string>
#include <vector>

#include "engine/gametypes/game_definition.h"
#include "engine/language/text_ids.h"

namespace pexo::tools {

// `english` gives the captions' texts (those beside the definition's program
// folder); `args` are the arguments after DEF_FILE. Returns the exit code.
int PrintPuzzles(const GameDefinition& definition, const TextLookup& english, const std::vector<std::string>& args);

}  // namespace pexo::tools
