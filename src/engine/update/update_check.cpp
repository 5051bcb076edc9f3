/*
 * Performs the steps of an update check that talk to the server, each working in the program
 * folder's TMP folder and reporting through the caller's UpdateView callbacks. FetchManifest
 * downloads upd.zip and verifies its signatures through ReadSignedManifest before the manifest is
 * read. It then hashes local files on a worker thread to choose what to offer. Its signedFiles
 * result is what FetchUpdater later checks the downloaded updater against. FetchChangeNotes
 * returns the raw rich text, and UpdaterFetchMessage turns a failed updater fetch into text.
 */
#include "engine/update/update_check.h"

#include <chrono>
#include <future>
#include <system_error>

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "engine/update/update_paths.h"
#include "engine/update/zip_archive.h"

namespace pexo::update {
namespace {

// The error_code overload means a missing file or an I/O error never throws here.
void Remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Any error counts as absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Empty callbacks are skipped, so a view may leave any of them unset.
void Call(const std::function<void()>& f) {
  if (f) f();
}
void Status(const UpdateView& view, const std::string& text) {
  if (view.setStatus) view.setStatus(text);
}

// One entry of an archive, extracted into `folder`, read and removed again.
std::optional<Bytes> TakeEntry(const std::filesystem::path& archive, std::string_view entry,
                               const std::filesystem::path& folder) {
  // Removed before extraction, so a leftover copy is never read if extraction fails. Removed
  // afterwards, so only the bytes in memory remain.
  const std::filesystem::path file = folder / entry;
  Remove(file);
  if (!ExtractZipEntry(archive, entry, folder)) return std::nullopt;
  ReadResult<Bytes> content = ReadFileWithin(file, kMaxEntryBytes);
  Remove(file);
  return content;
}

}  // namespace

std::optional<SignedManifest> ReadSignedManifest(const std::filesystem::path& archive,
                                                 const std::filesystem::path& folder, const PublicKey& publicKey) {
  // The manifest is read from the folder, not the archive, so the caller must have extracted it
  // first, as FetchManifest does.
  const ReadResult<Bytes> manifest = ReadFileWithin(folder / kManifestEntry, kMaxEntryBytes);
  // All three entries are taken even when an earlier one is missing, so none of them is left on
  // disk.
  const std::optional<Bytes> manifestSignature = TakeEntry(archive, kManifestSignatureEntry, folder);
  const std::optional<Bytes> list = TakeEntry(archive, kFileListEntry, folder);
  const std::optional<Bytes> listSignature = TakeEntry(archive, kFileListSignatureEntry, folder);
  if (!manifest || !manifestSignature || !list || !listSignature) return std::nullopt;
  return VerifySignedManifest(publicKey, *manifest, *manifestSignature, *list, *listSignature);
}

ManifestCheck FetchManifest(const UpdateSource& source, const std::vector<std::string>& cache,
                            const std::vector<std::string>& refused, DateTime today, const Texts& texts,
                            const UpdateView& view, const PublicKey& publicKey) {
  ManifestCheck check;
  const std::filesystem::path tmp = UpdateTempFolder(source.programFolder);
  const std::filesystem::path archive = tmp / kManifestArchive, manifest = tmp / kManifestEntry;
  const std::filesystem::path list = tmp / kUpdateList;
  // Stale copies are removed, so the Exists checks below reflect only this download.
  Remove(archive);
  Remove(manifest);
  Status(view, texts(text_id::update::FetchingManifest) + "\r ");
  try {
    DownloadFile(source.baseAddress + std::string(kManifestArchive), archive, view.progress, source.limits);
  } catch (const DownloadError&) {
    return check;
  }
  if (!Exists(archive) || !ExtractZipEntry(archive, kManifestEntry, tmp) || !Exists(manifest)) {
    Call(view.hideSplash);
    return check;
  }
  // Nothing of the manifest is read before its signature is checked.
  std::optional<SignedManifest> signedManifest = ReadSignedManifest(archive, tmp, publicKey);
  if (!signedManifest) {
    Remove(archive);
    Remove(manifest);
    Call(view.hideSplash);
    check.signatureRefused = true;
    return check;
  }
  // Kept for FetchUpdater, which checks the downloaded updater against these hashes.
  check.signedFiles = std::move(signedManifest->files);
  const IniLoadResult ini = LoadIniFile(manifest);
  const Manifest read = ReadManifest(ini.file, today);
  check.info = read.info;
  if (read.files.empty()) {
    Call(view.hideSplash);
    return check;
  }
  // Removes the archive and manifest on every exit from here on, including an exception rethrown
  // by selection.get().
  struct CleanUp {
    std::filesystem::path a, b;
    ~CleanUp() {
      Remove(a);
      Remove(b);
    }
  } cleanUp{archive, manifest};
  // Each local file is hashed once however often the manifest names it, on
  // a thread of its own while the windows stay painted.
  const std::filesystem::path folder = source.programFolder;
  // OncePerFile caches each hash by name, so a file the manifest names twice is read only once.
  const LocalHash hashOnce = OncePerFile([&folder](const std::string& name) { return LocalFileHash(folder, name); });
  // The worker captures by reference, which holds because this thread waits for it. Every 50 ms
  // the window's thread gets keepPainted.
  std::future<std::vector<OfferedFile>> selection =
      std::async(std::launch::async, [&] { return SelectUpdates(read.files, cache, refused, hashOnce); });
  while (selection.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) Call(view.keepPainted);
  // get() rethrows any exception from the worker, for example an unreadable local file.
  check.offered = selection.get();
  if (!check.offered.empty()) {
    std::vector<std::string> names;
    for (const OfferedFile& file : check.offered) names.push_back(file.name);
    WriteUpdateList(list, names);
  } else {
    check.updatesFound = false;
  }
  // ok depends only on whether the list file is on disk at this point.
  check.ok = Exists(list);
  return check;
}

std::optional<std::string> FetchChangeNotes(const UpdateSource& source, const Texts& texts, const UpdateView& view) {
  const std::filesystem::path tmp = UpdateTempFolder(source.programFolder);
  const std::filesystem::path archive = tmp / kNotesArchive, notes = tmp / kNotesEntry;
  // Stale copies are removed, so an old notes file is never shown as this download's.
  Remove(notes);
  Remove(archive);
  Status(view, texts(text_id::update::FetchingNotes) + "\r ");
  Call(view.showSplash);
  try {
    DownloadFile(source.baseAddress + std::string(kNotesArchive), archive, view.progress, source.limits);
  } catch (const DownloadError&) {
    Call(view.hideSplash);
    return std::nullopt;
  }
  if (!Exists(archive)) {
    Call(view.hideSplash);
    return std::nullopt;
  }
  std::string rtf;
  // If extraction fails, rtf stays empty and the result is an empty string, not nullopt. The
  // splash stays shown on success.
  if (ExtractZipEntry(archive, kNotesEntry, tmp)) {
    if (const ReadResult<Bytes> content = ReadFileWithin(notes, kMaxEntryBytes))
      rtf.assign(content->begin(), content->end());
    Remove(notes);
  }
  Remove(archive);
  return rtf;
}

UpdaterFetch FetchUpdater(const UpdateSource& source, const FileHashes& signedFiles, const Texts& texts,
                          const UpdateView& view) {
  UpdaterFetch fetch;
  const std::filesystem::path tmp = UpdateTempFolder(source.programFolder);
  const std::filesystem::path archive = tmp / kUpdaterArchive, updater = tmp / kUpdaterEntry;
  Remove(archive);
  const std::string ending = " " + std::string(kUpdaterEntry) + "...\r ";
  Status(view, texts(text_id::update::Preparing) + ending);
  Call(view.showSplash);
  Status(view, texts(text_id::update::Downloading) + ending);
  try {
    DownloadFile(source.baseAddress + std::string(kUpdaterArchive), archive, view.progress, source.limits);
  } catch (const DownloadError& error) {
    // Any other failure shows as the missing archive below.
    if (error.sizeMismatch) {
      Call(view.hideSplash);
      fetch.result = UpdaterFetch::Result::Incomplete;
      fetch.received = error.received;
      fetch.announced = error.announced;
      return fetch;
    }
  }
  if (!Exists(archive)) {
    Call(view.hideSplash);
    fetch.result = UpdaterFetch::Result::Missing;
    return fetch;
  }
  // An old updater is removed, so a previous copy can never pass as the newly extracted one.
  Remove(updater);
  const bool extracted = ExtractZipEntry(archive, kUpdaterEntry, tmp);
  Remove(archive);
  if (extracted) {
    // The updater runs only when it is the program the publisher signed.
    const std::optional<std::string> listed = ListedHash(signedFiles, kUpdaterEntry);
    const ReadResult<Bytes> content = ReadFileWithin(updater, kMaxEntryBytes);
    if (!listed || !content || Sha256Hex(*content) != *listed) {
      Remove(updater);
      Call(view.hideSplash);
      fetch.result = UpdaterFetch::Result::NotSigned;
      return fetch;
    }
  }
  std::error_code ec;
  // The updater gets mode 0755: owner rwx, group and others r-x. Nofollow leaves a symbolic link
  // at the path untouched.
  if (extracted)
    std::filesystem::permissions(updater,
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::replace | std::filesystem::perm_options::nofollow, ec);
  // A failed extraction and a failed permission change both give NotInside.
  fetch.result = extracted && !ec ? UpdaterFetch::Result::Ready : UpdaterFetch::Result::NotInside;
  return fetch;
}

std::string UpdaterFetchMessage(const UpdaterFetch& fetch, const Texts& texts) {
  const std::string name(kUpdaterEntry);
  // "#1" becomes the updater's name, and the byte counts are appended, e.g. "1200 B / 5000 B.".
  // Every result other than Incomplete gets the NotFetched text.
  if (fetch.result == UpdaterFetch::Result::Incomplete)
    return Replace(texts(text_id::update::NotComplete), "#1", name) + "\r" + texts(text_id::update::ReceivedAnnounced) +
           " " + std::to_string(fetch.received) + " B / " + std::to_string(fetch.announced) + " B.\r" +
           texts(text_id::update::TryLater);
  return Replace(texts(text_id::update::NotFetched), "#1", name) + "\r" + texts(text_id::update::CannotFinish);
}

}  // namespace pexo::update
