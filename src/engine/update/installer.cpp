/*
 * Installs an update in the updater process and passes its outcome to the next start of the
 * program. RunUpdate reads the chosen manifest names, then StageUpdate downloads the manifest
 * archive and each file into numbered staging folders. It checks each file's SHA-256 against the
 * signed list and its MD5 against the manifest. Only after all of them pass does InstallFiles copy
 * them over their targets, backing up what it replaces and putting it back on failure.
 * WriteUpdateOutcome leaves one word in the temp folder, and TakeUpdateOutcome reads it once and
 * deletes it.
 */
#include "engine/update/installer.h"

#include <algorithm>
#include <thread>

#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/language/ini_reader.h"
#include "engine/update/hash_cache.h"
#include "engine/update/manifest.h"
#include "engine/update/update_check.h"
#include "engine/base/streams.h"
#include "engine/update/update_paths.h"
#include "engine/update/zip_archive.h"
#include "engine/language/text_ids.h"

namespace pexo::update {
namespace fs = std::filesystem;
namespace {

// Both folders lie in the update temp folder: the staged downloads and the copies of replaced
// files.
constexpr std::string_view kStagingFolder = "upd-new";
constexpr std::string_view kBackupFolder = "upd-old";

// The whole file is read, within kMaxEntryBytes, and written over `to`. The permission error lands
// in `ec` and is not checked.
void CopyReplacing(const fs::path& from, const fs::path& to, fs::perms perms) {
  const ReadResult<Bytes> content = ReadWholeFile(from, kMaxEntryBytes);
  if (!content) throw InOutError("cannot read " + from.string());
  WriteFileReplacing(to, *content);
  std::error_code ec;
  fs::permissions(to, perms, fs::perm_options::replace | fs::perm_options::nofollow, ec);
}

// rw-r--r--, and with the executable bits rwxr-xr-x.
constexpr fs::perms kPlainFile = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read;
constexpr fs::perms kExecutable = kPlainFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

}  // namespace

bool ValidLaunchArguments(const std::vector<std::string>& arguments) {
  // Exactly two arguments, each 1 to 12 decimal digits, so ParseInt cannot overflow a long long.
  // The second must equal the first times LaunchFactor, and the first must lie in 0..65534.
  if (arguments.size() != 2) return false;
  long long r = 0, check = 0;
  for (const std::string& a : arguments)
    if (a.empty() || a.size() > 12 || !std::all_of(a.begin(), a.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  if (!ParseInt(arguments[0], r) || !ParseInt(arguments[1], check)) return false;
  return r >= 0 && r <= 65534 && check == r * constants::LaunchFactor;
}

fs::path ProgramFolderOfUpdater(const fs::path& updaterFolder) {
  fs::path folder = updaterFolder;
  // A trailing separator leaves an empty filename; dropping it lets the comparison below see the
  // last folder's name.
  if (folder.filename().empty()) folder = folder.parent_path();
  // A folder named like folders::Tmp, in any case, means the program folder is its parent; any
  // other folder is taken as the program folder itself.
  return SameTextIgnoringCase(folder.filename().string(), folders::Tmp) ? folder.parent_path() : folder;
}

bool ProgramRunning(const fs::path& program) {
  std::error_code ec;
  // Resolved so it can match the resolved target that /proc/<pid>/exe points to.
  const fs::path wanted = fs::weakly_canonical(program, ec);
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    // Only the numeric entries of /proc are processes.
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::error_code linkError;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
    // An entry whose link cannot be read is skipped.
    if (!linkError && exe == wanted) return true;
  }
  return false;
}

// Polls every 100 ms. Returns true once no process runs `program`, and false when `limit` passes
// while one still does. A limit of 0 checks only once.
bool WaitForProgramEnd(const fs::path& program, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (ProgramRunning(program)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

std::vector<InstallItem> StageUpdate(const fs::path& programFolder, const std::string& baseAddress,
                                     const std::vector<std::string>& names, const fs::path& staging,
                                     const DownloadLimits& limits, const PublicKey& publicKey,
                                     const UpdateProgress& progress) {
  using Reason = UpdateFailure::Reason;
  // `name` as the progress tells it: the manifest name of the file.
  const auto download = [&](const std::string& address, const fs::path& target, const std::string& name) {
    // With no progress callback, `bytes` stays empty and DownloadFile reports nothing.
    DownloadProgress bytes;
    if (progress) {
      progress(UpdateStep::Downloading, name, 0, 0);
      // Capturing by reference holds because DownloadFile blocks until the transfer ends, inside
      // this call.
      bytes = [&](std::uint32_t received, std::uint32_t total) {
        progress(UpdateStep::Downloading, name, received, total);
      };
    }
    try {
      DownloadFile(address, target, bytes, limits);
    } catch (const DownloadError& error) {
      // Only DownloadError becomes a Download failure; other exceptions pass on unchanged.
      throw UpdateFailure(Reason::Download, error.what());
    }
  };
  std::error_code ec;
  // Leftovers of an earlier run are cleared so none can be taken for this one's files.
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  // `ec` is reused, so this test sees the outcome of create_directories.
  if (ec) throw UpdateFailure(Reason::Install, "cannot create " + staging.string());
  const fs::path archive = staging / kManifestArchive;
  download(baseAddress + std::string(kManifestArchive), archive, std::string(kManifestArchive));
  if (!ExtractZipEntry(archive, kManifestEntry, staging))
    throw UpdateFailure(Reason::Download, "the manifest cannot be read");
  // Without a valid signed list the update stops as a Signature failure, before the manifest's
  // entries are read.
  const std::optional<SignedManifest> signedManifest = ReadSignedManifest(archive, staging, publicKey);
  if (!signedManifest) throw UpdateFailure(Reason::Signature, "the update does not carry the publisher's signature");
  const Manifest manifest = ReadManifest(LoadIniFile(staging / kManifestEntry).file, 0);

  std::vector<InstallItem> items;
  // Each file gets folder i+1, so files with the same base name cannot collide, and the items keep
  // the order of `names`.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const auto listed = std::find_if(manifest.files.begin(), manifest.files.end(),
                                     [&](const ManifestEntry& e) { return SameTextIgnoringCase(e.name, name); });
    // Names match the manifest without regard to case.
    if (listed == manifest.files.end()) throw UpdateFailure(Reason::Hash, name + ": not in the manifest");
    const std::optional<std::string> signedHash = ListedHash(signedManifest->files, name);
    if (!signedHash) throw UpdateFailure(Reason::Signature, name + ": not in the signed list");
    const std::optional<fs::path> target = ResolveManifestName(programFolder, name);
    if (!target) throw UpdateFailure(Reason::Install, name + ": leads outside the program folder");
    const fs::path folder = staging / std::to_string(i + 1);
    fs::create_directories(folder, ec);
    const fs::path zipped = folder / "file.zip";
    download(ServerFileAddress(baseAddress, name), zipped, name);
    const std::string base = ManifestBaseName(name);
    if (!ExtractZipEntry(zipped, base, folder))
      throw UpdateFailure(Reason::Download, name + ": the archive cannot be read");
    const ReadResult<Bytes> content = ReadFileWithin(folder / base, kMaxEntryBytes);
    if (!content) throw UpdateFailure(Reason::Download, name + ": the file cannot be read");
    const std::string sha = Sha256Hex(*content);
    // Either mismatch stops staging for every file before anything is installed.
    if (sha != *signedHash)
      throw UpdateFailure(Reason::Hash, name + ": SHA-256 " + sha + " differs from the signed " + *signedHash);
    const std::string md5 = Md5Hex(*content);
    if (md5 != listed->md5)
      throw UpdateFailure(Reason::Hash, name + ": MD5 " + md5 + " differs from the manifest's " + listed->md5);
    // The item is marked executable when its base name is the program file, so a new program file
    // gets the executable permissions.
    items.push_back({folder / base, *target, ManifestBaseName(name) == kProgramFileName});
  }
  return items;
}

void InstallFiles(const std::vector<InstallItem>& items, const fs::path& backups, const UpdateProgress& progress) {
  std::error_code ec;
  fs::remove_all(backups, ec);
  fs::create_directories(backups, ec);
  if (ec) throw UpdateFailure(UpdateFailure::Reason::Install, "cannot create " + backups.string());
  struct Done {
    fs::path target;
    fs::path backup;  // empty: the file was new
    fs::perms perms;
  };
  std::vector<Done> done;
  try {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const InstallItem& item = items[i];
      if (progress) progress(UpdateStep::Installing, item.target.filename().string(), i, items.size());
      Done step{item.target, {}, item.executable ? kExecutable : kPlainFile};
      const auto status = fs::status(item.target, ec);
      if (fs::exists(status)) {
        step.perms = status.permissions();
        step.backup = backups / std::to_string(i + 1);
        // The backup is written with plain permissions; the original permissions are kept in
        // `step` for a restore.
        CopyReplacing(item.target, step.backup, kPlainFile);
      }
      fs::create_directories(item.target.parent_path(), ec);
      // Recorded before the copy, so a target that fails halfway is still restored or removed.
      done.push_back(step);
      CopyReplacing(item.staged, item.target, step.perms);
    }
  } catch (const std::exception& error) {
    // Put back the old set: replaced files from their copies, new ones removed.
    bool allBack = true;
    // Undone in reverse order.
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      try {
        if (it->backup.empty())
          fs::remove(it->target, ec);
        else
          CopyReplacing(it->backup, it->target, it->perms);
      } catch (const std::exception&) {
        // The copy stays in `backups` for the user.
        allBack = false;
      }
    }
    // The backups are removed only when every file was put back; otherwise they stay for the user.
    if (allBack) fs::remove_all(backups, ec);
    throw UpdateFailure(UpdateFailure::Reason::Install, std::string("installing failed: ") + error.what());
  }
  fs::remove_all(backups, ec);
  // The last report gives the count as both position and total, e.g. 3 of 3.
  if (progress) progress(UpdateStep::Installing, std::string(), items.size(), items.size());
}

