// The list of chosen files TMP/update.dat that the updater reads, and what it
// makes of each name before fetching it: the place in the program folder and
// the archive's address and path on the server. The input is the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/text_codec.h"
#include "fuzz_support.h"
#include "engine/update/manifest.h"
#include "engine/update/update_paths.h"

using namespace pexo;
using namespace pexo::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::Scratch().path() / "program";
  std::filesystem::create_directories(folder / "INI");
  const std::filesystem::path list = fuzz::PutFile(folder / "TMP" / "update.dat", {data, size});
  const std::vector<std::string> names = ReadUpdateList(list);
  for (const std::string& name : names) {
    PEXO_FUZZ_CHECK(!name.empty() && name.find_first_of("\r\n") == std::string::npos);
    PEXO_FUZZ_CHECK(Utf32ToUtf8(Utf8ToUtf32(name)) == name);
    if (const auto target = ResolveManifestName(folder, name)) {
      // A name the updater accepts stays inside the program folder.
      const std::filesystem::path inside = target->lexically_relative(folder);
      PEXO_FUZZ_CHECK(!inside.empty() && *inside.begin() != "..");
      PEXO_FUZZ_CHECK(ManifestBaseName(name) == target->filename().string());
      const std::filesystem::path server = ServerFilePath(name);
      PEXO_FUZZ_CHECK(server.is_relative() && server.lexically_normal() == server);
      const std::string address = ServerFileAddress("https://example.org/pexo/", name);
      PEXO_FUZZ_CHECK(address.find_first_of(" \"<>\\?#") == std::string::npos);
    }
  }
  // The game writes the list the updater reads: once read, writing and
  // reading again gives the same names.
  WriteUpdateList(list, names);
  const std::vector<std::string> again = ReadUpdateList(list);
  WriteUpdateList(list, again);
  PEXO_FUZZ_CHECK(ReadUpdateList(list) == again);
  return 0;
}
