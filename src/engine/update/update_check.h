// The steps of an update check that talk to the server: the manifest and
// the choice of files, the change notes, and the updater. The window side
// gives them its splash window as an UpdateView and shows what they return.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/update/download.h"
#include "engine/update/manifest.h"
#include "engine/update/signature.h"
#include "engine/language/text_ids.h"

namespace pexo::update {

// How a check shows itself: the splash window's status line (the view lets
// the window repaint after each change), hiding and showing it, and the
// progress of every download.
struct UpdateView {
  std::function<void(const std::string&)> setStatus;
  std::function<void()> showSplash;
  std::function<void()> hideSplash;
  DownloadProgress progress;
  // Called now and then while work runs off the window's thread, so the
  // windows stay painted.
  std::function<void()> keepPainted;
};

// Where a check reads and writes: the program folder (TMP inside it) and the server.
struct UpdateSource {
  std::filesystem::path programFolder;
  std::string baseAddress;
  DownloadLimits limits;
};

using Texts = std::function<std::string(int id)>;

struct ManifestCheck {
  // TMP/update.dat exists after the check.
  bool ok = false;
  // False only when the manifest was read and offered nothing.
  bool updatesFound = true;
  // The manifest or the list of hashes does not carry the publisher's
  // signature: nothing is offered and nothing downloaded is kept.
  bool signatureRefused = false;
  ManifestInfo info;
  std::vector<OfferedFile> offered;
  // The signed SHA-256 of every file the server offers, the updater's among
  // them.
  FileHashes signedFiles;
};

// Downloads upd.zip, checks the signatures of its manifest upd.ini and list
// of hashes against `publicKey`, reads the manifest and chooses the files to
// offer (see SelectUpdates), writing their names to TMP/update.dat. A failed
// download, a missing or corrupt archive or manifest, or an empty list gives
// ok = false with updatesFound still true (the archive and manifest stay
// after the last three, the splash is hidden); a signature that does not
// verify gives signatureRefused, with the archive and everything taken from
// it removed. An unreadable local file throws, after the archive and
// manifest are removed.
ManifestCheck FetchManifest(const UpdateSource& source, const std::vector<std::string>& cache,
                            const std::vector<std::string>& refused, DateTime today, const Texts& texts,
                            const UpdateView& view, const PublicKey& publicKey = UpdatePublicKey());

// The signed parts of upd.zip, extracted into `folder` and read: nullopt
// unless the manifest and the list both carry `publicKey`'s signature. The
// signature files and the list are removed again; the manifest stays.
std::optional<SignedManifest> ReadSignedManifest(const std::filesystem::path& archive,
                                                 const std::filesystem::path& folder, const PublicKey& publicKey);

// The change notes in rich text from updi.zip; nullopt when they cannot be
// fetched (the splash is then hidden), empty when the archive holds none.
std::optional<std::string> FetchChangeNotes(const UpdateSource& source, const Texts& texts, const UpdateView& view);

struct UpdaterFetch {
  enum class Result {
    Ready,       // TMP/updater32.exe is there, executable
    Missing,     // the archive did not come
    Incomplete,  // the archive came with another size than announced
    NotInside,   // the archive holds no updater
    NotSigned,   // the updater's SHA-256 is not the signed one: removed, never run
  };
  Result result = Result::Missing;
  std::uint64_t received = 0, announced = 0;
};

// Downloads updater32.exe.zip and extracts the updater into TMP, where it
// stays only when its SHA-256 is the one `signedFiles` lists for it.
UpdaterFetch FetchUpdater(const UpdateSource& source, const FileHashes& signedFiles, const Texts& texts,
                          const UpdateView& view);

// The message of a failed updater fetch (caption: language text 58), for
// Missing and Incomplete.
std::string UpdaterFetchMessage(const UpdaterFetch& fetch, const Texts& texts);

}  // namespace pexo::update
