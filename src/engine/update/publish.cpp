/*
 * Builds the server copy of an update from a program folder. Every covered file is zipped into its
 * own archive under the server folder, its MD5 goes into the manifest, and its SHA-256 goes into a
 * name-keyed list that also holds the updater's hash. The manifest and the list are each signed
 * with options.key and packed with their signatures into one archive. Release notes (as RTF) and
 * the updater are zipped into their own archives. Every failure is reported as a PublishError.
 */
#include "engine/update/publish.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "engine/update/hash_cache.h"
#include "engine/update/manifest.h"
#include "engine/update/rich_text.h"
#include "engine/update/update_paths.h"
#include "engine/update/zip_archive.h"

namespace pexo::update {
namespace fs = std::filesystem;
namespace {

Bytes ReadInput(const fs::path& path) {
  // The read is bounded by kMaxEntryBytes; when ReadFileWithin gives no content, the error names
  // the path.
  if (ReadResult<Bytes> content = ReadFileWithin(path, kMaxEntryBytes)) return std::move(*content);
  throw PublishError("cannot read " + path.string());
}

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

long long ReleaseOf(const std::string& version) {
  const std::string last = version.substr(version.rfind('.') + 1);
  return IntOr(last, 0);
}

void ZipEntries(const fs::path& archive, const std::vector<std::pair<std::string, Bytes>>& entries) {
  std::error_code ec;
  // A failure to create the folders is ignored here; WriteZipArchive's own InOutError then becomes
  // a PublishError.
  fs::create_directories(archive.parent_path(), ec);
  try {
    WriteZipArchive(archive, entries);
  } catch (const InOutError& error) {
    throw PublishError(error.what());
  }
}

void Zip(const fs::path& archive, const std::string& entry, Bytes content) {
  ZipEntries(archive, {{entry, std::move(content)}});
}

}  // namespace

std::vector<std::string> PublishUpdate(const PublishOptions& options) {
  const std::vector<std::string> names = UpdateCoveredFiles(options.programFolder, true);
  // The program file must be listed under exactly this spelling, whatever the case rules of
  // `listed`.
  if (std::find(names.begin(), names.end(), kProgramFileName) == names.end())
    throw PublishError("no program file " + std::string(kProgramFileName) + " in " + options.programFolder.string());
  // Returns the spelling held in `names`, so options.required and options.descriptions may use any
  // letter case; an unknown name throws.
  auto listed = [&names](const std::string& name) -> const std::string& {
    for (const std::string& n : names)
      if (SameTextIgnoringCase(n, name)) return n;
    throw PublishError(name + " is not a file of the update");
  };

  Manifest manifest;
  const DateTimeParts today = DecodeDateTime(options.today);
  manifest.info.verDatY = today.year;
  manifest.info.verDatM = today.month;
  manifest.info.verDatD = today.day;
  manifest.info.verRel = ReleaseOf(options.version);
  manifest.info.verInf = options.info;
  manifest.info.upd32Rel = manifest.info.verRel;
  for (const std::string& name : names) manifest.files.push_back({name, "", false, ""});
  auto entryOf = [&](const std::string& name) -> ManifestEntry& {
    const std::string& n = listed(name);
    // The dereference cannot miss, because every name `listed` returns was pushed into
    // manifest.files just above.
    return *std::find_if(manifest.files.begin(), manifest.files.end(), [&](const ManifestEntry& e) { return e.name == n; });
  };
  for (const std::string& name : options.required) entryOf(name).required = true;
  for (const auto& [name, text] : options.descriptions) entryOf(name).description = text;

  std::error_code ec;
  fs::create_directories(options.serverFolder, ec);
  std::map<std::string, std::string> hashes;
  // Each file is read once, and the same bytes give the manifest MD5, the signed SHA-256 and the
  // zipped copy.
  for (ManifestEntry& entry : manifest.files) {
    const std::optional<fs::path> path = ResolveManifestName(options.programFolder, entry.name);
    if (!path) throw PublishError(entry.name + " leads outside the program folder");
    Bytes content = ReadInput(*path);
    entry.md5 = Md5Hex(content);
    hashes[entry.name] = Sha256Hex(content);
    Zip(options.serverFolder / ServerFilePath(entry.name), ManifestBaseName(entry.name), std::move(content));
  }
  Bytes updater = ReadInput(options.programFolder / kUpdaterFileName);
  // The updater is not in the manifest, but its hash is in the signed list under its archive entry
  // name.
  hashes[std::string(kUpdaterEntry)] = Sha256Hex(updater);

  // The manifest text is built only after the loop has filled every MD5, so the signature covers
  // the final hashes.
  Bytes manifestText = ManifestText(manifest);
  Bytes list = FileListText(hashes);
  Bytes manifestSignature = Sign(options.key, manifestText);
  Bytes listSignature = Sign(options.key, list);
  ZipEntries(options.serverFolder / kManifestArchive,
             {{std::string(kManifestEntry), std::move(manifestText)},
              {std::string(kManifestSignatureEntry), std::move(manifestSignature)},
              {std::string(kFileListEntry), std::move(list)},
              {std::string(kFileListSignatureEntry), std::move(listSignature)}});

  std::string notes;
  if (options.notes.empty()) {
    notes = TextToRtf("PEXO - OXEP " + options.version);
  } else {
    const Bytes content = ReadInput(options.notes);
    notes.assign(content.begin(), content.end());
    // The extension is compared without case; notes in any other format are converted with
    // TextToRtf.
    if (!SameTextIgnoringCase(options.notes.extension().string(), ".rtf")) notes = TextToRtf(notes);
  }
  Zip(options.serverFolder / kNotesArchive, std::string(kNotesEntry), BytesOf(notes));

  Zip(options.serverFolder / kUpdaterArchive, std::string(kUpdaterEntry), std::move(updater));
  return names;
}

}  // namespace pexo::update
