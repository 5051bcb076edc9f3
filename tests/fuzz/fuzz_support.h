// Small pieces shared by the fuzzers: the check that turns a broken property
// into a crash libFuzzer records, the wrappers that put a fuzzed payload
// inside a container so that mutations reach past a cipher, and a scratch
// folder for readers that only take a path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "data/definition_container.h"
#include "data/file_io.h"
#include "data/record_io.h"
#include "data/streams.h"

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

// The bytes of a definition file around a payload: "TM" appended and the whole
// enciphered under the key of its own length, so the container check passes
// and the payload reaches the bzip2 reader.
inline Bytes DefinitionContainer(Bytes payload) {
  payload.push_back('T');
  payload.push_back('M');
  HashedKeyCipher(BlockCipherKind::Aes256, ContainerKeyString(payload.size())).Encipher(payload);
  return payload;
}

// One folder per fuzzer process under the temporary folder, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() / ("pexo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

// Writes the bytes to `path` and returns it, for readers that take a file.
inline std::filesystem::path PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileReplacing(path, data);
  return path;
}

}  // namespace pexo::fuzz
