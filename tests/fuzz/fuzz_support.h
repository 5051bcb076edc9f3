// Small pieces shared by the fuzzers: the check that turns a broken property
// into a crash libFuzzer records, the split of an input into its mode and
// payload, and a scratch folder for readers that only take a path. Containers
// and temporary folders come from the unit tests' support.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/definition_container.h"
#include "engine/data/file_io.h"
#include "engine/data/record_io.h"
#include "engine/data/streams.h"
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

// A scratch folder for the whole fuzzer process, removed at exit.
inline test::TempDir& Scratch() {
  static test::TempDir folder;
  return folder;
}

// Writes the bytes to `path` and returns it, for readers that take a file.
inline std::filesystem::path PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileReplacing(path, data);
  return path;
}

}  // namespace pexo::fuzz
