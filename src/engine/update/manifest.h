// The update manifest upd.ini, the choice of the files to offer by their
// hashes, the declined files and their month rule, and the list of chosen
// files TMP/update.dat handed to the updater.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/record_io.h"
#include "engine/language/ini_reader.h"

namespace pexo::update {

// The values of the manifest shown to the user.
struct ManifestInfo {
  long long verDatY = 0, verDatM = 0, verDatD = 0;
  long long verRel = 0;
  long long verMin = 0;
  std::string verInf;
  long long verTyp = 0;
  long long upd32Rel = 0;
};

// One listed file: <i>Subor_nazov, <i>Subor_md5, <i>Subor_nutne, <i>Subor_popis.
struct ManifestEntry {
  std::string name;
  std::string md5;
  bool required = false;
  std::string description;
};

struct Manifest {
  ManifestInfo info;
  std::vector<ManifestEntry> files;
};

// No manifest lists more files; a larger Suborov is read as this many.
inline constexpr long long kMaxManifestFiles = 100000;

// Reads section "update" of the manifest. Integers are decimal or, after 0x
// or 0X, hexadecimal; a missing or non-numeric value gives the default (the
// date of `today` for VerDatY/M/D, 0 otherwise). Texts are cut to 255
// characters.
Manifest ReadManifest(const IniFile& ini, DateTime today);

// The manifest as the server holds it: INI text in UTF-16LE with its byte
// order mark, every key in section "update". Line breaks inside texts
// become blanks.
Bytes ManifestText(const Manifest& manifest);

// A file offered in the new-version window.
struct OfferedFile {
  std::string name;
  bool required = false;
  std::string description;
};

// The hash of a listed file's local copy (32 upper-case digits), empty when
// there is none, nullopt when the name leads outside the program folder.
// Throws when a copy exists but cannot be read.
using LocalHash = std::function<std::optional<std::string>(const std::string& name)>;

// `hash` asked once per file: names that differ only in letter case (as the
// program folder matches them) share the first answer.
LocalHash OncePerFile(LocalHash hash);

// The files of `files` to offer, in the manifest's order:
// - the hash part of the first entry of `cache` ("name;MD5") that contains
//   the name (case-sensitive) equal to the manifest's hash: not offered;
// - a definition file (.DF5/.DF6) is offered only when it is missing;
// - any other file when its local hash differs from the manifest's, or when
//   both are empty;
// - never a name in `refused` (compared without case) and never a name that
//   could lead outside the program folder.
std::vector<OfferedFile> SelectUpdates(const std::vector<ManifestEntry>& files, const std::vector<std::string>& cache,
                                       const std::vector<std::string>& refused, const LocalHash& localHash);

// The hash of `name`'s copy in `programFolder`, empty when there is none,
// nullopt when the name leads outside the folder (through a symbolic link).
std::optional<std::string> LocalFileHash(const std::filesystem::path& programFolder, const std::string& name);

// Keeps the declined files by the month rule, once a check has found its
// manifest: a month above `updateCheckMonth` clears `refused`; `updateCheckMonth` becomes `month`.
// (December's list thus lasts through January and is cleared in February.)
void KeepRefusedUpdates(std::vector<std::string>& refused, int& updateCheckMonth, int month);

// What the user chose in the check list: the checked names trimmed, in
// order, and the unchecked names trimmed and upper-cased appended to
// `refused`.
struct CheckListItem {
  std::string text;
  bool checked = true;
};
std::vector<std::string> ApplyChoice(const std::vector<CheckListItem>& items, std::vector<std::string>& refused);

// The text of a check-list item: the name, and one blank after a required file.
std::string CheckListText(const OfferedFile& file);
// Whether an item's text marks a required file.
bool IsRequiredItem(std::string_view text);

// TMP/update.dat: one name per line in the ANSI code page, each line ended
// by CR LF. Writing replaces the file; reading gives the names (empty when
// the file is missing or unreadable; blank lines are skipped).
void WriteUpdateList(const std::filesystem::path& path, const std::vector<std::string>& names);
std::vector<std::string> ReadUpdateList(const std::filesystem::path& path);

// The new version's number "Y.M.D.R" when VerDatY > 0, else empty; the
// minimal version when above 0, else empty.
std::string VersionNumberText(const ManifestInfo& info);
std::string MinimalVersionText(const ManifestInfo& info);

// Whether the start-up runs the update check: at every start with
// `checkUpdates`, otherwise when the ISO week of the previous exit differs
// from today's (years are not compared).
bool UpdateCheckDueAtStart(bool checkUpdates, DateTime lastExit, DateTime today);

}  // namespace pexo::update
