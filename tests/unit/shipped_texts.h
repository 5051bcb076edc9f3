// The texts of the shipped languages, for tests that read what the program
// says in them.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/language/ini_reader.h"
#include "engine/language/language.h"
#include "engine/language/text_ids.h"

namespace pexo::test {

// The texts of a shipped language ("eng"), built from its source in
// assets/lang as the build signs it.
inline TextLookup ShippedTexts(const std::string& code) {
  std::ifstream in(std::filesystem::path(PEXO_ASSETS_DIR) / "lang" / (code + ".txt"), std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  auto ini = std::make_shared<const IniFile>(IniFile::Parse(BuildLanguageFile(source.str())));
  return [ini](int id) { return ini->Find("text", std::to_string(id)).value_or("-text-"); };
}

}  // namespace pexo::test
