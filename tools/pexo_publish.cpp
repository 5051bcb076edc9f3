// The maker's tool for the update server: builds a server folder from a new
// program folder. Serving that folder at an address ending in
// "/pexo-oxep/upd/" is all the server needs.
//
//   pexo_publish NEW_PROGRAM_FOLDER SERVER_FOLDER [--info TEXT] [--notes FILE]
//                [--required NAME]... [--describe NAME=TEXT]...
//
// NAME is a manifest name as listed, e.g. pexo_oxep or INI\texty_eng.ini.
// Prints the listed files; errors exit with code 2.
#include <iostream>
#include <string>
#include <string_view>

#include "engine/app/global.h"
#include "engine/update/publish.h"

namespace {

int Usage() {
  std::cerr << "usage: pexo_publish NEW_PROGRAM_FOLDER SERVER_FOLDER [--info TEXT] [--notes FILE]\n"
               "                    [--required NAME]... [--describe NAME=TEXT]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  pexo::update::PublishOptions options;
  options.programFolder = argv[1];
  options.serverFolder = argv[2];
  options.version = std::string(pexo::constants::ProgramVersion);
  options.today = pexo::Now();
  for (int i = 3; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--info") {
      options.info = value;
    } else if (option == "--notes") {
      options.notes = value;
    } else if (option == "--required") {
      options.required.push_back(value);
    } else if (option == "--describe") {
      const auto equals = value.find('=');
      if (equals == std::string::npos) return Usage();
      options.descriptions.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else {
      return Usage();
    }
  }
  try {
    for (const std::string& name : pexo::update::PublishUpdate(options)) std::cout << name << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pexo_publish: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
