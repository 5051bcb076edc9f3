#include "engine/formats/square_register.h"

#include <exception>
#include <utility>

#include "engine/base/global.h"
#include "engine/board/latin_square.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"

namespace pexo {
namespace {

// A full register is about 1.5 MB on disk and 4.4 MB of text; anything far
// larger is no register and is not read into memory.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

enum class Direction { Scramble, Unscramble };

void Transform(Bytes& stream, Direction direction) {
  Random generator(static_cast<std::uint32_t>(stream.size()));
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto key = static_cast<std::uint8_t>(generator.Step() >> 24);
    const std::uint8_t in = stream[i];
    const std::uint8_t out = in ^ key;
    const std::uint8_t plain = direction == Direction::Scramble ? in : out;
    const std::uint8_t scrambled = direction == Direction::Scramble ? out : in;
    sum += (plain % 2 == 0) ? plain : scrambled;
    stream[i] = out;
    if ((i + 1) % 32 == 0) {
      generator.Seed(sum);
      sum = 0;
    }
  }
}

bool IsLatinKey(std::string_view key) {
  if (key.size() != kCellCount) return false;
  Grid square{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] < '1' || key[i] > '5') return false;
    square[i] = static_cast<std::uint8_t>(key[i] - '0');
  }
  return IsLatinSquare(square);
}

}  // namespace

std::filesystem::path SquareRegisterPath(const Folders& copy) {
  return copy.Dat() / kSquareRegisterFileName;
}

void ScrambleStream(Bytes& stream) { Transform(stream, Direction::Scramble); }
void UnscrambleStream(Bytes& stream) { Transform(stream, Direction::Unscramble); }

SquareRegister::SquareRegister(const SquareRegister& other) {
  for (const auto& key : other.keys_) AddKey(key);
}

SquareRegister& SquareRegister::operator=(const SquareRegister& other) {
  if (this != &other) {
    SquareRegister copy(other);
    *this = std::move(copy);
  }
  return *this;
}

SquareRegister::SquareRegister(SquareRegister&& other) noexcept
    : keys_(std::move(other.keys_)),
      lookup_(std::move(other.lookup_)),
      latin_count_(std::exchange(other.latin_count_, 0)) {
  other.Clear();
}

SquareRegister& SquareRegister::operator=(SquareRegister&& other) noexcept {
  if (this != &other) {
    keys_ = std::move(other.keys_);
    lookup_ = std::move(other.lookup_);
    latin_count_ = std::exchange(other.latin_count_, 0);
    other.Clear();
  }
  return *this;
}

std::string SquareRegister::KeyOf(const Grid& square) {
  std::string key;
  key.reserve(kCellCount);
  for (auto digit : square) {
    if (digit < 10)
      key += static_cast<char>('0' + digit);
    else
      key += std::to_string(digit);
  }
  return key;
}

bool SquareRegister::Contains(const Grid& square) const {
  // Built on the stack: dealing asks this for many squares when the register
  // is nearly full.
  char key[kCellCount];
  for (std::size_t i = 0; i < square.size(); ++i) {
    if (square[i] >= 10) return ContainsKey(KeyOf(square));
    key[i] = static_cast<char>('0' + square[i]);
  }
  return ContainsKey(std::string_view(key, kCellCount));
}

void SquareRegister::AddKey(std::string key) {
  keys_.push_back(std::move(key));
  const std::string_view stored = keys_.back();
  if (lookup_.insert(stored).second && IsLatinKey(stored)) ++latin_count_;
}

void SquareRegister::Clear() {
  lookup_.clear();
  keys_.clear();
  latin_count_ = 0;
}

Bytes SquareRegister::ToFileBytes() const {
  Bytes content;
  content.reserve(keys_.size() * (kCellCount + 2));
  for (const auto& key : keys_) {
    content.insert(content.end(), key.begin(), key.end());
    content.push_back('\r');
    content.push_back('\n');
  }
  // The full register is 4.4 MB of text: the smallest blocks keep saving and
  // loading it well under a third of a second, for a quarter more file.
  CompressStream(content, 1);
  ScrambleStream(content);
  return content;
}

void SquareRegister::FromFileBytes(Bytes content) {
  Clear();
  UnscrambleStream(content);
  DecompressStream(content);
  if (content.size() >= kDefaultInflateLimit) throw StreamError("register text too large");
  // Lines end in CR LF; a lone CR or LF also ends a line, and the last line
  // needs no line end. An empty line is a key too.
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  for (std::string& key : SplitLines(text)) AddKey(std::move(key));
}

ReadResult<std::size_t> SquareRegister::Load(const std::filesystem::path& path) {
  Clear();
  // A register that cannot be read only means that squares may be dealt
  // again; the next Save replaces the file.
  try {
    ReadResult<Bytes> content = ReadWholeFile(path, kMaxFileSize);
    if (!content) return content.Failure();
    FromFileBytes(std::move(*content));
    return LatinSquareCount();
  } catch (const InOutError&) {
    Clear();
    return ReadFailure::TooLarge;
  } catch (const std::exception&) {
    Clear();
    return ReadFailure::Damaged;
  }
}

void SquareRegister::Save(const std::filesystem::path& path) const { WriteFileReplacing(path, ToFileBytes()); }

}  // namespace pexo
