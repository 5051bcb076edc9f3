// One entry taken out of a ZIP archive from the update server. The first
// byte chooses the entry asked for and the size limit; the rest is the
// archive. An entry of that name already lies in the target folder: it is
// replaced only by a whole, checked entry, and nothing else is ever written.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "engine/update/zip_archive.h"

using namespace pexo;
using namespace pexo::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Input input = fuzz::SplitInput(data, size);
  static constexpr std::array<std::string_view, 4> kEntries = {"upd.ini", "updi.rtf", "pexo_oxep", "../upd.ini"};
  const std::string_view entry = kEntries[input.mode % kEntries.size()];
  const std::uint64_t limit = (input.mode & 4) ? 64 : (1u << 20);

  const std::filesystem::path folder = fuzz::Scratch().path();
  const std::filesystem::path archive = fuzz::PutFile(folder / "in" / "archive.zip", input.payload);
  const std::filesystem::path out = folder / "out";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  const std::filesystem::path target = out / std::string(entry);
  static const Bytes kOld = {'o', 'l', 'd'};
  const bool bare = entry.find('/') == std::string_view::npos;
  if (bare) WriteFileReplacing(target, kOld);

  const bool extracted = ExtractZipEntry(archive, entry, out, limit);
  PEXO_FUZZ_CHECK(!extracted || bare);
  if (bare) {
    const std::optional<Bytes> content = ReadWholeFile(target, 1u << 21);
    PEXO_FUZZ_CHECK(content.has_value());
    if (extracted)
      PEXO_FUZZ_CHECK(content->size() <= limit);
    else
      PEXO_FUZZ_CHECK(*content == kOld);
    std::filesystem::remove(target);
  }
  // Nothing else was written beside or above the entry.
  PEXO_FUZZ_CHECK(std::filesystem::is_empty(out));
  std::size_t besides = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) besides += item.path() != out;
  PEXO_FUZZ_CHECK(besides == 1);
  return 0;
}
