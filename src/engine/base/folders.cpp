/*
 * Decides where a copy of the program keeps its files. OfThisProgram takes the executable's folder
 * from ProgramFolder, and RunsInstalled judges it by its canonical path and by FolderWritable. The
 * result is either a Portable copy, with every folder equal to the program folder, or an Installed
 * one, whose data, state and cache folders come from XdgBaseFoldersOfProcess, which reads the
 * environment and falls back on the user database for the home. UnwritableDataFolders then tests
 * each of DataFolders with the same FolderWritable check.
 */
#include "engine/base/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/global.h"

namespace pexo {

namespace {

// An absolute value wins; otherwise the default under `home`, or an empty path without a home.
// Example: value "rel/x", home "/home/p" and fallback ".cache" give "/home/p/.cache".
std::filesystem::path BaseFolder(std::string_view value, std::string_view home, std::string_view fallback) {
  const std::filesystem::path own(value);
  if (own.is_absolute()) return own;
  if (home.empty()) return {};
  return std::filesystem::path(home) / fallback;
}

// An unset variable and one set to the empty text both give an empty view, so callers treat them
// alike.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// $HOME, else the home folder the user database gives this user.
std::string HomeFolder() {
  if (const std::string_view home = Environment("HOME"); !home.empty()) return std::string(home);
  // sysconf gives -1 when the system states no limit; a 16384-byte buffer for getpwuid_r is used
  // then.
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // The entry counts only when the call returns 0 and `found` points at it with a home. An unknown
  // user or a too-small buffer gives the empty home, which XdgBaseFoldersFrom treats as none.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

XdgBaseFolders XdgBaseFoldersFrom(std::string_view home, std::string_view dataHome, std::string_view stateHome,
                                  std::string_view cacheHome) {
  // A relative home is no home: the folders would follow the working folder.
  if (!std::filesystem::path(home).is_absolute()) home = {};
  return {BaseFolder(dataHome, home, ".local/share"), BaseFolder(stateHome, home, ".local/state"),
          BaseFolder(cacheHome, home, ".cache")};
}

XdgBaseFolders XdgBaseFoldersOfProcess() {
  return XdgBaseFoldersFrom(HomeFolder(), Environment("XDG_DATA_HOME"), Environment("XDG_STATE_HOME"),
                            Environment("XDG_CACHE_HOME"));
}

Folders Folders::Portable(std::filesystem::path program) {
  Folders copy;
  copy.program_ = std::move(program);
  // All three of the player's folders are the program folder, so Sav() is program/SAV and Log() is
  // program/LOG.
  copy.data_ = copy.state_ = copy.cache_ = copy.program_;
  return copy;
}

Folders Folders::Installed(std::filesystem::path program, const XdgBaseFolders& base) {
  // One empty base folder makes the whole copy portable, rather than splitting the player's files
  // between places.
  if (base.data.empty() || base.state.empty() || base.cache.empty()) return Portable(std::move(program));
  Folders copy;
  copy.program_ = std::move(program);
  copy.data_ = base.data / folders::XdgName;
  copy.state_ = base.state / folders::XdgName;
  copy.cache_ = base.cache / folders::XdgName;
  copy.installed_ = true;
  return copy;
}

Folders Folders::OfProgram(std::filesystem::path program) {
  if (RunsInstalled(program)) return Installed(std::move(program), XdgBaseFoldersOfProcess());
  return Portable(std::move(program));
}

Folders Folders::OfThisProgram() { return OfProgram(ProgramFolder()); }

std::vector<std::filesystem::path> Folders::DefinitionFolders() const {
  // In a portable copy PlayerDef is Def itself, so listing it again would show each game type
  // twice.
  if (!installed_) return {Def()};
  return {Def(), PlayerDef()};
}

std::vector<std::filesystem::path> Folders::DataFolders() const {
  std::vector<std::filesystem::path> made{Sav(), Dat(), Tmp(), Log()};
  if (installed_) made.push_back(PlayerDef());
  return made;
}

bool FolderWritable(const std::filesystem::path& folder) {
  struct stat status {};
  // stat follows a symbolic link, so a link to a folder counts as that folder.
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  // access grants root every right, so for root the mode bits decide: a folder with no write bit
  // for anyone counts as read-only.
  return ::geteuid() != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool RunsInstalled(const std::filesystem::path& program) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists. Its first element is the
  // root "/" and the next is the top folder, so /usr/games/x gives "usr". On error, or for a path
  // that is not absolute, only writability decides.
  const std::filesystem::path real = std::filesystem::weakly_canonical(program, ec);
  auto part = real.begin();
  if (!ec && real.is_absolute() && ++part != real.end() && *part == "usr") return true;
  return !FolderWritable(program);
}

std::vector<std::filesystem::path> UnwritableDataFolders(const Folders& copy) {
  std::vector<std::filesystem::path> unwritable;
  for (const std::filesystem::path& folder : copy.DataFolders())
    if (!FolderWritable(folder)) unwritable.push_back(folder);
  return unwritable;
}

}  // namespace pexo
