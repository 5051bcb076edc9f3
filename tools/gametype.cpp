// The game-type maker's tool: compiles a game-type source into a definition
// file, dumps a definition file back into source form, and checks a set of
// sources (ids unique across the set).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/file_io.h"
#include "engine/gametypes/gametype_source.h"

namespace {

int Usage() {
  std::cerr << "usage: gametype compile SOURCE.txt OUTPUT.df5\n"
               "       gametype dump INPUT.df5 [OUTPUT.txt]\n"
               "       gametype check SOURCE.txt...\n";
  return 2;
}

int Report(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) std::cerr << m << "\n";
  return messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  try {
    const std::string& command = args[0];
    if (command == "compile" && args.size() == 3) return Report(pexo::CompileGameTypeFile(args[1], args[2]));
    if (command == "check" && args.size() >= 2)
      return Report(pexo::CheckGameTypeFiles({args.begin() + 1, args.end()}));
    if (command == "dump" && (args.size() == 2 || args.size() == 3)) {
      const std::optional<std::string> text = pexo::DumpGameTypeFile(args[1]);
      if (!text) return Report({args[1] + ": not a readable definition file"});
      if (args.size() == 2) {
        std::cout << *text;
      } else {
        pexo::WriteFileReplacing(args[2], std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
      }
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "gametype: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
