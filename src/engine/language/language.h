// The interface language: the table of the seven languages, the language file
// of the current language with text lookup by number, the signature that
// tells whether a file's texts were changed after signing, the text ids of
// layout captions ("Nova hra~2") and the maker's builder of signed files.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/record_io.h"
#include "engine/language/ini_reader.h"

namespace pexo {

inline constexpr int kLanguageCount = 7;
// Every language file holds at least the texts 0 to 174, those of the
// classic program; a file that lacks one of them is cut short or no language
// file, and cannot speak. (Texts added later may be missing in an older file.)
inline constexpr int kClassicTextCount = 175;
// Stands for a text id that the current language file does not hold.
inline constexpr std::string_view kMissingText = "-text-";
// Code of every index outside the table; no such file normally exists.
inline constexpr std::string_view kUnknownLanguageCode = "xxx";
// The signed run of texts stops at the first id that is absent or holds this.
inline constexpr std::string_view kTextRunEnd = "-----";
// Ids 0 to 999,999 at most take part in a signature.
inline constexpr int kMaxSignedTexts = 1000000;

inline constexpr std::string_view kTextSection = "text";
inline constexpr std::string_view kSignSection = "sign";
// The values of section "sign" that the signature covers, in this order,
// and the key that holds the signature itself.
inline constexpr std::string_view kSignedDescriptionKeys[] = {"author", "version", "date", "language"};
inline constexpr std::string_view kSignatureKey = "sign";

// "svk", "cze", "eng", "deu", "hun", "pol", "ukr" for 0 to 6, "xxx" otherwise.
std::string_view LanguageCode(int index);
// The ISO 639-1 code of the language ("sk", "cs", "en", "de", "hu", "pl",
// "uk"), which names the translations of Qt's own texts; empty outside the table.
std::string_view LanguageIsoCode(int index);
// The caption of the language's item in the language menu ("0 - Slovenčina");
// empty for an index outside the table.
std::string_view LanguageItemCaption(int index);
// "texty_" + code + ".ini".
std::string LanguageFileName(int index);
// The language file inside the folder INI of the program folder.
std::filesystem::path LanguageFilePath(const std::filesystem::path& program_folder, int index);

// The message and caption shown when the file of the chosen language does not
// exist. They are fixed Slovak texts: there is no language file to take them
// from.
std::string MissingLanguageFileText(std::string_view file_name);
inline constexpr std::string_view kMissingLanguageFileCaption = "Chyba";

// The signature of a language file: StreamSignature over the low byte of
// every UTF-16 code unit of the texts 0, 1, 2, ... up to the first absent id
// or "-----", then of the values author, version, date and language of
// section "sign". Texts after a gap and other sections do not count.
std::string LanguageSignature(const IniFile& file);
// Whether the stored value "sign" of section "sign" equals the signature;
// an absent value never does.
bool VerifyLanguageSignature(const IniFile& file);

// A caption whose text id is not a decimal number ("Menu~x"). It ends the
// translation pass and goes to the error report.
class TextIdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text id of a caption: the part after its first "~" up to the next "~"
// or the end. nullopt when there is no "~" or that part is empty; throws
// TextIdError when the part is not a decimal 32-bit integer.
std::optional<int> CaptionTextId(std::string_view caption);

// Replaces "#1", "#2", "#3", ... in turn by `values`, each its first
// occurrence only, with the rule of Replace: a text that lacks one of the
// placeholders gives the empty text.
std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values);

struct LanguageLoadResult {
  // The signature verdict, also kept as LanguageVerified().
  bool verified = false;
  // No file exists for the language. The caller shows
  // MissingLanguageFileText(file_name) with kMissingLanguageFileCaption and
  // closes the main window; until then every text reads "-text-".
  bool file_missing = false;
  // The file exists but cannot speak: it cannot be read, or it lacks one of
  // the texts 0 to kClassicTextCount - 1.
  bool file_damaged = false;
  std::string file_name;

  // Whether the file can be spoken from.
  bool Usable() const { return !file_missing && !file_damaged; }
};

// The current interface language. One object exists; the windows are given it.
class Language {
 public:
  explicit Language(std::filesystem::path program_folder);

  // Makes language `index` current, whether or not its file exists: the
  // index is taken first and the open file is replaced (a missing or
  // unreadable file reads as one without entries).
  LanguageLoadResult LoadLanguage(int index);

  // The text `id` of the current language; "-text-" when the file lacks it.
  std::string LanguageText(int id) const;
  // LanguageText(id) with its placeholders filled (FillPlaceholders).
  std::string FormatText(int id, std::initializer_list<std::string_view> values) const;
  // What the translation pass puts in place of a caption: the text of its id
  // (the whole caption is replaced), or the caption itself when it has none.
  // Throws TextIdError like CaptionTextId.
  std::string TranslateCaption(std::string_view caption) const;

  int LanguageIndex() const { return index_; }
  bool LanguageVerified() const { return verified_; }
  void SetLanguageVerified(bool verified) { verified_ = verified; }
  const IniFile& File() const { return file_; }

 private:
  std::filesystem::path program_folder_;
  IniFile file_;
  int index_ = 0;
  bool verified_ = false;
};

// The language the program starts in: the one of the settings (`wanted`)
// when its file can be used, else Slovak, else the first language, in table
// order, whose file can. Only when no language file can be used is the
// wanted one left current and its failure returned, and the program cannot
// speak.
struct StartLanguage {
  LanguageLoadResult loaded;
  // Another language than the wanted one is current; `wanted_file` names
  // the file that failed, for the notice shown once.
  bool fell_back = false;
  std::string wanted_file;
};
StartLanguage LoadStartLanguage(Language& language, int wanted);

// A source that cannot become a language file, with the line at fault.
class LanguageSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds a signed language file from its UTF-8 source: UTF-16LE with the
// byte-order mark, CR LF line ends, section "text" with the ids in order and
// section "sign" with the four descriptions and the signature.
//
// The source holds a section [text] with "id=text" lines and a section [sign]
// with author, version, date and language; blank lines and lines starting
// with ";" are skipped. It is refused when a text would not read back exactly
// as written (enclosing quotation marks, more than 2047 characters, invalid
// UTF-8), when the ids do not run from 0 without a gap, or when a text holds
// "~" or is "-----".
Bytes BuildLanguageFile(std::string_view source);

}  // namespace pexo
