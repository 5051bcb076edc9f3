/*
 * Turns a puzzle into its 20-character code and back. Packing writes each field, cut to its width,
 * into an array of single bits through BitWriter, appends a CRC of the first 81 bits, then
 * BitReader regroups the bits into 5-bit alphabet indices. Decoding runs the other way and
 * recomputes the CRC before any field is trusted. The field order and widths in PackPuzzleCode and
 * DecodePuzzleCode must stay identical, as nothing else records the layout.
 */
#include "engine/board/puzzle_code.h"

#include <array>

#include "engine/base/global.h"
#include "engine/board/latin_square.h"

namespace pexo {
namespace {

constexpr int kBitsPerCharacter = 5;
// The static_assert below ties the field widths to this total, which is also the only bound on the
// BitWriter and BitReader cursors.
constexpr int kCodeBits = static_cast<int>(kPuzzleCodeLength) * kBitsPerCharacter;  // 100

// The fields, from the top.
constexpr int kVersionBits = 3;
constexpr int kLevelBits = 3;
constexpr int kSquareBits = 18;
constexpr int kRevealedBits = kCellCount;
constexpr int kGameTypeBits = 32;
constexpr int kCheckBits = 19;
constexpr int kContentBits = kVersionBits + kLevelBits + kSquareBits + kRevealedBits + kGameTypeBits;  // 81
static_assert(kContentBits + kCheckBits == kCodeBits);
static_assert(kLatinSquareCount <= (std::size_t{1} << kSquareBits));

constexpr int kLevels = 5;
// x^19 + x^6 + x^2 + x + 1 without its top term, and the register's start.
constexpr std::uint32_t kCheckPolynomial = (1u << 6) | (1u << 2) | (1u << 1) | 1u;
// Nineteen one bits: the register's starting value, and the mask that drops the bit shifted out at
// the top.
constexpr std::uint32_t kCheckStart = (1u << kCheckBits) - 1;

// The bits of a code, the first character's highest bit first.
using CodeBits = std::array<std::uint8_t, kCodeBits>;

class BitWriter {
 public:
  explicit BitWriter(CodeBits& bits) : bits_(bits) {}
  void Put(std::uint64_t value, int count) {
    // Writes the low `count` bits of `value`, highest first, and ignores any bits above them, so
    // Put(5, 2) writes 0 then 1.
    for (int k = count - 1; k >= 0; --k)
      bits_[static_cast<std::size_t>(at_++)] = static_cast<std::uint8_t>((value >> k) & 1u);
  }

 private:
  CodeBits& bits_;
  int at_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const CodeBits& bits) : bits_(bits) {}
  std::uint64_t Take(int count) {
    std::uint64_t value = 0;
    // The first bit read becomes the highest, so fields come back in the order and widths Put
    // wrote them.
    for (int k = 0; k < count; ++k) value = (value << 1) | bits_[static_cast<std::size_t>(at_++)];
    return value;
  }

