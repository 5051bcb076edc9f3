// The maker's tool for language files: builds a signed file from its UTF-8
// source, and checks the signature of an existing file.
//
//   langtool build <source> <texty_xxx.ini>
//   langtool verify <texty_xxx.ini>
//
// verify prints OK (exit code 0) or the signature the file's texts call for
// (exit code 1). Errors exit with code 2.
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/base/file_io.h"
#include "engine/language/ini_reader.h"
#include "engine/language/language.h"

namespace {

int Usage() {
  std::cerr << "usage: langtool build <source> <output.ini>\n"
               "       langtool verify <file.ini>\n";
  return 2;
}

int Build(const std::string& source_path, const std::string& output_path) {
  const auto source = pexo::ReadWholeFile(source_path, pexo::kIniMaxFileSize);
  if (!source) {
    std::cerr << "langtool: cannot read " << source_path << "\n";
    return 2;
  }
  try {
    const std::string_view text(reinterpret_cast<const char*>(source->data()), source->size());
    pexo::WriteFileReplacing(output_path, pexo::BuildLanguageFile(text));
  } catch (const pexo::LanguageSourceError& e) {
    std::cerr << source_path << ": " << e.what() << "\n";
    return 2;
  }
  return 0;
}

int Verify(const std::string& path) {
  const pexo::IniLoadResult loaded = pexo::LoadIniFile(path);
  if (loaded.state != pexo::IniFileState::Read) {
    std::cerr << "langtool: cannot read " << path << "\n";
    return 2;
  }
  if (pexo::VerifyLanguageSignature(loaded.file)) {
    std::cout << "OK\n";
    return 0;
  }
  std::cout << pexo::LanguageSignature(loaded.file) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (command == "verify" && argc == 3) return Verify(argv[2]);
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "langtool: " << e.what() << "\n";
    return 2;
  }
}
