/*
 * Hashes the program's files with MD5 and lists the files an update covers. FilesWithExtension
 * yields the sorted regular files of one folder for one Pattern. UpdateCoveredFiles turns those
 * into manifest names with a backslash before the file name, while BuildFileHashCache hashes the
 * same files into "name;MD5" entries. Both walk kCachePatterns in the same order, and only
 * UpdateCoveredFiles adds kDefinitionPatterns.
 */
#include "engine/update/hash_cache.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "engine/update/update_paths.h"

namespace pexo::update {
namespace {

// No file of the program folder that an update covers is larger.
constexpr std::uintmax_t kMaxHashedFileSize = 256u << 20;

// Regular files of `folder` whose extension is `ext` (".ini"), any case, sorted.
std::vector<std::string> FilesWithExtension(const std::filesystem::path& folder, std::string_view ext) {
  std::vector<std::string> names;
  // Errors go to `ec` instead of throwing, so a missing or unreadable folder simply yields an
  // empty list.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    // symlink_status does not follow links, so a link to a regular file is skipped rather than
    // taken.
    if (!std::filesystem::is_regular_file(entry.symlink_status(ec))) continue;
    const std::string name = entry.path().filename().string();
    // The size test keeps a file named only by the extension (".ini") out of the list.
    if (name.size() > ext.size() && EndsWithIgnoringCase(name, ext))
      names.push_back(name);
  }
  // Plain byte order, so upper case sorts before lower case ("B.ini" before "a.ini").
  std::sort(names.begin(), names.end());
  return names;
}

struct Pattern {
  std::string_view folder;  // empty: the program folder
  std::string_view ext;
};
constexpr Pattern kCachePatterns[] = {{"", ".rtf"}, {folders::Hlp, ".ths"}, {"", ".so"}, {folders::Ini, ".ini"}};
constexpr Pattern kDefinitionPatterns[] = {{folders::Def, ".df5"}, {folders::Def, ".df6"}};

// The folder is joined with a backslash on every platform, e.g. a folder F and "a.ini" give
// "F\a.ini".
std::string ManifestName(std::string_view folder, const std::string& name) {
  return folder.empty() ? name : std::string(folder) + "\\" + name;
}

}  // namespace

std::string FileMd5Hex(const std::filesystem::path& path) {
  // The file is read with kMaxHashedFileSize as the limit, and an empty result throws.
  std::optional<Bytes> content = ReadWholeFile(path, kMaxHashedFileSize);
  if (!content) throw InOutError("Cannot open file \"" + path.string() + "\"");
  return Md5Hex(*content);
}

std::vector<std::string> UpdateCoveredFiles(const std::filesystem::path& programFolder, bool withDefinitions) {
  std::vector<std::string> names;
  std::error_code ec;
  // The program file is listed only when it is a regular file itself, not a link to one.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(programFolder / kProgramFileName, ec)))
    names.emplace_back(kProgramFileName);
  auto add = [&](const Pattern& p) {
    for (const std::string& name : FilesWithExtension(programFolder / p.folder, p.ext))
      names.push_back(ManifestName(p.folder, name));
  };
  for (const Pattern& p : kCachePatterns) add(p);
  if (withDefinitions)
    for (const Pattern& p : kDefinitionPatterns) add(p);
  return names;
}

void BuildFileHashCache(const std::filesystem::path& programFolder, std::string_view argument,
                        std::vector<std::string>& cache, bool& hashCacheBuilt) {
  // The cache is rebuilt when the rebuild argument is given, even if it was built before, or when
  // it was never built.
  if (argument != kRebuildHashesArgument && hashCacheBuilt) return;
  cache.clear();
  try {
    auto add = [&](const std::filesystem::path& path) {
      // Only the file name goes into the entry, without its folder, e.g. "x.ths;" followed by 32
      // hexadecimal digits.
      cache.push_back(path.filename().string() + ";" + FileMd5Hex(path));
    };
    // The program file comes first and is added without a check, so a missing one throws here and
    // leaves the cache empty.
    add(programFolder / kProgramFileName);
    for (const Pattern& p : kCachePatterns)
      for (const std::string& name : FilesWithExtension(programFolder / p.folder, p.ext))
        add(programFolder / p.folder / name);
    // Reached only when every file was hashed; any throw leaves the flag as it was.
    hashCacheBuilt = true;
  } catch (const std::exception&) {
    // The entries made so far stay; the next start tries again.
  }
}

}  // namespace pexo::update
