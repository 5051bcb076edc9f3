/*
 * Compresses and decompresses byte streams in place with bzip2, enciphers buffers with a block
 * cipher keyed by the SHA-512 digest of a text key, computes MD5 and SHA-512 digests and a masked
 * MD5 signature, and finds the temporary folder. Every gcrypt use first goes through InitGcrypt,
 * which sets the library up once per process. The cipher chains block by block, and a short tail
 * is handled apart from the full blocks. Encipher and Decipher each restart the chain from a value
 * fixed at construction, so one object can process several buffers in turn.
 */
#include "engine/data/streams.h"

#include <bzlib.h>
#include <cstdlib>
#include <cstring>
#include <gcrypt.h>
#include <mutex>

#include "engine/app/global.h"

namespace pexo {
namespace {

void InitGcrypt() {
  static std::once_flag once;
  // call_once runs the setup a single time even when several threads hash at once; if the lambda
  // throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    if (!gcry_check_version(GCRYPT_VERSION)) throw std::runtime_error("libgcrypt version mismatch");
    // The settings go in before initialization is declared finished.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

// Decompressed output grows by at most 1 MiB per step, so memory follows the decoded size.
constexpr std::size_t kInflatePiece = 1u << 20;

}  // namespace

void CompressStream(Bytes& stream, int blockSize) {
  // An empty stream stays empty and gets no bzip2 header; DecompressStream likewise returns empty
  // input untouched.
  if (stream.empty()) return;
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  unsigned int out_len = static_cast<unsigned int>(stream.size() + stream.size() / 100 + 601);
  Bytes out(out_len);
  // blockSize is passed straight to bzip2; verbosity and work factor 0 select silent operation and
  // the default work factor.
  const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &out_len,
                                          reinterpret_cast<char*>(stream.data()),
                                          static_cast<unsigned int>(stream.size()), blockSize, 0, 0);
  if (rc != BZ_OK) throw StreamError("bzip2 compression failed");
  // out_len now holds the bytes actually written; for 10,000 input bytes the buffer was 10,000 +
  // 100 + 601 = 10,701 bytes and is cut to that count.
  out.resize(out_len);
  stream = std::move(out);
}

// Output is capped at `limit` bytes: reaching it ends the loop without an error even if compressed
// input remains. With a limit of 2.5 MiB, the pieces are 1, 1 and 0.5 MiB.
void DecompressStream(Bytes& stream, std::size_t limit) {
  if (stream.empty()) return;
  bz_stream bz{};
  if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) throw StreamError("bzip2 decompression failed");
  Bytes out;
  bz.next_in = reinterpret_cast<char*>(stream.data());
  bz.avail_in = static_cast<unsigned int>(stream.size());
  int rc = BZ_OK;
  while (out.size() < limit) {
    const std::size_t piece = std::min(kInflatePiece, limit - out.size());
    const std::size_t before = out.size();
    out.resize(before + piece);
    bz.next_out = reinterpret_cast<char*>(out.data() + before);
    bz.avail_out = static_cast<unsigned int>(piece);
    rc = BZ2_bzDecompress(&bz);
    // Only the bytes bzip2 produced in this piece are kept; avail_out is the part left unused.
    out.resize(before + piece - bz.avail_out);
    if (rc == BZ_STREAM_END) break;
    if (rc != BZ_OK) {
      BZ2_bzDecompressEnd(&bz);
      throw StreamError("bzip2 data error");
    }
    // All input is consumed, room is left over and no stream end was seen, so the data is cut
    // short.
    if (bz.avail_in == 0 && bz.avail_out != 0) {
      BZ2_bzDecompressEnd(&bz);
      throw StreamError("bzip2 stream ends early");
    }
  }
  BZ2_bzDecompressEnd(&bz);
  stream = std::move(out);
}

// Owns the gcrypt handle and closes it on destruction, so a constructor that throws after opening
// it still releases it.
struct HashedKeyCipher::Handle {
  gcry_cipher_hd_t hd = nullptr;
  ~Handle() {
    if (hd) gcry_cipher_close(hd);
  }
};

HashedKeyCipher::HashedKeyCipher(BlockCipherKind kind, std::string_view key_string)
    : handle_(std::make_unique<Handle>()) {
  InitGcrypt();
  // AES-256 uses the first 32 digest bytes and 16-byte blocks; any other kind uses Blowfish with
  // 56 key bytes and 8-byte blocks.
  const int algo = kind == BlockCipherKind::Aes256 ? GCRY_CIPHER_AES256 : GCRY_CIPHER_BLOWFISH;
  const std::size_t key_len = kind == BlockCipherKind::Aes256 ? 32 : 56;
  block_size_ = kind == BlockCipherKind::Aes256 ? 16 : 8;
  if (gcry_cipher_open(&handle_->hd, algo, GCRY_CIPHER_MODE_ECB, 0) != 0)
    throw std::runtime_error("cannot open block cipher");
  const auto digest = Sha512({reinterpret_cast<const std::uint8_t*>(key_string.data()), key_string.size()});
  if (gcry_cipher_setkey(handle_->hd, digest.data(), key_len) != 0)
    throw std::runtime_error("cannot set cipher key");
  // The starting chain value is the zero block enciphered under the key, so it depends only on the
  // key; Reset copies it back.
  initial_.fill(0);
  EncryptBlock(initial_.data());
  Reset();
}

