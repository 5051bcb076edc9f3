#include <gtest/gtest.h>

#include <bzlib.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "engine/base/streams.h"
#include "test_support.h"

namespace pexo {
namespace {

// Vectors computed by tests/unit/make_vectors.py with other implementations.
constexpr const char* kKeyString = "PEXO test key";
constexpr const char* kAesVector =
    "cece380bc82628f31775c333f98641f5b515d09a875cf427ec45284907b620344932260b1a6ca70a";
constexpr const char* kBlowfishVector =
    "8a755751b9a1d300a059674391c4465dde3d0f5dd4aa3fba03269314a8660454e028a62cd62dfca1";

Bytes Counting(std::size_t n) {
  Bytes data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return data;
}

TEST(HashedKeyCipher, MatchesIndependentVectors) {
  Bytes plain(40);
  std::iota(plain.begin(), plain.end(), 0);
  for (auto [kind, expected] : {std::pair{BlockCipherKind::Aes256, kAesVector},
                                std::pair{BlockCipherKind::Blowfish448, kBlowfishVector}}) {
    Bytes data = plain;
    HashedKeyCipher cipher(kind, kKeyString);
    cipher.Encipher(data);
    EXPECT_EQ(test::Hex(data), expected);
  }
  // Shorter than one block: all tail, XORed with E(E(zero block)).
  Bytes five(plain.begin(), plain.begin() + 5);
  HashedKeyCipher(BlockCipherKind::Aes256, kKeyString).Encipher(five);
  EXPECT_EQ(test::Hex(five), "ed61ae4d6c");
}

TEST(HashedKeyCipher, RoundTripsEveryLengthAndPiecesMatchOnePass) {
  for (auto kind : {BlockCipherKind::Aes256, BlockCipherKind::Blowfish448}) {
    HashedKeyCipher cipher(kind, kKeyString);
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 8192u, 8193u, 20000u}) {
      const Bytes plain = Counting(n);
      Bytes data = plain;
      cipher.Encipher(data);
      if (n >= 16) {
        EXPECT_NE(data, plain);
      }
      Bytes again = data;
      cipher.Decipher(again);
      EXPECT_EQ(again, plain) << n;

      // The same bytes fed in uneven pieces that are multiples of the block.
      Bytes pieces = plain;
      cipher.Reset();
      std::size_t at = 0;
      for (std::size_t len : {16u, 8192u, 48u}) {
        if (at + len >= n) break;
        cipher.EncipherPiece(std::span(pieces).subspan(at, len));
        at += len;
      }
      cipher.EncipherPiece(std::span(pieces).subspan(at));
      EXPECT_EQ(pieces, data) << n;
    }
  }
}

TEST(Compression, RoundTripAndEmptyStream) {
  Bytes empty;
  CompressStream(empty);
  EXPECT_TRUE(empty.empty());
  DecompressStream(empty);
  EXPECT_TRUE(empty.empty());

  const Bytes plain = Counting(100000);
  Bytes data = plain;
  CompressStream(data);
  ASSERT_GE(data.size(), 4u);
  EXPECT_EQ(data[0], 'B');
  EXPECT_EQ(data[1], 'Z');
  EXPECT_EQ(data[3], '9');  // block size 9
  DecompressStream(data);
  EXPECT_EQ(data, plain);
}

// A long stream is compressed in pieces on every core and joined into one
// bzip2 stream: libbz2 reads it back whole as one stream, whatever the
// pieces' sizes and contents (runs that bzip2 first shortens included).
TEST(Compression, LongStreamsBecomeOneStreamThatLibbz2Reads) {
  const std::size_t piece = (100000 - 19) * 4 / 5;  // of block size 1
  std::mt19937 random(5);
  for (std::size_t size : {piece - 1, piece, piece + 1, 3 * piece + 777, std::size_t{2'000'000}}) {
    for (int kind = 0; kind < 3; ++kind) {
      Bytes plain(size);
      for (std::size_t i = 0; i < size; ++i)
        plain[i] = kind == 0 ? static_cast<std::uint8_t>(random())         // incompressible
                   : kind == 1 ? static_cast<std::uint8_t>(i / 300 % 3)  // long runs
                               : static_cast<std::uint8_t>('1' + (i * 7 + i / 27) % 5);
      Bytes data = plain;
      CompressStream(data, 1);
      EXPECT_EQ(data[3], '1');
      std::vector<char> back(size + 1);
      unsigned int length = static_cast<unsigned int>(back.size());
      ASSERT_EQ(BZ2_bzBuffToBuffDecompress(back.data(), &length, reinterpret_cast<char*>(data.data()),
                                           static_cast<unsigned int>(data.size()), 0, 0),
                BZ_OK)
          << size << " " << kind;
      ASSERT_EQ(length, size);
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), reinterpret_cast<const std::uint8_t*>(back.data())));
      DecompressStream(data);
      EXPECT_EQ(data, plain) << size << " " << kind;
    }
  }
}

TEST(Compression, DamagedDataAndTheInflateLimit) {
  Bytes garbage = Counting(300);
  EXPECT_THROW(DecompressStream(garbage), StreamError);

  Bytes data = Counting(100000);
  CompressStream(data);
  Bytes truncated(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2));
  EXPECT_THROW(DecompressStream(truncated), StreamError);

  // Ten megabytes of zeros inflate only as far as the limit.
  Bytes bomb(10u << 20, 0);
  CompressStream(bomb);
  EXPECT_LT(bomb.size(), 1000u);
  DecompressStream(bomb, 36384);
  EXPECT_EQ(bomb.size(), 36384u);
}

TEST(StreamSignature, MatchesIndependentVectorsAndDependsOnLength) {
  // make_vectors.py: "sig" and "sig abcd". The generator is seeded with
  // three times the length, so a seed taken from anything else fails one of
  // them.
  EXPECT_EQ(StreamSignature(Bytes{'a', 'b', 'c'}), "8361A2DB6052761283554713A39EC973");
  EXPECT_EQ(StreamSignature(Bytes{'a', 'b', 'c', 'd'}), "8D8A01FCA552F673957323B4DDE0FA83");
}

TEST(TempFolder, EndsWithSeparator) {
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
}

}  // namespace
}  // namespace pexo
