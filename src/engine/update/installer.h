// The updater's work: it is started with two numbers by the game, waits until
// the game has ended, fetches the files named in TMP/update.dat, checks each
// against the manifest's MD5 and installs them all or none.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/update/download.h"

namespace pexo::update {

// A failure of the update; the program folder is as it was before.
class UpdateFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The updater runs only when started by the game: exactly two decimal
// numbers, the first 0 .. 65534 and the second the first x LaunchFactor.
bool ValidLaunchArguments(const std::vector<std::string>& arguments);

// The program folder of an updater in `updaterFolder`: the game starts it
// from TMP, whose parent is the program folder; elsewhere its own folder.
std::filesystem::path ProgramFolderOfUpdater(const std::filesystem::path& updaterFolder);

// Whether a process runs the program file `program` (compared as canonical paths).
bool ProgramRunning(const std::filesystem::path& program);
// Waits until no process runs `program`; false when it still runs after `limit`.
bool WaitForProgramEnd(const std::filesystem::path& program, std::chrono::milliseconds limit);

// One file ready to install: the checked copy and where it goes.
struct InstallItem {
  std::filesystem::path staged;
  std::filesystem::path target;
  // The program file must stay executable; other new files are not.
  bool executable = false;
};

// Fetches the manifest and every named file into `staging` (a fresh folder)
// and checks them. Throws UpdateFailure when a name is not in the manifest
// or leads outside the program folder, when a download fails, or when a
// file's MD5 differs from the manifest's.
std::vector<InstallItem> StageUpdate(const std::filesystem::path& programFolder, const std::string& baseAddress,
                                     const std::vector<std::string>& names, const std::filesystem::path& staging,
                                     const DownloadLimits& limits = {});

// Installs the staged files: a copy of every file it replaces goes to
// `backups` first; each new file is written to a temporary name beside its
// target and renamed over it. A failure part-way puts every replaced file
// back, removes the files it added, and throws UpdateFailure.
void InstallFiles(const std::vector<InstallItem>& items, const std::filesystem::path& backups);

// The whole update of `programFolder`: TMP/update.dat, staging, install.
// Removes the list and its working folders at the end, whatever happened.
// Throws UpdateFailure with the program folder left as it was.
void RunUpdate(const std::filesystem::path& programFolder, const std::string& baseAddress,
               const DownloadLimits& limits = {});

}  // namespace pexo::update