void RunUpdate(const fs::path& programFolder, const std::string& baseAddress, const DownloadLimits& limits,
               const PublicKey& publicKey, const UpdateProgress& progress) {
  const fs::path tmp = UpdateTempFolder(programFolder);
  const fs::path list = tmp / kUpdateList;
  const fs::path staging = tmp / kStagingFolder;
  struct CleanUp {
    fs::path list, staging;
    // Runs on success and on any throw alike, so the list and the staged files never outlive the
    // run.
    ~CleanUp() {
      std::error_code ec;
      fs::remove(list, ec);
      fs::remove_all(staging, ec);
    }
  } cleanUp{list, staging};
  const std::vector<std::string> names = ReadUpdateList(list);
  // An empty list counts as a Download failure.
  if (names.empty()) throw UpdateFailure(UpdateFailure::Reason::Download, "no files are chosen");
  const std::vector<InstallItem> items =
      StageUpdate(programFolder, baseAddress, names, staging, limits, publicKey, progress);
  // Everything is staged and checked before installing starts, so a failed download or hash leaves
  // the program folder untouched.
  InstallFiles(items, tmp / kBackupFolder, progress);
}

namespace {

constexpr std::string_view kOutcomeFile = "update_result.txt";
// The words of the outcome file, in the order of UpdateOutcome.
constexpr std::string_view kOutcomeWords[] = {"installed", "download-failed", "hash-differed",
                                              "signature-refused", "install-failed", "game-still-running"};

}  // namespace

