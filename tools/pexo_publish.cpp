// The maker's tool for the update server: builds a signed server folder from
// a new program folder. Serving that folder at an address ending in
// "/pexo-oxep/upd/" is all the server needs.
//
//   pexo_publish keygen KEY_FILE
//   pexo_publish NEW_PROGRAM_FOLDER SERVER_FOLDER --key KEY_FILE [--info TEXT]
//                [--notes FILE] [--required NAME]... [--describe NAME=TEXT]...
//
// keygen makes a new signing key (the file readable by its owner alone) and
// prints its public key, which the game is built with
// (-DPEXO_UPDATE_PUBLIC_KEY=...). NAME is a manifest name as listed, e.g.
// pexo_oxep or INI\texty_eng.ini. Prints the listed files; errors exit with
// code 2.
#include <iostream>
#include <string>
#include <string_view>

#include "engine/base/global.h"
#include "engine/update/publish.h"

namespace {

int Usage() {
  std::cerr << "usage: pexo_publish keygen KEY_FILE\n"
               "       pexo_publish NEW_PROGRAM_FOLDER SERVER_FOLDER --key KEY_FILE [--info TEXT] [--notes FILE]\n"
               "                    [--required NAME]... [--describe NAME=TEXT]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pexo::update;
  if (argc == 3 && std::string_view(argv[1]) == "keygen") {
    try {
      const SigningKey key = NewSigningKey();
      WriteSigningKey(argv[2], key);
      std::cout << PublicKeyText(key.publicKey) << "\n";
    } catch (const std::exception& error) {
      std::cerr << "pexo_publish: " << error.what() << "\n";
      return 2;
    }
    return 0;
  }
  if (argc < 3) return Usage();
  PublishOptions options;
  options.programFolder = argv[1];
  options.serverFolder = argv[2];
  options.version = std::string(pexo::constants::ProgramVersion);
  options.today = pexo::Now();
  std::string keyFile;
  for (int i = 3; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--key") {
      keyFile = value;
    } else if (option == "--info") {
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
  // An unsigned server would be refused by every copy of the game.
  if (keyFile.empty()) return Usage();
  try {
    options.key = ReadSigningKey(keyFile);
    for (const std::string& name : PublishUpdate(options)) std::cout << name << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pexo_publish: " << error.what() << "\n";
    return 2;
  }
  return 0;
}