 private:
  const CodeBits& bits_;
  int at_ = 0;
};

// The CRC of the content bits, shifted through the register one bit at a time.
std::uint32_t CheckOf(const CodeBits& bits) {
  std::uint32_t crc = kCheckStart;
  for (int i = 0; i < kContentBits; ++i) {
    // The feedback bit is the register's top bit XOR the next content bit. Only the first 81
    // entries are read, so the check slot's contents never matter, and the same function serves
    // packing (slot still zero) and decoding (slot filled).
    const bool top = ((crc >> (kCheckBits - 1)) & 1u) != bits[static_cast<std::size_t>(i)];
    crc = (crc << 1) & kCheckStart;
    if (top) crc ^= kCheckPolynomial;
  }
  return crc;
}

// The value of a character as read, -1 when it is not one; blanks and
// hyphens are -2.
int CharacterValue(char c) {
  constexpr int kSeparator = -2;
  if (c == ' ' || c == '-') return kSeparator;
  const char upper = AsciiUpper(c);
  switch (upper) {
    case 'O': return 0;
    case 'I':
    case 'L': return 1;
    default: break;
  }
  // A character's value is its position in the alphabet, so U and any other punctuation give -1.
  const std::size_t at = kPuzzleCodeAlphabet.find(upper);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::uint32_t RevealedMask(const Grid& givens) {
  std::uint32_t mask = 0;
  for (int i = 0; i < kCellCount; ++i)
    if (givens[static_cast<std::size_t>(i)] != 0) mask |= std::uint32_t{1} << i;
  return mask;
}

Grid GivensOf(const Grid& square, std::uint32_t revealed) {
  Grid givens{};
  for (int i = 0; i < kCellCount; ++i)
    if ((revealed >> i) & 1u) givens[static_cast<std::size_t>(i)] = square[static_cast<std::size_t>(i)];
  return givens;
}

std::string PackPuzzleCode(const PuzzleCodeFields& fields) {
  // Masks each field to its width so an out-of-range level or index cannot spill into the next
  // field.
  constexpr auto Low = [](std::uint64_t value, int bits) { return value & ((std::uint64_t{1} << bits) - 1); };
  CodeBits bits{};
  BitWriter out(bits);
  out.Put(Low(static_cast<std::uint64_t>(fields.version), kVersionBits), kVersionBits);
  out.Put(Low(static_cast<std::uint64_t>(fields.level), kLevelBits), kLevelBits);
  out.Put(Low(fields.squareIndex, kSquareBits), kSquareBits);
  out.Put(Low(fields.revealed, kRevealedBits), kRevealedBits);
  out.Put(fields.gameTypeBits, kGameTypeBits);
  out.Put(CheckOf(bits), kCheckBits);

  std::string text;
  text.reserve(kPuzzleCodeLength);
  BitReader in(bits);
  // Regroups the 100 bits five at a time. With version 1 and level 2 the first five bits are 001
  // and 01 (the top of 010), value 5, so the code starts with '5'.
  for (std::size_t k = 0; k < kPuzzleCodeLength; ++k) text += kPuzzleCodeAlphabet[in.Take(kBitsPerCharacter)];
  return text;
}

std::string EncodePuzzleCode(std::int64_t gameTypeId, int level, const Grid& square, std::uint32_t revealed) {
  const std::optional<std::size_t> index = LatinSquares::All().IndexOf(square);
  if (!index || level < 0 || level >= kLevels || (revealed & ~kAllCellsMask) != 0) return {};
  PuzzleCodeFields fields;
  fields.level = level;
  fields.squareIndex = static_cast<std::uint32_t>(*index);
  fields.revealed = revealed;
  // The unsigned casts keep the id modulo 2^32, its low 32 bits.
  fields.gameTypeBits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(gameTypeId));
  return PackPuzzleCode(fields);
}

std::string EncodePuzzleCode(const PuzzleCode& code) {
  return EncodePuzzleCode(code.gameTypeTag, code.level, code.square, code.revealed);
}

PuzzleCodeRead DecodePuzzleCode(std::string_view text) {
  PuzzleCodeRead read;
  std::array<int, kPuzzleCodeLength> values{};
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const int value = CharacterValue(text[at]);
    if (value == -2) continue;
    if (value < 0) {
      read.failure = PuzzleCodeFailure::BadCharacter;
      read.position = at;
      return read;
    }
    // Counting goes on past 20 so an over-long text reports WrongLength instead of being cut; only
    // the first 20 values are kept.
    if (count < kPuzzleCodeLength) values[count] = value;
    ++count;
  }
  if (count == 0) {
    read.failure = PuzzleCodeFailure::Empty;
    return read;
  }
  if (count != kPuzzleCodeLength) {
    read.failure = PuzzleCodeFailure::WrongLength;
    return read;
  }

  CodeBits bits{};
  BitWriter out(bits);
  for (int value : values) out.Put(static_cast<std::uint64_t>(value), kBitsPerCharacter);
  BitReader in(bits);
  const auto version = static_cast<int>(in.Take(kVersionBits));
  const auto level = static_cast<int>(in.Take(kLevelBits));
  const std::uint64_t index = in.Take(kSquareBits);
  const auto revealed = static_cast<std::uint32_t>(in.Take(kRevealedBits));
  const auto tag = static_cast<std::uint32_t>(in.Take(kGameTypeBits));
  const auto check = static_cast<std::uint32_t>(in.Take(kCheckBits));
  // The check comes before version, level and index, so a random or mistyped text reports
  // CheckFailed rather than a field error.
  if (check != CheckOf(bits)) {
    read.failure = PuzzleCodeFailure::CheckFailed;
    return read;
  }
  if (version != kPuzzleCodeVersion) {
    read.failure = PuzzleCodeFailure::UnknownVersion;
    return read;
  }
  if (level >= kLevels || index >= LatinSquares::All().Size()) {
    read.failure = PuzzleCodeFailure::OutOfRange;
    return read;
  }
  PuzzleCode code;
  code.gameTypeTag = static_cast<std::int32_t>(tag);
  code.level = level;
  code.square = LatinSquares::All().Square(static_cast<std::size_t>(index));
  code.revealed = revealed;
  read.code = code;
  return read;
}

}  // namespace pexo
