// The updater's work: it is started with two numbers by the game, waits until
// the game has ended, checks the signatures of the manifest and of the list
// of hashes, fetches the files named in TMP/update.dat, checks each against
// the signed SHA-256 and the manifest's MD5 and installs them all or none.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/update/download.h"
#include "engine/update/signature.h"

namespace pexo::update {

// A failure of the update; the program folder is as it was before.
class UpdateFailure : public std::runtime_error {
 public:
  enum class Reason {
    Download,   // a file could not be fetched
    Hash,       // a file is not the one the manifest or the signed list names
    Signature,  // the manifest or the list does not carry the publisher's signature
    Install,    // the files could not be put in place
  };
  UpdateFailure(Reason reason, const std::string& what) : std::runtime_error(what), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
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

// What the updater is doing, for its window. Waiting is the updater's own
// step before the update (WaitForProgramEnd); the update reports the others.
enum class UpdateStep { Waiting, Downloading, Installing };
// A step as it goes: a download names the file (the manifest name, or the
// manifest archive's) with the bytes received and announced (0: none yet);
// the install names the file being put in place with the number of files
// already in and their total, and ends with both equal. Called on the
// thread that runs the update.
using UpdateProgress =
    std::function<void(UpdateStep step, const std::string& name, std::uint64_t done, std::uint64_t total)>;

// One file ready to install: the checked copy and where it goes.
struct InstallItem {
  std::filesystem::path staged;
  std::filesystem::path target;
  // The program file must stay executable; other new files are not.
  bool executable = false;
};

// Fetches the manifest and every named file into `staging` (a fresh folder)
// and checks them. Throws UpdateFailure before any file is fetched when the
// manifest or the list of hashes does not carry `publicKey`'s signature;
// when a name is not in the manifest or leads outside the program folder,
// when a download fails, or when a file's SHA-256 differs from the signed
// list's or its MD5 from the manifest's. `progress` hears every download.
std::vector<InstallItem> StageUpdate(const std::filesystem::path& programFolder, const std::string& baseAddress,
                                     const std::vector<std::string>& names, const std::filesystem::path& staging,
                                     const DownloadLimits& limits = {},
                                     const PublicKey& publicKey = UpdatePublicKey(),
                                     const UpdateProgress& progress = {});

// Installs the staged files: a copy of every file it replaces goes to
// `backups` first; each new file is written to a temporary name beside its
// target and renamed over it. A failure part-way puts every replaced file
// back, removes the files it added, and throws UpdateFailure. `progress`
// hears each file before it goes in and the end of the install.
void InstallFiles(const std::vector<InstallItem>& items, const std::filesystem::path& backups,
                  const UpdateProgress& progress = {});

// How the updater's run ended. The updater leaves it in TMP and the game
// shows it once at its next start.
enum class UpdateOutcome { Installed, DownloadFailed, HashDiffered, SignatureRefused, InstallFailed, GameStillRunning };
UpdateOutcome OutcomeOf(UpdateFailure::Reason reason);
// The language text that tells the player the outcome.
int UpdateOutcomeText(UpdateOutcome outcome);
// TMP/update_result.txt: written replacing an older one (a failure to write
// is passed over: the updater still starts the game), and taken by the game,
// which reads and removes it. nullopt when there is none or it is not one.
void WriteUpdateOutcome(const std::filesystem::path& programFolder, UpdateOutcome outcome);
std::optional<UpdateOutcome> TakeUpdateOutcome(const std::filesystem::path& programFolder);

// The whole update of `programFolder`: TMP/update.dat, staging, install.
// Removes the list and its working folders at the end, whatever happened.
// Throws UpdateFailure with the program folder left as it was. `progress`
// hears the steps of StageUpdate and InstallFiles.
void RunUpdate(const std::filesystem::path& programFolder, const std::string& baseAddress,
               const DownloadLimits& limits = {}, const PublicKey& publicKey = UpdatePublicKey(),
               const UpdateProgress& progress = {});

}  // namespace pexo::update
