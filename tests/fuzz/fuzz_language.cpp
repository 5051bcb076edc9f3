// Language files and the update manifest's INI text: the reader (UTF-16LE or
// Windows-1250), the signature check, text lookup by number and the
// translation of captions, as the program does them on a file in INI/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/language/ini_reader.h"
#include "engine/language/language.h"
#include "fuzz_support.h"

using namespace pexo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IniFile file = IniFile::Parse(std::span<const std::uint8_t>(data, size));
  const std::string signature = LanguageSignature(file);
  PEXO_FUZZ_CHECK(signature.size() == 32);
  const bool verified = VerifyLanguageSignature(file);
  PEXO_FUZZ_CHECK(verified == (file.Find(kSignSection, kSignatureKey) == signature));
  for (int id = 0; id < 8; ++id) {
    if (const auto units = file.FindUnits(kTextSection, std::to_string(id))) {
      PEXO_FUZZ_CHECK(units->size() <= kIniValueMaxUnits);
    }
  }

  // The same bytes as the language file of the program folder.
  const std::filesystem::path folder = fuzz::Scratch().path();
  fuzz::PutFile(LanguageFilePath(folder, 2), std::span<const std::uint8_t>(data, size));
  Language language(folder);
  const LanguageLoadResult loaded = language.LoadLanguage(2);
  PEXO_FUZZ_CHECK(!loaded.file_missing && loaded.verified == verified);
  for (int id : {0, 1, 2, 73, 131, 174}) {
    const std::string text = language.LanguageText(id);
    (void)language.FormatText(id, {"1", "2", "3"});
    // A text of a caption may itself hold "~": translating it again is what
    // a window shown twice does.
    try {
      (void)language.TranslateCaption(text);
      (void)language.TranslateCaption("Nova hra~" + std::to_string(id));
    } catch (const TextIdError&) {
    }
  }
  return 0;
}
