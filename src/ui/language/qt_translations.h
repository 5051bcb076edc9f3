// Qt's own texts (Yes, No, OK, Cancel, the file dialogs) in the interface
// language, so a Slovak window shows no English buttons.
#pragma once

namespace pexo::ui {

// Replaces the translations of Qt's texts by those of the language with this
// index. Returns false when the system has none for it (Qt's English stays).
bool UseQtTranslations(int languageIndex);

}  // namespace pexo::ui
