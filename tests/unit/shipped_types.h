// The game types the program ships, compiled from their sources once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/gametypes/gametype_source.h"

namespace pexo {

// Pairs a source file with the definition compiled from it, so a failing test can name the file.
struct Shipped {
  std::filesystem::path source;
  GameDefinition definition;
};

// Compiles the game type sources on the first call only, and later calls get the same vector.
// Sorting the paths fixes the order whatever the directory listing gives. CMakeLists.txt is
// skipped even though it ends in .txt.
inline const std::vector<Shipped>& ShippedTypes() {
  static const std::vector<Shipped> types = [] {
    std::vector<Shipped> out;
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PEXO_ASSETS_DIR) / "gametypes"))
      if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
        sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& source : sources) {
      std::ifstream in(source, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      CompiledGameType compiled = CompileGameTypeSource(text.str());
      // Errors are reported as failures of the test that made the first call, and loading goes on.
      // A source with no definition is left out of the list.
      for (const SourceError& e : compiled.errors) ADD_FAILURE() << source << ":" << e.line << ": " << e.message;
      if (compiled.definition) out.push_back({source, std::move(*compiled.definition)});
    }
    return out;
  }();
  return types;
}

}  // namespace pexo
