/*
 * Builds the language menu from the language files found in the program folder and switches the
 * current language when an item is chosen. If the new file cannot be used, the previous language
 * is restored; if it is unverified, a warning text is prepared.
 */
#include "engine/language/language_menu.h"

#include <system_error>

namespace pexo {

std::vector<LanguageMenuItem> LanguageMenuItems(const std::filesystem::path& program_folder) {
  std::vector<LanguageMenuItem> items;
  for (int index = 0; index < kLanguageCount; ++index) {
    std::error_code error;
    // The error_code form makes a folder that cannot be read count as a missing file, so it is
    // skipped instead of throwing.
    if (!std::filesystem::is_regular_file(LanguageFilePath(program_folder, index), error)) continue;
    items.push_back({index, kLanguageItemTagBase + index, std::string(LanguageItemCaption(index))});
  }
  return items;
}

LanguageChoice ChooseLanguage(Language& language, int tag) {
  LanguageChoice choice;
  choice.question = language.LanguageText(text_id::LanguageChanged);
  choice.question_caption = language.LanguageText(text_id::LanguageChangedCaption);
  // A full copy of the current language, so that a failed load can be undone by assigning it back.
  const Language before = language;
  choice.loaded = language.LoadLanguage(tag - kLanguageItemTagBase);
  if (!choice.loaded.Usable()) {
    // A file that vanished or cannot speak never takes the place of the
    // language in use.
    language = before;
    return choice;
  }
  language.SetLanguageVerified(choice.loaded.verified);
  if (!choice.loaded.verified) {
    choice.warning = language.LanguageText(text_id::LanguageUnsigned);
    choice.warning_caption = language.LanguageText(text_id::LanguageUnsignedCaption);
  }
  return choice;
}

}  // namespace pexo
