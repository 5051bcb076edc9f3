// Where a copy of the program reads its own files and keeps the player's.
//
// A portable copy (its folder can be written) keeps everything beside its
// executable: DEF, INI, HLP, SAV, DAT, TMP and LOG. An installed copy (a
// package under /usr, or any folder the player cannot write) reads DEF, INI
// and HLP from beside its executable and keeps the player's files in the XDG
// base folders: SAV, DAT and the player's own DEF in the data folder, LOG in
// the state folder and TMP in the cache folder, each in "pexo-oxep".
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace pexo {

// The data folders' names, one spelling each.
namespace folders {
inline constexpr std::string_view Def = "DEF";
inline constexpr std::string_view Ini = "INI";
inline constexpr std::string_view Sav = "SAV";
inline constexpr std::string_view Hlp = "HLP";
inline constexpr std::string_view Dat = "DAT";
inline constexpr std::string_view Tmp = "TMP";
inline constexpr std::string_view Log = "LOG";
// The name of the program's folder within each XDG base folder.
inline constexpr std::string_view XdgName = "pexo-oxep";
}  // namespace folders

// The player's XDG base folders for data, state and cache.
struct XdgBaseFolders {
  std::filesystem::path data;
  std::filesystem::path state;
  std::filesystem::path cache;
};

// The base folders from the environment's values: a variable that holds an
// absolute path is taken as it is; an empty or relative one is ignored for
// its default under `home` (.local/share, .local/state, .cache). Without a
// home, a folder that has no value of its own stays empty.
XdgBaseFolders XdgBaseFoldersFrom(std::string_view home, std::string_view dataHome, std::string_view stateHome,
                                  std::string_view cacheHome);
// The base folders of this process: its XDG variables, and $HOME or else the
// home of the user database.
XdgBaseFolders XdgBaseFoldersOfProcess();

class Folders {
 public:
  // Everything beside the executable in `program`.
  static Folders Portable(std::filesystem::path program);
  // The game's own files in `program`, the player's in "pexo-oxep" of each of
  // `base`. A base folder that is empty (a process without a home) leaves the
  // copy portable: it then keeps what it can beside itself.
  static Folders Installed(std::filesystem::path program, const XdgBaseFolders& base);
  // The copy whose executable is in `program`: installed when the folder
  // lies under /usr or cannot be written (RunsInstalled), else portable.
  static Folders OfProgram(std::filesystem::path program);
  // OfProgram of the running executable.
  static Folders OfThisProgram();

  bool IsInstalled() const { return installed_; }
  const std::filesystem::path& Program() const { return program_; }
  std::filesystem::path Def() const { return program_ / folders::Def; }
  std::filesystem::path Ini() const { return program_ / folders::Ini; }
  std::filesystem::path Hlp() const { return program_ / folders::Hlp; }
  std::filesystem::path Sav() const { return data_ / folders::Sav; }
  std::filesystem::path Dat() const { return data_ / folders::Dat; }
  std::filesystem::path Tmp() const { return cache_ / folders::Tmp; }
  std::filesystem::path Log() const { return state_ / folders::Log; }
  // Where the player's own game types are saved: DEF beside the program in a
  // portable copy, the player's DEF in an installed one.
  std::filesystem::path PlayerDef() const { return installed_ ? data_ / folders::Def : Def(); }
  // The folders whose game types the game-type menu lists, in its order:
  // DEF beside the program, then in an installed copy the player's DEF.
  std::vector<std::filesystem::path> DefinitionFolders() const;
  // The folders the program writes into, made at every start: SAV, DAT,
  // TMP and LOG, and in an installed copy the player's DEF.
  std::vector<std::filesystem::path> DataFolders() const;

 private:
  Folders() = default;
  std::filesystem::path program_;
  std::filesystem::path data_;
  std::filesystem::path state_;
  std::filesystem::path cache_;
  bool installed_ = false;
};

// True when the process may make and remove files in `folder`. A folder
// whose write permission is off for everyone counts as read-only even for
// root, so that a copy unpacked as root and marked read-only stays so.
bool FolderWritable(const std::filesystem::path& folder);

// True for a copy in `program` that must keep the player's files elsewhere:
// a folder under /usr (the package manager's, even for root) or one that
// cannot be written.
bool RunsInstalled(const std::filesystem::path& program);

// Those of `copy.DataFolders()` the program cannot write into: missing, not
// folders, or not writable (a read-only medium, a home that is not the
// player's). Empty when all is well.
std::vector<std::filesystem::path> UnwritableDataFolders(const Folders& copy);

}  // namespace pexo
