// The register of squares already dealt with "always a new square" on, and
// its file DAT/stvorce.dat: the keys as CR LF lines, bzip2-compressed, then
// scrambled by ScrambleStream.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/board/board.h"
#include "engine/base/folders.h"
#include "engine/base/read_result.h"
#include "engine/base/record_io.h"

namespace pexo {

inline constexpr std::string_view kSquareRegisterFileName = "stvorce.dat";

// DAT/stvorce.dat of the copy.
std::filesystem::path SquareRegisterPath(const Folders& copy);

// The keyless scrambling of the register file, in place; the length stays.
// The generator s <- s * 513608991 + 1 starts from the length and gives the
// top byte of s for each byte; after every 32 bytes it restarts from the sum of
// those bytes, counting even plain bytes by their plain value and odd ones by
// their scrambled value, so unscrambling can follow it.
void ScrambleStream(Bytes& stream);
void UnscrambleStream(Bytes& stream);

class SquareRegister {
 public:
  SquareRegister() = default;
  SquareRegister(const SquareRegister& other);
  SquareRegister& operator=(const SquareRegister& other);
  // Moving keeps the keys where they are, so the lookup's views stay valid.
  SquareRegister(SquareRegister&& other) noexcept;
  SquareRegister& operator=(SquareRegister&& other) noexcept;

  // The register key of a square: its cells row by row in decimal, 25
  // characters for the digits 1..5 ("3145223514...").
  static std::string KeyOf(const Grid& square);

  bool Contains(const Grid& square) const;
  bool ContainsKey(std::string_view key) const { return lookup_.contains(key); }
  // Appends the key; the register does not test for repeats (dealing never
  // adds a square it holds).
  void Add(const Grid& square) { AddKey(KeyOf(square)); }
  void AddKey(std::string key);
  void Clear();

  // Keys in the order they were added (the order of the file).
  const std::deque<std::string>& Keys() const { return keys_; }
  std::size_t Size() const { return keys_.size(); }
  // How many different Latin squares the register holds; lines that are no
  // Latin square of 1..5 and repeated lines do not count. Dealing compares it
  // with kLatinSquareCount to see how many squares are still new.
  std::size_t LatinSquareCount() const { return latin_count_; }

  // Replaces the content by the register file at `path`. A missing, unreadable,
  // damaged, truncated or empty file leaves the register empty, without an
  // error: the file is then replaced at the next Save. Gives the number of
  // Latin squares read, or why the file was not read.
  ReadResult<std::size_t> Load(const std::filesystem::path& path);
  // Writes the register to `path`, replacing the file (an empty register
  // writes an empty file). Throws InOutError when it cannot be written.
  void Save(const std::filesystem::path& path) const;

  // The file content of the register, and the register of a file content;
  // FromFileBytes throws StreamError when the content is no scrambled bzip2 stream.
  Bytes ToFileBytes() const;
  void FromFileBytes(Bytes content);

 private:
  // The keys own their text; a deque never moves its elements, so the lookup
  // can hold views of them.
  std::deque<std::string> keys_;
  std::unordered_set<std::string_view> lookup_;
  std::size_t latin_count_ = 0;
};

}  // namespace pexo
