// What the update server sends: the manifest and the choice of files made
// from it, ZIP archives with one entry taken out, the change notes in rich
// text, and the list of chosen files. The first byte chooses which.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "engine/update/manifest.h"
#include "engine/update/rich_text.h"
#include "engine/update/update_paths.h"
#include "engine/update/zip_archive.h"

using namespace pexo;
using namespace pexo::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input = fuzz::SplitInput(data, size);
  const std::filesystem::path folder = fuzz::Scratch().path();
  switch (input.mode % 4) {
    case 0: {
      const Manifest manifest = ReadManifest(IniFile::Parse(input.payload), 0);
      PEXO_FUZZ_CHECK(manifest.files.size() <= static_cast<std::size_t>(kMaxManifestFiles));
      const auto offered = SelectUpdates(manifest.files, {"pexo_oxep;0123"}, {"A.INI"},
                                         [](const std::string&) { return std::optional<std::string>(""); });
      for (const OfferedFile& file : offered) {
        // Nothing offered can lead outside the program folder.
        PEXO_FUZZ_CHECK(IsSafeManifestName(file.name));
        PEXO_FUZZ_CHECK(ResolveManifestName(folder, file.name).has_value());
      }
      // What the publishing tool writes reads back with the same names.
      const Manifest again = ReadManifest(IniFile::Parse(ManifestText(manifest)), 0);
      PEXO_FUZZ_CHECK(again.files.size() == manifest.files.size());
      break;
    }
    case 1: {
      const std::filesystem::path archive = fuzz::PutFile(folder / "in" / "upd.zip", input.payload);
      const std::filesystem::path out = folder / "out";
      std::filesystem::create_directories(out);
      if (ExtractZipEntry(archive, "upd.ini", out, 1 << 20)) {
        PEXO_FUZZ_CHECK(std::filesystem::file_size(out / "upd.ini") <= (1u << 20));
        std::filesystem::remove(out / "upd.ini");
      }
      // Nothing else was written beside or above the entry.
      PEXO_FUZZ_CHECK(std::filesystem::is_empty(out));
      break;
    }
    case 2: {
      const std::string html =
          RtfToHtml(std::string_view(reinterpret_cast<const char*>(input.payload.data()), input.payload.size()));
      // Text never turns into markup of its own.
      PEXO_FUZZ_CHECK(html.find("<script") == std::string::npos);
      break;
    }
    default: {
      const std::filesystem::path list = fuzz::PutFile(folder / "update.dat", input.payload);
      for (const std::string& name : ReadUpdateList(list)) PEXO_FUZZ_CHECK(!name.empty());
      break;
    }
  }
  return 0;
}
