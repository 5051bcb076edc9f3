// The updater. The game starts it from TMP with two numbers (the second the
// first x LaunchFactor) and then closes; the updater waits until the game has
// ended, installs the files named in TMP/update.dat (all of them or none) and
// starts the game again.
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/global.h"
#include "engine/update/hash_cache.h"
#include "engine/update/installer.h"
#include "engine/update/update_paths.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (!ValidLaunchArguments(std::vector<std::string>(argv + 1, argv + argc))) {
    std::fprintf(stderr, "pexo_updater: this program is started by the game's update check.\n");
    return 2;
  }
  const std::filesystem::path folder = ProgramFolderOfUpdater(ProgramFolder());
  const std::filesystem::path program = folder / kProgramFileName;
  // Whatever happens, the game learns it at its next start, and starts again.
  if (!WaitForProgramEnd(program, kWaitForGame)) {
    std::fprintf(stderr, "pexo_updater: the game is still running; nothing was changed.\n");
    WriteUpdateOutcome(folder, UpdateOutcome::GameStillRunning);
    StartGame(program, false);
    return 3;
  }
  int result = 0;
  try {
    RunUpdate(folder, UpdateBaseAddress());
    std::fprintf(stderr, "pexo_updater: the update is installed.\n");
    WriteUpdateOutcome(folder, UpdateOutcome::Installed);
  } catch (const UpdateFailure& error) {
    std::fprintf(stderr, "pexo_updater: %s; the program folder is as it was.\n", error.what());
    WriteUpdateOutcome(folder, OutcomeOf(error.reason()));
    result = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pexo_updater: %s; the program folder is as it was.\n", error.what());
    WriteUpdateOutcome(folder, UpdateOutcome::InstallFailed);
    result = 1;
  }
  StartGame(program, result == 0);
  return result;
}
