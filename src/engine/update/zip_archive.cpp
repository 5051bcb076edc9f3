#include "engine/update/zip_archive.h"

#include <zip.h>

#include <memory>
#include <system_error>

#include "engine/data/file_io.h"
#include "engine/update/update_paths.h"

namespace pexo::update {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool IsBareFileName(std::string_view name) {
  return IsSafeManifestName(name) && name.find_first_of("\\/") == std::string_view::npos;
}

}  // namespace

bool ExtractZipEntry(const std::filesystem::path& archive, std::string_view entryName,
                     const std::filesystem::path& folder, std::uint64_t maxBytes) {
  if (!IsBareFileName(entryName)) return false;
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) return false;
  const std::string name(entryName);
  const zip_int64_t index = zip_name_locate(zip.get(), name.c_str(), 0);
  if (index < 0) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) return false;
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxBytes) return false;
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
  if (!entry) return false;
  Bytes content;
  std::uint8_t buffer[65536];
  for (;;) {
    // zip_fread reports damaged data and a wrong CRC at the end as an error.
    const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) break;
    if (content.size() + static_cast<std::uint64_t>(n) > maxBytes) return false;
    content.insert(content.end(), buffer, buffer + n);
  }
  if ((stat.valid & ZIP_STAT_SIZE) && content.size() != stat.size) return false;
  try {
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
  std::filesystem::remove(temporary, ec);
  int error = 0;
  zip_t* zip = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw InOutError("cannot create " + archive.string());
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(zip);
      throw InOutError("cannot write " + archive.string());
    }
  }
  // The buffers must live until zip_close, which writes everything.
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw InOutError("cannot write " + archive.string());
  }
  std::filesystem::rename(temporary, archive, ec);
  if (ec) throw InOutError("cannot write " + archive.string());
}

}  // namespace pexo::update
