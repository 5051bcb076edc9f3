// Small pieces shared by the fuzzers: the check that turns a broken property
// into a crash libFuzzer records, the split of an input into its mode and
// payload, and a scratch folder for readers that only take a path. Containers
// and temporary folders come from the unit tests' support.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/base/record_io.h"
#include "engine/base/streams.h"
#include "../unit/test_support.h"

namespace pexo::fuzz {

// A property that must hold for every input; a failure aborts, which libFuzzer
// reports with the input that caused it. Unlike assert it is never compiled out.
#define PEXO_FUZZ_CHECK(condition)                                                                \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
      std::abort();                                                                               \
    }                                                                                             \
  } while (false)

// How a fuzzer input is read: its first byte chooses the layer the rest of it
// feeds, the other bytes are the payload. An empty input has mode 0.
struct Input {
  std::uint8_t mode = 0;
  Bytes payload;
};

inline Input SplitInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return {data[0], Bytes(data + 1, data + size)};
}

// A scratch folder for the whole fuzzer process, removed at exit. It lies in
// memory where the system offers a place, since the engine syncs every file
// it writes to the disk, which would slow the readers of files tenfold.
inline test::TempDir& Scratch() {
  static test::TempDir folder(std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                  ? std::filesystem::path("/dev/shm")
                                  : std::filesystem::temp_directory_path());
  return folder;
}

// Writes the bytes to `path` and returns it, for readers that take a file.
inline std::filesystem::path PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileReplacing(path, data);
  return path;
}

// Whether every "<" of `html` opens one of the `tags` ("<b>", "</p>", ...) or
// a link "<a href=\"...\">" whose address holds no "<" or quote: text read
// from a file must come out escaped, never as markup of its own.
inline bool OnlyKnownMarkup(std::string_view html, std::initializer_list<std::string_view> tags) {
  constexpr std::string_view kLink = "<a href=\"";
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    const std::string_view rest = html.substr(at);
    bool known = false;
    for (std::string_view tag : tags) known = known || rest.substr(0, tag.size()) == tag;
    if (!known && rest.substr(0, kLink.size()) == kLink) {
      const std::size_t end = rest.find("\">", kLink.size());
      known = end != std::string_view::npos &&
              rest.substr(kLink.size(), end - kLink.size()).find_first_of("<\"") == std::string_view::npos;
    }
    if (!known) return false;
  }
  return true;
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace pexo::fuzz
