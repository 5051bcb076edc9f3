// Operations on in-memory byte streams shared by the data files: bzip2
// compression, the hashed-key cipher, the scrambled MD5 signature and the
// temporary folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/record_io.h"

namespace pexo {

// A stream that is not valid bzip2 data.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Default bound of DecompressStream: no data file of the program inflates to
// more, so a "bzip2 bomb" stops here instead of exhausting memory.
inline constexpr std::size_t kDefaultInflateLimit = 64u << 20;

// Replaces `stream` by its bzip2 compression, in blocks of `blockSize` times
// 100 000 bytes (1 to 9; every bzip2 reader takes any of them: smaller blocks
// compress and inflate faster, larger ones a little smaller). Empty stays empty.
void CompressStream(Bytes& stream, int blockSize = 9);
// Replaces `stream` by its decompression as one bzip2 stream. Empty stays
// empty. Output stops after `limit` bytes: the rest of the stream is not
// inflated. Throws StreamError when the data is not bzip2 or ends early.
void DecompressStream(Bytes& stream, std::size_t limit = kDefaultInflateLimit);

enum class BlockCipherKind { Aes256, Blowfish448 };

// The hashed-key cipher: key = leading bytes of SHA-512 of the key string (32
// for AES-256, 56 for Blowfish-448), initial chaining value = the block
// cipher applied to a zero block, CBC over the full blocks, and a final
// partial block XORed with the first bytes of E(last ciphertext block).
//
// A sequence may be fed in pieces; every piece but the last must be a
// multiple of the block size (8192 bytes serves both ciphers), and the result
// equals one pass over the whole sequence.
class HashedKeyCipher {
 public:
  HashedKeyCipher(BlockCipherKind kind, std::string_view key_string);
  ~HashedKeyCipher();
  HashedKeyCipher(const HashedKeyCipher&) = delete;
  HashedKeyCipher& operator=(const HashedKeyCipher&) = delete;

  std::size_t BlockSize() const { return block_size_; }
  // Starts a new sequence from the initial chaining value.
  void Reset();
  void EncipherPiece(std::span<std::uint8_t> piece);
  void DecipherPiece(std::span<std::uint8_t> piece);

  // One whole sequence, processed in 8192-byte pieces.
  void Encipher(std::span<std::uint8_t> data);
  void Decipher(std::span<std::uint8_t> data);

 private:
  void EncryptBlock(std::uint8_t* block) const;
  void DecryptBlock(std::uint8_t* block) const;
  void XorTail(std::span<std::uint8_t> tail);

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::size_t block_size_;
  std::array<std::uint8_t, 16> initial_{};
  std::array<std::uint8_t, 16> chain_{};
};

inline constexpr std::size_t kCipherPieceSize = 8192;

// MD5 of the data, 16 bytes.
std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
// The bytes as hexadecimal digits, two per byte, in upper or lower case.
std::string HexOf(std::span<const std::uint8_t> bytes, bool upperCase);
// MD5 of the data as 32 upper-case hexadecimal digits, two per byte.
std::string Md5Hex(std::span<const std::uint8_t> data);
// SHA-256 of the data as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::span<const std::uint8_t> data);
// SHA-512 of the data, 64 bytes.
std::array<std::uint8_t, 64> Sha512(std::span<const std::uint8_t> data);

// The MD5 of the stream, each byte XORed with a draw below 256 of the shared
// generator seeded with 3 x length, as 32 upper-case hexadecimal digits.
std::string StreamSignature(std::span<const std::uint8_t> stream);

// The platform's temporary folder, with a trailing separator.
std::string TempFolder();

}  // namespace pexo
