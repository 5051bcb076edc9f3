/*
 * Turns a Settings record into the bytes of the settings file and back. SettingsToIni puts every
 * value into a TSupraINI store, and EncodeSettings emits that store as text, compresses it and
 * enciphers it. DecodeSettings undoes those two steps in reverse order, then SettingsFromIni reads
 * the values out. LoadSettings and SaveSettings add the file on disk: a missing file, a read that
 * throws InOutError, or bytes that do not decipher and decompress give the defaults with Missing
 * or Damaged, and write errors are not caught here.
 */
#include "engine/formats/settings_store.h"

#include <algorithm>
#include <system_error>

#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"

namespace pexo {
namespace {

namespace k = settings_key;

// Settings text inflates to a few kilobytes; this bound keeps a crafted file
// from filling memory.
constexpr std::size_t kMaxSettingsText = 16u << 20;

// Reads a list stored as Pocet plus the keys "0" to Pocet-1, and an index missing from the store
// reads as an empty string. Example: Pocet=1000000 in a store of 40 entries reads only 40 keys,
// while a negative or non-numeric Pocet gives an empty list.
std::vector<std::string> ReadList(const TSupraINI& ini, std::string_view section) {
  // A damaged count must not make the start allocate billions of entries:
  // no list can hold more entries than the whole file has.
  const long long count = std::min<long long>(ini.ReadInteger(section, k::Pocet, 0),
                                              static_cast<long long>(ini.Count()));
  std::vector<std::string> list;
  for (long long i = 0; i < count; ++i) list.push_back(ini.ReadString(section, std::to_string(i), ""));
  return list;
}

// An empty list writes nothing, so ReadList later finds no Pocet and gives the empty list again.
void WriteList(TSupraINI& ini, std::string_view section, const std::vector<std::string>& list) {
  if (list.empty()) return;
  ini.WriteInteger(section, k::Pocet, static_cast<long long>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) ini.WriteString(section, std::to_string(i), list[i]);
}

// Encoding and decoding both build their cipher here, so the two use the same kind and key.
HashedKeyCipher SettingsCipher() { return HashedKeyCipher(BlockCipherKind::Blowfish448, constants::SettingsKeyString); }

}  // namespace

// Only the listed values pass: 150 stays 150, while 130 or a negative number becomes 100.
int ValidWindowScale(long long percent) {
  for (int scale : kWindowScales)
    if (percent == scale) return scale;
  return 100;
}

// Starts from the member defaults of Settings and fills the two values that depend on the clock.
Settings DefaultSettings(DateTime now) {
  Settings s;
  s.lastExit = now;
  s.updateCheckMonth = DecodeDateTime(now).month;
  return s;
}

// Each value falls back to the matching field of DefaultSettings(now) when its key is absent, so a
// file without the Doplnky section yields the classic settings.
Settings SettingsFromIni(const TSupraINI& ini, DateTime now) {
  const Settings d = DefaultSettings(now);
  Settings s;
  s.uniqueSquares = ini.ReadBool(k::Nastavenia, k::GenerovatJedinecne, d.uniqueSquares);
  s.checkUpdates = ini.ReadBool(k::Nastavenia, k::KontrolovatNV, d.checkUpdates);
  // Cut by Utf8Left to kSettingsNameLength, so a longer name edited into the file cannot overfill
  // the name box.
  s.playerName = Utf8Left(ini.ReadString(k::Nastavenia, k::Meno, d.playerName), kSettingsNameLength);
  s.lastExit = ini.ReadFloat(k::Ine, k::PoslednyDatum, d.lastExit);
  s.updateCheckMonth = ini.ReadInteger(k::Ine, k::PZAM, d.updateCheckMonth);
  s.languageIndex = ini.ReadInteger(k::Ine, k::MlgJazykNastaveny, d.languageIndex);
  s.helpLeft = ini.ReadInteger(k::Ine, k::HelpLeft, d.helpLeft);
  s.helpTop = ini.ReadInteger(k::Ine, k::HelpTop, d.helpTop);
  s.helpWidth = ini.ReadInteger(k::Ine, k::HelpWidth, d.helpWidth);
  s.helpHeight = ini.ReadInteger(k::Ine, k::HelpHeight, d.helpHeight);
  s.bestTime = ini.ReadFloat(k::Ine, k::NajlepsiCas, d.bestTime);
  s.fileHashCache = ReadList(ini, k::HasheSuborov);
  // PrvyKrat shares its section with the list, but its name is no number, so it never collides
  // with the indexed keys.
  s.hashCacheBuilt = ini.ReadBool(k::HasheSuborov, k::PrvyKrat, d.hashCacheBuilt);
  s.refusedUpdates = ReadList(ini, k::UpdateOdmietnute);
  s.singleSolution = ini.ReadBool(k::Doplnky, k::JedineRiesenie, d.singleSolution);
  s.strictCheck = ini.ReadBool(k::Doplnky, k::PrisnaKontrola, d.strictCheck);
  s.digitHighlight = ini.ReadBool(k::Doplnky, k::ZvyraznitCislicu, d.digitHighlight);
  s.marksFollowEntries = ini.ReadBool(k::Doplnky, k::ZnackyVRiadku, d.marksFollowEntries);
  s.markConflicts = ini.ReadBool(k::Doplnky, k::OznacitKonflikty, d.markConflicts);
  // A scale edited to any value outside kWindowScales comes back as 100.
  s.windowScale = ValidWindowScale(ini.ReadInteger(k::Doplnky, k::VelkostOkien, d.windowScale));
  return s;
}

// The first two sections are always written in full, while the list sections and the Doplnky keys
// appear only as their values require.
TSupraINI SettingsToIni(const Settings& s, DateTime now, char decimalSeparator) {
  TSupraINI ini(decimalSeparator);
  ini.WriteBool(k::Nastavenia, k::GenerovatJedinecne, s.uniqueSquares);
  ini.WriteBool(k::Nastavenia, k::KontrolovatNV, s.checkUpdates);
  ini.WriteString(k::Nastavenia, k::Meno, s.playerName);
  // The moment of this exit, never the value read at the start.
  ini.WriteFloat(k::Ine, k::PoslednyDatum, now);
  ini.WriteInteger(k::Ine, k::PZAM, s.updateCheckMonth);
  ini.WriteInteger(k::Ine, k::MlgJazykNastaveny, s.languageIndex);
  ini.WriteInteger(k::Ine, k::HelpLeft, s.helpLeft);
  ini.WriteInteger(k::Ine, k::HelpTop, s.helpTop);
  ini.WriteInteger(k::Ine, k::HelpWidth, s.helpWidth);
  ini.WriteInteger(k::Ine, k::HelpHeight, s.helpHeight);
  ini.WriteFloat(k::Ine, k::NajlepsiCas, s.bestTime);
  WriteList(ini, k::HasheSuborov, s.fileHashCache);
  ini.WriteBool(k::HasheSuborov, k::PrvyKrat, s.hashCacheBuilt);
  WriteList(ini, k::UpdateOdmietnute, s.refusedUpdates);
  // Written only when switched on, so that the file of a player who keeps to
  // the classic game stays as it was.
  if (s.singleSolution) ini.WriteBool(k::Doplnky, k::JedineRiesenie, true);
  if (s.strictCheck) ini.WriteBool(k::Doplnky, k::PrisnaKontrola, true);
  if (s.digitHighlight) ini.WriteBool(k::Doplnky, k::ZvyraznitCislicu, true);
  // This option defaults to on, so it is stored only when off, as 0.
  if (!s.marksFollowEntries) ini.WriteBool(k::Doplnky, k::ZnackyVRiadku, false);
  if (s.markConflicts) ini.WriteBool(k::Doplnky, k::OznacitKonflikty, true);
  // Checked again on the way out, so a windowScale of 130 held in memory is stored as 100.
  if (s.windowScale != 100) ini.WriteInteger(k::Doplnky, k::VelkostOkien, ValidWindowScale(s.windowScale));
  return ini;
}

// The order is INI text, then compression, then the cipher, and DecodeSettings must undo these in
// reverse.
Bytes EncodeSettings(const Settings& settings, DateTime now, char decimalSeparator) {
  Bytes stream = SettingsToIni(settings, now, decimalSeparator).EmitBytes();
  CompressStream(stream);
  SettingsCipher().Encipher(stream);
  return stream;
}

SettingsLoadResult DecodeSettings(Bytes file, DateTime now, char decimalSeparator) {
  // Starts as the defaults with state Read, and every early return below sets Damaged.
  SettingsLoadResult result{DefaultSettings(now), SettingsFileState::Read};
  if (file.empty()) {
    result.state = SettingsFileState::Damaged;  // cut to nothing
    return result;
  }
  try {
    // Deciphering comes first because compression was applied before the cipher, and the inflated
    // text is capped at kMaxSettingsText.
    SettingsCipher().Decipher(file);
    DecompressStream(file, kMaxSettingsText);
  } catch (const StreamError&) {
    // Damaged, cut short or written under another key: nothing of it is
    // trusted, the defaults stand and the next save replaces the file.
    result.state = SettingsFileState::Damaged;
    return result;
  }
  // The parse skips lines it cannot use, and SettingsFromIni supplies defaults for any keys that
  // are absent.
  TSupraINI ini(decimalSeparator);
  ini.ParseBytes(file);
  result.settings = SettingsFromIni(ini, now);
  return result;
}

std::filesystem::path SettingsFilePath(const Folders& copy) {
  return copy.Dat() / "nastavenia.dat";
}

SettingsLoadResult LoadSettings(const std::filesystem::path& path, DateTime now, char decimalSeparator) {
  std::error_code ec;
  // The error_code overload returns false when the check itself fails, so that case also counts as
  // Missing.
  if (!std::filesystem::exists(path, ec)) return {DefaultSettings(now), SettingsFileState::Missing};
  std::optional<Bytes> file;
  try {
    file = ReadWholeFile(path, kMaxSettingsFileSize);
  } catch (const InOutError&) {
    file.reset();  // far too large to be ours
  }
  // Reached only when the read threw InOutError.
  if (!file) return {DefaultSettings(now), SettingsFileState::Damaged};
  return DecodeSettings(std::move(*file), now, decimalSeparator);
}

// Encoding finishes before the file is touched, so an exception while encoding leaves the old file
// in place.
void SaveSettings(const std::filesystem::path& path, const Settings& settings, DateTime now, char decimalSeparator) {
  const Bytes file = EncodeSettings(settings, now, decimalSeparator);
  WriteFileReplacing(path, file);
}

}  // namespace pexo