HashedKeyCipher::~HashedKeyCipher() = default;

void HashedKeyCipher::Reset() { chain_ = initial_; }

void HashedKeyCipher::EncryptBlock(std::uint8_t* block) const {
  gcry_cipher_encrypt(handle_->hd, block, block_size_, nullptr, 0);
}

void HashedKeyCipher::DecryptBlock(std::uint8_t* block) const {
  gcry_cipher_decrypt(handle_->hd, block, block_size_, nullptr, 0);
}

// A tail shorter than one block is XORed with the encryption of the current chain value. The chain
// is not updated, and because XOR undoes itself, the same call serves both directions.
void HashedKeyCipher::XorTail(std::span<std::uint8_t> tail) {
  std::array<std::uint8_t, 16> pad = chain_;
  EncryptBlock(pad.data());
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] ^= pad[i];
}

void HashedKeyCipher::EncipherPiece(std::span<std::uint8_t> piece) {
  // A 20-byte piece with 16-byte blocks chains one block and XORs the last 4 bytes; with 8-byte
  // blocks it chains two blocks and XORs 4.
  const std::size_t full = piece.size() / block_size_ * block_size_;
  for (std::size_t at = 0; at < full; at += block_size_) {
    std::uint8_t* block = piece.data() + at;
    // Each plaintext block is XORed with the previous ciphertext, or the initial value, before
    // encryption, and the result becomes the next chain value.
    for (std::size_t i = 0; i < block_size_; ++i) block[i] ^= chain_[i];
    EncryptBlock(block);
    std::memcpy(chain_.data(), block, block_size_);
  }
  if (full < piece.size()) XorTail(piece.subspan(full));
}

void HashedKeyCipher::DecipherPiece(std::span<std::uint8_t> piece) {
  const std::size_t full = piece.size() / block_size_ * block_size_;
  std::array<std::uint8_t, 16> cipher_block{};
  for (std::size_t at = 0; at < full; at += block_size_) {
    std::uint8_t* block = piece.data() + at;
    // The ciphertext is saved before the in-place decryption, since it is the chain value for the
    // next block.
    std::memcpy(cipher_block.data(), block, block_size_);
    DecryptBlock(block);
    for (std::size_t i = 0; i < block_size_; ++i) block[i] ^= chain_[i];
    std::memcpy(chain_.data(), cipher_block.data(), block_size_);
  }
  if (full < piece.size()) XorTail(piece.subspan(full));
}

void HashedKeyCipher::Encipher(std::span<std::uint8_t> data) {
  Reset();
  // The chain carries over from one kCipherPieceSize piece to the next; only the start is reset.
  for (std::size_t at = 0; at < data.size(); at += kCipherPieceSize)
    EncipherPiece(data.subspan(at, std::min(kCipherPieceSize, data.size() - at)));
}

void HashedKeyCipher::Decipher(std::span<std::uint8_t> data) {
  Reset();
  for (std::size_t at = 0; at < data.size(); at += kCipherPieceSize)
    DecipherPiece(data.subspan(at, std::min(kCipherPieceSize, data.size() - at)));
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
  InitGcrypt();
  std::array<std::uint8_t, 16> digest{};
  gcry_md_hash_buffer(GCRY_MD_MD5, digest.data(), data.data(), data.size());
  return digest;
}

std::string Md5Hex(std::span<const std::uint8_t> data) {
  // Upper-case hex, two characters per byte, 32 characters in all.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : Md5(data)) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::array<std::uint8_t, 64> Sha512(std::span<const std::uint8_t> data) {
  InitGcrypt();
  std::array<std::uint8_t, 64> digest{};
  gcry_md_hash_buffer(GCRY_MD_SHA512, digest.data(), data.data(), data.size());
  return digest;
}

std::string StreamSignature(std::span<const std::uint8_t> stream) {
  try {
    auto digest = Md5(stream);
    // The mask comes from a generator seeded with three times the stream length, cut to 32 bits;
    // each digest byte is XORed with its next value below 256.
    Random random(static_cast<std::uint32_t>(3u * static_cast<std::uint64_t>(stream.size())));
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (std::uint8_t b : digest) {
      b ^= static_cast<std::uint8_t>(random.Below(256));
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
    return out;
  } catch (...) {
    // Any exception, such as the gcrypt version check throwing, gives a fixed string of thirty '1'
    // characters instead of propagating.
    return std::string(30, '1');
  }
}

std::string TempFolder() {
  std::string folder;
  // An unset or empty TMPDIR falls back to /tmp.
  if (const char* env = std::getenv("TMPDIR"); env && *env) folder = env;
  else folder = "/tmp";
  // The result is at most 260 characters plus the trailing slash.
  if (folder.size() > 260) folder.resize(260);
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace pexo
