// The settings file DAT/nastavenia.dat: the user's three settings and the
// values kept from one run to the next, as INI text (TSupraINI), compressed
// with bzip2 and enciphered with Blowfish under SettingsKeyString.
#pragma once

#include <array>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/record_io.h"
#include "engine/formats/supra_ini.h"

namespace pexo {

// Sections and keys of the file.
namespace settings_key {
inline constexpr std::string_view Nastavenia = "Nastavenia";
inline constexpr std::string_view Ine = "Ine";
inline constexpr std::string_view HasheSuborov = "HasheSuborov";
inline constexpr std::string_view UpdateOdmietnute = "UpdateOdmietnute";
// The extras beyond the classic game, in a section of their own that older
// copies of the program ignore.
inline constexpr std::string_view Doplnky = "Doplnky";
inline constexpr std::string_view JedineRiesenie = "JedineRiesenie";
inline constexpr std::string_view PrisnaKontrola = "PrisnaKontrola";
inline constexpr std::string_view ZvyraznitCislicu = "ZvyraznitCislicu";
inline constexpr std::string_view ZnackyVRiadku = "ZnackyVRiadku";
inline constexpr std::string_view OznacitKonflikty = "OznacitKonflikty";
inline constexpr std::string_view VelkostOkien = "VelkostOkien";

inline constexpr std::string_view GenerovatJedinecne = "GenerovatJedinecne";
inline constexpr std::string_view KontrolovatNV = "KontrolovatNV";
inline constexpr std::string_view Meno = "Meno";
inline constexpr std::string_view PoslednyDatum = "PoslednyDatum";
inline constexpr std::string_view PZAM = "PZAM";
inline constexpr std::string_view MlgJazykNastaveny = "Mlg_Jazyk_Nastaveny";
inline constexpr std::string_view HelpLeft = "help_l";
inline constexpr std::string_view HelpTop = "help_t";
inline constexpr std::string_view HelpWidth = "help_w";
inline constexpr std::string_view HelpHeight = "help_h";
inline constexpr std::string_view NajlepsiCas = "NajlepsiCas";
inline constexpr std::string_view Pocet = "Pocet";
inline constexpr std::string_view PrvyKrat = "PrvyKrat";
}  // namespace settings_key

// The name box of the settings dialog holds at most this many characters.
inline constexpr std::size_t kSettingsNameLength = 32;
// A settings file is a few kilobytes; a larger one is not ours and is not
// read into memory.
inline constexpr std::uintmax_t kMaxSettingsFileSize = 4u << 20;

// The sizes the windows can be drawn at, in per cent of their design size.
inline constexpr std::array<int, 5> kWindowScales = {100, 125, 150, 175, 200};
// `percent` when it is one of kWindowScales, else 100.
int ValidWindowScale(long long percent);

// Every value of the settings file, with its default. The first three are
// the controls of the settings dialog; the rest are program-wide values.
struct Settings {
  // Nastavenia/GenerovatJedinecne, CheckBox1: never deal a square dealt before.
  bool uniqueSquares = true;
  // Nastavenia/KontrolovatNV, CheckBox2: run the update check at every start.
  bool checkUpdates = false;
  // Nastavenia/Meno, Edit1: the player's name, at most 32 characters.
  std::string playerName = std::string(constants::DefaultPlayerName);
  // Ine/PoslednyDatum: the moment of the previous exit (default: now).
  DateTime lastExit = 0;
  // Ine/PZAM: month 1-12 of the last update check (default: this month).
  int updateCheckMonth = 1;
  // Ine/Mlg_Jazyk_Nastaveny: index 0-6 of the interface language.
  int languageIndex = 0;
  // Ine/help_l, help_t, help_w, help_h: the help window, in screen pixels.
  int helpLeft = 30;
  int helpTop = 30;
  int helpWidth = 800;
  int helpHeight = 500;
  // Ine/NajlepsiCas: the best solving time as a time of day; 23:59:59 means
  // there is none yet.
  DateTime bestTime = NoBestTime();
  // HasheSuborov/0 .. Pocet-1: "file name;MD5" of the update check's cache.
  std::vector<std::string> fileHashCache;
  // HasheSuborov/PrvyKrat: the cache has been built once.
  bool hashCacheBuilt = false;
  // UpdateOdmietnute/0 .. Pocet-1: upper-cased names of declined updates.
  std::vector<std::string> refusedUpdates;
  // Doplnky/JedineRiesenie: deal only puzzles with a single solution.
  bool singleSolution = false;
  // Doplnky/PrisnaKontrola: the board check compares every shown sum too.
  bool strictCheck = false;
  // Doplnky/ZvyraznitCislicu: the digit of the focused cell stands out in
  // every cell that holds it.
  bool digitHighlight = false;
  // Doplnky/ZnackyVRiadku: a digit placed in a cell removes its pencil marks
  // from the cell's row and column (on unless switched off).
  bool marksFollowEntries = true;
  // Doplnky/OznacitKonflikty: repeated digits and cages that miss their sum
  // are drawn in a colour of their own on the board.
  bool markConflicts = false;
  // Doplnky/VelkostOkien: the size of every window in per cent, one of
  // kWindowScales; it takes effect at the next start.
  int windowScale = 100;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The defaults; `now` gives the last run date and the month of the update check.
Settings DefaultSettings(DateTime now);

enum class SettingsFileState {
  Missing,  // no file: the defaults
  Read,     // read and taken over
  Damaged,  // not a settings file of this program (damaged, cut, foreign): the defaults
};

struct SettingsLoadResult {
  Settings settings;
  SettingsFileState state = SettingsFileState::Missing;
};

// The values of an INI store; a missing key or an integer that is not a
// number gives that key's default.
Settings SettingsFromIni(const TSupraINI& ini, DateTime now);
// A fresh store with every key, `now` as PoslednyDatum; an empty list leaves
// no entry in its section, not even Pocet.
TSupraINI SettingsToIni(const Settings& settings, DateTime now, char decimalSeparator = '.');

// The bytes of a settings file and back. DecodeSettings never throws: bytes
// that do not decipher and decompress give the defaults and Damaged.
Bytes EncodeSettings(const Settings& settings, DateTime now, char decimalSeparator = '.');
SettingsLoadResult DecodeSettings(Bytes file, DateTime now, char decimalSeparator = '.');

// DAT/nastavenia.dat of the copy.
std::filesystem::path SettingsFilePath(const Folders& copy);

// Reads the settings file; never throws and never shows anything: whatever
// is wrong with the file gives the defaults, which the next save replaces.
SettingsLoadResult LoadSettings(const std::filesystem::path& path, DateTime now, char decimalSeparator = '.');
// Writes the settings file through a temporary file renamed over the old one,
// with `now` as PoslednyDatum. Throws InOutError when it cannot be written.
void SaveSettings(const std::filesystem::path& path, const Settings& settings, DateTime now,
                  char decimalSeparator = '.');

}  // namespace pexo
