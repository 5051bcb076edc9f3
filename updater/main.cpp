// The updater. The game starts it from TMP with two numbers (the second the
// first x LaunchFactor) and then closes; the updater waits until the game has
// ended, installs the files named in TMP/update.dat (all of them or none) and
// starts the game again. Its window shows meanwhile what it does.
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/global.h"
#include "engine/update/hash_cache.h"
#include "engine/update/installer.h"
#include "engine/update/update_paths.h"
#include "updater_window.h"

extern char** environ;

using namespace pexo;
using namespace pexo::update;

namespace {

// The game closes itself right after starting the updater; a game still
// running after this long was not closed for the update.
constexpr std::chrono::seconds kWaitForGame{120};

// `rebuildHashes`: the files changed, so the game's cache of file hashes is
// built again (otherwise the next check would offer the new files again).
void StartGame(const std::filesystem::path& program, bool rebuildHashes) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: the game outlives the updater.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::string path = program.string();
  std::string rebuild(kRebuildHashesArgument);
  char* argv[] = {const_cast<char*>(path.c_str()), rebuildHashes ? rebuild.data() : nullptr, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ) != 0)
    std::fprintf(stderr, "pexo_updater: cannot start %s\n", path.c_str());
  posix_spawnattr_destroy(&attributes);
}

// How the work ended: what the game learns at its next start, and the
// updater's exit code.
struct Ending {
  UpdateOutcome outcome = UpdateOutcome::InstallFailed;
  int exitCode = 1;
};

// Waits for the game to end and installs the update; says on stderr how it went.
Ending Update(const std::filesystem::path& folder, const std::filesystem::path& program,
              const UpdateProgress& progress) {
  if (progress) progress(UpdateStep::Waiting, std::string(), 0, 0);
  if (!WaitForProgramEnd(program, kWaitForGame)) {
    std::fprintf(stderr, "pexo_updater: the game is still running; nothing was changed.\n");
    return {UpdateOutcome::GameStillRunning, 3};
  }
  try {
    RunUpdate(folder, UpdateBaseAddress(), {}, UpdatePublicKey(), progress);
    std::fprintf(stderr, "pexo_updater: the update is installed.\n");
    return {UpdateOutcome::Installed, 0};
  } catch (const UpdateFailure& error) {
    std::fprintf(stderr, "pexo_updater: %s; the program folder is as it was.\n", error.what());
    return {OutcomeOf(error.reason()), 1};
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pexo_updater: %s; the program folder is as it was.\n", error.what());
    return {UpdateOutcome::InstallFailed, 1};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!ValidLaunchArguments(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "pexo_updater: this program is started by the game's update check.\n");
    return 2;
  }
  const std::filesystem::path folder = ProgramFolderOfUpdater(ProgramFolder());
  const std::filesystem::path program = folder / kProgramFileName;
  Ending ending;
  bool started = false;
  const auto work = [&](const UpdateProgress& progress) {
    started = true;
    ending = Update(folder, program, progress);
  };
  try {
    updater::RunWithWindow(folder, argv[0], work);
  } catch (const std::exception& error) {
    // The update never depends on its window.
    std::fprintf(stderr, "pexo_updater: the window cannot be shown: %s\n", error.what());
    if (!started) work({});
  }
  // Whatever happened, the game learns it at its next start, and starts again
  // (with its file hashes built anew when the files changed).
  WriteUpdateOutcome(folder, ending.outcome);
  StartGame(program, ending.outcome == UpdateOutcome::Installed);
  return ending.exitCode;
}
