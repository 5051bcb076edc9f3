// The maker's tool for help pages: checks a help source and builds it into
// the help file of its language, and shows a page as the help window would.
//
//   helptool build <source> <HLP/help_xxx.ths>
//   helptool check <source>
//   helptool html <source> <topic>
//
// A source with faults is refused with one line per fault (exit code 2).
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/help/help_pages.h"

namespace {

int Usage() {
  std::cerr << "usage: helptool build <source> <output.ths>\n"
               "       helptool check <source>\n"
               "       helptool html <source> <topic>\n";
  return 2;
}

// The source's text when it is sound; faults go to the error stream.
std::optional<std::string> ReadSound(const std::string& path) {
  const auto bytes = pexo::ReadWholeFile(path, pexo::kMaxHelpFileSize);
  if (!bytes) {
    std::cerr << "helptool: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::string text(bytes->begin(), bytes->end());
  const std::vector<std::string> faults = pexo::CheckHelpBook(text);
  for (const std::string& fault : faults) std::cerr << path << ": " << fault << "\n";
  if (!faults.empty()) return std::nullopt;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) {
      const auto text = ReadSound(argv[2]);
      if (!text) return 2;
      pexo::WriteFileReplacing(argv[3], pexo::Bytes(text->begin(), text->end()));
      return 0;
    }
    if (command == "check" && argc == 3) return ReadSound(argv[2]) ? 0 : 2;
    if (command == "html" && argc == 4) {
      const auto text = ReadSound(argv[2]);
      long long topic = 0;
      if (!text || !pexo::ParseInt(argv[3], topic)) return 2;
      const pexo::HelpBook book = pexo::ParseHelpBook(*text);
      const pexo::HelpPage* page = book.Find(static_cast<int>(topic));
      if (!page) {
        std::cerr << "helptool: no page " << topic << "\n";
        return 2;
      }
      std::cout << pexo::RenderHelpPage(*page);
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "helptool: " << e.what() << "\n";
    return 2;
  }
}