UpdateOutcome OutcomeOf(UpdateFailure::Reason reason) {
  switch (reason) {
    case UpdateFailure::Reason::Download: return UpdateOutcome::DownloadFailed;
    case UpdateFailure::Reason::Hash: return UpdateOutcome::HashDiffered;
    case UpdateFailure::Reason::Signature: return UpdateOutcome::SignatureRefused;
    // Install falls through to InstallFailed, as does any value outside the listed cases.
    case UpdateFailure::Reason::Install: break;
  }
  return UpdateOutcome::InstallFailed;
}

int UpdateOutcomeText(UpdateOutcome outcome) {
  switch (outcome) {
    case UpdateOutcome::Installed: return text_id::update::OutcomeInstalled;
    case UpdateOutcome::DownloadFailed: return text_id::update::OutcomeDownloadFailed;
    case UpdateOutcome::HashDiffered: return text_id::update::OutcomeHashDiffered;
    case UpdateOutcome::SignatureRefused: return text_id::update::OutcomeSignatureRefused;
    case UpdateOutcome::InstallFailed: return text_id::update::OutcomeInstallFailed;
    case UpdateOutcome::GameStillRunning: break;
  }
  return text_id::update::OutcomeGameStillRunning;
}

void WriteUpdateOutcome(const fs::path& programFolder, UpdateOutcome outcome) {
  // The enum's value indexes kOutcomeWords, so the two must keep the same order.
  const std::string_view word = kOutcomeWords[static_cast<std::size_t>(outcome)];
  std::string line(word);
  line += '\n';
  try {
    WriteFileReplacing(UpdateTempFolder(programFolder) / kOutcomeFile,
                       std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  } catch (const InOutError&) {
  }
}

std::optional<UpdateOutcome> TakeUpdateOutcome(const fs::path& programFolder) {
  const fs::path file = UpdateTempFolder(programFolder) / kOutcomeFile;
  // The file is read within 256 bytes and deleted before it is parsed, so an outcome is taken only
  // once.
  const ReadResult<Bytes> content = ReadFileWithin(file, 256);
  std::error_code ec;
  fs::remove(file, ec);
  if (!content) return std::nullopt;
  std::string text(content->begin(), content->end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (std::size_t i = 0; i < std::size(kOutcomeWords); ++i)
    if (text == kOutcomeWords[i]) return static_cast<UpdateOutcome>(i);
  // An unknown word gives no outcome.
  return std::nullopt;
}

}  // namespace pexo::update
