// The update manifest upd.ini as the server sends it, and the choice of the
// files to offer from it. The input is one INI file: section [update] is the
// manifest; the fuzzer's own sections stand for what the program holds:
//   [cache]   lines "1".."8": the hash cache of the settings ("name;MD5");
//   [refused] lines "1".."8": the declined files of the settings;
//   [local]   name=hash: the hash of a local copy, "-" for a name that leads
//             outside the program folder; an unnamed file has no copy.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/global.h"
#include "fuzz_support.h"
#include "engine/update/manifest.h"
#include "engine/update/update_paths.h"

using namespace pexo;
using namespace pexo::update;

namespace {

std::vector<std::string> Lines(const IniFile& ini, std::string_view section) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 8; ++i)
    if (auto line = ini.Find(section, std::to_string(i))) lines.push_back(std::move(*line));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IniFile ini = IniFile::Parse(std::span<const std::uint8_t>(data, size));
  const DateTime today = EncodeDateTime({2026, 6, 30, 12, 0, 0, 0});
  const Manifest manifest = ReadManifest(ini, today);
  PEXO_FUZZ_CHECK(manifest.files.size() <= static_cast<std::size_t>(kMaxManifestFiles));
  (void)VersionNumberText(manifest.info);
  (void)MinimalVersionText(manifest.info);

  const std::vector<std::string> refused = Lines(ini, "refused");
  const std::vector<OfferedFile> offered =
      SelectUpdates(manifest.files, Lines(ini, "cache"), refused, [&ini](const std::string& name) {
        const std::optional<std::string> local = ini.Find("local", name);
        if (local == "-") return std::optional<std::string>();
        return std::optional<std::string>(local.value_or(""));
      });
  const std::filesystem::path folder = fuzz::Scratch().path();
  auto next = manifest.files.begin();
  for (const OfferedFile& file : offered) {
    // Offered files keep the manifest's order and values (a name may stand
    // in the manifest more than once, with other values).
    next = std::find_if(next, manifest.files.end(), [&](const ManifestEntry& e) {
      return e.name == file.name && e.required == file.required && e.description == file.description;
    });
    PEXO_FUZZ_CHECK(next != manifest.files.end());
    ++next;
    // Nothing offered can lead outside the program folder, nor was declined.
    PEXO_FUZZ_CHECK(IsSafeManifestName(file.name));
    PEXO_FUZZ_CHECK(ResolveManifestName(folder, file.name).has_value());
    for (const std::string& name : refused) PEXO_FUZZ_CHECK(!SameTextIgnoringCase(name, file.name));
    // The check list gives the name back, and whether the file is required.
    const std::string item = CheckListText(file);
    PEXO_FUZZ_CHECK(IsRequiredItem(item) == file.required || file.name.ends_with(' '));
  }

  // What the publishing tool writes reads back the same, once read: the
  // first reading already dropped what the file format cannot hold.
  const Manifest once = ReadManifest(IniFile::Parse(ManifestText(manifest)), today);
  PEXO_FUZZ_CHECK(once.files.size() == manifest.files.size());
  const Bytes text = ManifestText(once);
  PEXO_FUZZ_CHECK(ManifestText(ReadManifest(IniFile::Parse(text), today)) == text);
  return 0;
}
