// The language menu: one item per language file present beside the program,
// and the choice of a language with the texts the window shows about it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/language/language.h"
#include "engine/language/text_ids.h"

namespace pexo {

// Tag of a language item: this base plus the language index.
inline constexpr int kLanguageItemTagBase = 1000;

struct LanguageMenuItem {
  int index = 0;
  int tag = kLanguageItemTagBase;
  std::string caption;  // "0 - Slovenčina"; never translated
};

// The items of the languages 0 to 6, in this order, whose files exist in INI
// of the program folder; languages without a file get no item.
std::vector<LanguageMenuItem> LanguageMenuItems(const std::filesystem::path& program_folder);

// What choosing a language led to; the window shows it.
struct LanguageChoice {
  LanguageLoadResult loaded;
  // The question whether to close the program, in the language that was
  // current before the choice; asked only when the new file is signed.
  std::string question;
  std::string question_caption;
  // The warning about an unsigned file, in the newly loaded language.
  std::string warning;
  std::string warning_caption;
};

// Makes the language of item `tag` current. The question texts are taken
// before the new file is loaded. A file that fails its signature stays
// current all the same (messages use it and it is saved at exit). A file
// that has vanished since the menu was built, or is damaged, leaves the
// previous language loaded and current.
LanguageChoice ChooseLanguage(Language& language, int tag);

}  // namespace pexo
