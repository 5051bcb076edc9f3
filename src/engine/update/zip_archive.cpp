/*
 * Extracts one entry from an update archive and writes new archives, both through libzip loaded at
 * run time and bound function by function into one ZipLibrary. Zip() builds that table on first
 * use and keeps it for the run. A non-empty error in it makes ExtractZipEntry return false and
 * WriteZipArchive throw. Extraction opens the archive as a regular file, hands the descriptor to
 * libzip and caps the inflated size before and during reading. It writes only after the whole
 * entry is read and its size matches. Writing builds the archive beside the target under ".new"
 * and renames it over the target at the end.
 */
#include "engine/update/zip_archive.h"

#include <zip.h>

#include <memory>
#include <system_error>

#include "engine/base/file_io.h"
#include "engine/update/update_paths.h"
#include "engine/base/shared_library.h"

namespace pexo::update {
namespace {

// libzip, opened at the first archive: a start without an update never
// needs it. Null when it cannot be opened.
struct ZipLibrary {
  // Each pointer has the type of the libzip function it binds, so calls through it are checked
  // against zip.h.
  decltype(&::zip_open) open = nullptr;
  decltype(&::zip_fdopen) fdopen = nullptr;
  decltype(&::zip_close) close = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_name_locate) name_locate = nullptr;
  decltype(&::zip_stat_init) stat_init = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
  decltype(&::zip_source_buffer) source_buffer = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_file_add) file_add = nullptr;
  // Empty when every function was bound; otherwise the library's own message or a fixed one.
  std::string error;
};

const ZipLibrary& Zip() {
  // The initialiser runs once, on the first call, and static local initialisation is thread-safe,
  // so concurrent first calls bind only once.
  static const ZipLibrary zip = [] {
    // Static, so the library stays loaded for the rest of the run; the bound pointers point into
    // it.
    static SharedLibrary library(PEXO_ZIP_SONAME);
    ZipLibrary api;
    // The && chain stops at the first symbol that fails and leaves the later pointers null, so
    // callers check error before using any pointer.
    if (!(library.Bind(api.open, "zip_open") && library.Bind(api.fdopen, "zip_fdopen") &&
          library.Bind(api.close, "zip_close") &&
          library.Bind(api.discard, "zip_discard") && library.Bind(api.name_locate, "zip_name_locate") &&
          library.Bind(api.stat_init, "zip_stat_init") && library.Bind(api.stat_index, "zip_stat_index") &&
          library.Bind(api.fopen_index, "zip_fopen_index") && library.Bind(api.fread, "zip_fread") &&
          library.Bind(api.fclose, "zip_fclose") && library.Bind(api.source_buffer, "zip_source_buffer") &&
          library.Bind(api.source_free, "zip_source_free") && library.Bind(api.file_add, "zip_file_add")))
      api.error = library.Error().empty() ? std::string("cannot open libzip") : library.Error();
    return api;
  }();
  return zip;
}

struct ArchiveCloser {
  // The reader uses discard rather than close, so an archive opened for extraction is dropped
  // without anything being written back.
  void operator()(zip_t* z) const { Zip().discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { Zip().fclose(f); }
};

bool IsBareFileName(std::string_view name) {
  // A safe name with no separator at all, so folder / name stays directly inside folder.
  return IsSafeManifestName(name) && name.find_first_of("\\/") == std::string_view::npos;
}

}  // namespace

bool ExtractZipEntry(const std::filesystem::path& archive, std::string_view entryName,
                     const std::filesystem::path& folder, std::uint64_t maxBytes) {
  if (!IsBareFileName(entryName)) return false;
  const ZipLibrary& api = Zip();
  if (!api.error.empty()) return false;
  int error = 0;
  // Opened as a regular file first: a FIFO or device in its place is refused
  // rather than waited on.
  ReadResult<FileDescriptor> fd = OpenRegularForReading(archive);
  if (!fd) return false;
  std::unique_ptr<zip_t, ArchiveCloser> zip(api.fdopen(fd->Get(), ZIP_CHECKCONS, &error));
  if (!zip) return false;
  // Released only once fdopen has succeeded; when it fails, fd still holds the descriptor.
  fd->Release();  // the archive owns it now
  const std::string name(entryName);
  const zip_int64_t index = api.name_locate(zip.get(), name.c_str(), 0);
  if (index < 0) return false;
  zip_stat_t stat;
  api.stat_init(&stat);
  if (api.stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) return false;
  // The header's size is checked first, so an oversized entry is refused before any inflating.
  // When the size is not recorded, only the check in the loop applies.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxBytes) return false;
  std::unique_ptr<zip_file_t, EntryCloser> entry(api.fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
  if (!entry) return false;
  Bytes content;
  std::uint8_t buffer[65536];
  for (;;) {
    // zip_fread reports damaged data and a wrong CRC at the end as an error.
    const zip_int64_t n = api.fread(entry.get(), buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) break;
    // Checked before each append, so content never grows past maxBytes even when the header's size
    // is absent or false.
    if (content.size() + static_cast<std::uint64_t>(n) > maxBytes) return false;
    content.insert(content.end(), buffer, buffer + n);
  }
  // A stream shorter or longer than the header's size is refused as well.
  if ((stat.valid & ZIP_STAT_SIZE) && content.size() != stat.size) return false;
  try {
    // Nothing is written until the whole entry has been read and checked.
    WriteFileReplacing(folder / name, content);
  } catch (const InOutError&) {
    return false;
  }
  return true;
}

void WriteZipArchive(const std::filesystem::path& archive,
                     const std::vector<std::pair<std::string, Bytes>>& entries) {
  std::filesystem::path temporary = archive;
  temporary += ".new";
  std::error_code ec;
  // A leftover ".new" from an earlier run is removed first; an error removing it is ignored.
  std::filesystem::remove(temporary, ec);
  const ZipLibrary& api = Zip();
  if (!api.error.empty()) throw InOutError("cannot write " + archive.string() + ": " + api.error);
  int error = 0;
  zip_t* zip = api.open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw InOutError("cannot create " + archive.string());
  for (const auto& [name, content] : entries) {
    // The last argument 0 tells libzip not to free the buffer, which stays owned by entries.
    zip_source_t* source = api.source_buffer(zip, content.data(), content.size(), 0);
    if (!source || api.file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // A source that file_add refused still belongs to the caller and is freed here; a source
      // that was added belongs to the archive.
      if (source) api.source_free(source);
      api.discard(zip);
      throw InOutError("cannot write " + archive.string());
    }
  }
  // The buffers must live until zip_close, which writes everything.
  if (api.close(zip) != 0) {
    // When zip_close fails the archive is still open, so it is discarded to free it.
    api.discard(zip);
    throw InOutError("cannot write " + archive.string());
  }
  // The target is replaced only after a complete write, so a failure anywhere earlier leaves the
  // old archive as it was.
  std::filesystem::rename(temporary, archive, ec);
  if (ec) throw InOutError("cannot write " + archive.string());
}

}  // namespace pexo::update
