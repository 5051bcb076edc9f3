/*
 * Implements the stream operations on top of bzip2 and libgcrypt. A long stream is compressed as
 * pieces on several threads, and their single blocks are then spliced bit by bit into one bzip2
 * stream with a recomputed stream CRC. Decompression inflates in growing steps up to a limit. The
 * cipher keeps an ECB libgcrypt handle and does the chaining itself in chain_, which Reset reloads
 * from initial_ before each whole sequence. The cipher's constructor and each hashing function
 * first set libgcrypt up once per process.
 */
#include "engine/base/streams.h"

#include <bzlib.h>
#include <cstdlib>
#include <cstring>
#include <gcrypt.h>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/global.h"

namespace pexo {
namespace {

void InitGcrypt() {
  static std::once_flag once;
  // call_once runs the setup once, even when several threads get here together; if the lambda
  // throws, the flag stays unset and a later call tries again.
  std::call_once(once, [] {
    if (!gcry_check_version(GCRYPT_VERSION)) throw std::runtime_error("libgcrypt version mismatch");
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

// The largest single growth step of the output in DecompressStream (1 MiB).
constexpr std::size_t kInflatePiece = 1u << 20;

Bytes CompressPiece(const std::uint8_t* data, std::size_t size, int blockSize) {
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  unsigned int out_len = static_cast<unsigned int>(size + size / 100 + 601);
  Bytes out(out_len);
  const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &out_len,
                                          const_cast<char*>(reinterpret_cast<const char*>(data)),
                                          static_cast<unsigned int>(size), blockSize, 0, 0);
  // Any failure, including output that would not fit out_len, becomes a StreamError.
  if (rc != BZ_OK) throw StreamError("bzip2 compression failed");
  out.resize(out_len);
  return out;
}

// Bits of a bzip2 stream, most significant first.
std::uint64_t BitsAt(const Bytes& bytes, std::size_t bit, int count) {
  std::uint64_t value = 0;
  // Byte bit/8, counted from its top bit: bit 10 is bit 0x20 of byte 1.
  for (int i = 0; i < count; ++i, ++bit) value = (value << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
  return value;
}

// Appends bits to out, most significant first; used_ counts the bits already filled in the last
// byte, and 0 means the next bit starts a new byte.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(std::uint64_t value, int count) {
    while (count > 0) {
      if (used_ == 0) out_.push_back(0);
      const int take = std::min(count, 8 - used_);
      // Takes the top `take` of the remaining bits. Putting 0b101 with 3 bits into an empty output
      // gives a byte 0xA0 and used_ 3.
      const auto bits = static_cast<std::uint8_t>((value >> (count - take)) & ((1u << take) - 1));
      out_.back() = static_cast<std::uint8_t>(out_.back() | (bits << (8 - used_ - take)));
      used_ = (used_ + take) % 8;
      count -= take;
    }
  }
  // Whole bytes of `bytes` from bit `from` up to bit `to`.
  void Copy(const Bytes& bytes, std::size_t from, std::size_t to) {
    // One bit at a time until `from` is byte-aligned, then whole input bytes, then the leftover
    // bits. The output need not be aligned: Put shifts each byte into place.
    for (; from < to && from % 8 != 0; ++from) Put(BitsAt(bytes, from, 1), 1);
    for (; from + 8 <= to; from += 8) Put(bytes[from / 8], 8);
    for (; from < to; ++from) Put(BitsAt(bytes, from, 1), 1);
  }

 private:
  Bytes& out_;
  int used_ = 0;
};

constexpr std::uint64_t kEndOfStreamMagic = 0x177245385090ULL;
constexpr std::size_t kStreamHeaderBits = 32;  // "BZh" and the block size digit

// A one-block stream as its block's bits [first, end) and the block's CRC.
struct BlockBits {
  std::size_t first = kStreamHeaderBits, end = 0;
  std::uint32_t crc = 0;
};

BlockBits FindBlock(const Bytes& stream) {
  BlockBits block;
  // The block header is the 48-bit block magic followed by the block's CRC, so the CRC sits at
  // bits 80 to 111.
  block.crc = static_cast<std::uint32_t>(BitsAt(stream, kStreamHeaderBits + 48, 32));
  const std::size_t total = stream.size() * 8;
  // The stream ends in the end-of-stream magic, the stream's CRC (of one
  // block: the block's CRC) and up to seven padding bits.
  for (std::size_t pad = 0; pad < 8; ++pad) {
    // 80 is the 48-bit magic plus the 32-bit CRC. Each padding width from 0 to 7 is tried: 1000
    // bytes with 3 padding bits give end = 8000 - 3 - 80 = 7917.
    const std::size_t end = total - pad - 80;
    if (BitsAt(stream, end, 48) == kEndOfStreamMagic && BitsAt(stream, end + 48, 32) == block.crc) {
      block.end = end;
      return block;
    }
  }
  // No trailer at any padding means the piece was not a single block.
  throw StreamError("bzip2 compression failed");
}

}  // namespace

void CompressStream(Bytes& stream, int blockSize) {
  if (stream.empty()) return;
  // A long stream is cut into pieces that each fill at most one block even
  // after bzip2's first run-length step (which can grow data by a quarter);
  // the pieces are compressed at once on every core, and their blocks are
  // joined into one stream as the single-threaded compressor would write
  // it, with the combined CRC.
  const std::size_t piece = (100000u * static_cast<std::size_t>(blockSize) - 19) * 4 / 5;
  // At blockSize 9 a piece is (900000 - 19) * 4 / 5 = 719984 bytes, so 2 000 000 bytes make 3
  // pieces.
  const std::size_t count = (stream.size() + piece - 1) / piece;
  // A single piece needs no splicing; the library's own stream is used.
  if (count == 1) {
    stream = CompressPiece(stream.data(), stream.size(), blockSize);
    return;
  }
  std::vector<Bytes> pieces(count);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&] {
    // Each worker claims the next index from the shared counter, so every piece is compressed
    // exactly once and each slot of pieces is written by one thread only.
    for (std::size_t i; (i = next++) < count;) {
      try {
        const std::size_t at = i * piece;
        pieces[i] = CompressPiece(stream.data() + at, std::min(piece, stream.size() - at), blockSize);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        // The loop goes on after a failure; what is rethrown later is the last failure stored.
        failure = std::current_exception();
      }
    }
  };
  // hardware_concurrency may report 0, hence the lower bound of 1.
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> threads;
  // Counting starts at 1 because the calling thread works too: 3 pieces on 8 cores start two
  // threads.
  for (std::size_t w = 1; w < std::min(workers, count); ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  // Rethrown only after every join, so no thread still reads stream; stream is left as it was.
  if (failure) std::rethrow_exception(failure);

  // Every piece was compressed with the same blockSize, so the header of the first piece serves
  // the joined stream.
  Bytes out(pieces[0].begin(), pieces[0].begin() + kStreamHeaderBits / 8);
  out.reserve(stream.size() / 4);
  BitWriter writer(out);
  std::uint32_t combined = 0;
  for (const Bytes& compressed : pieces) {
    const BlockBits block = FindBlock(compressed);
    writer.Copy(compressed, block.first, block.end);
    // The stream CRC of bzip2: rotate left by one bit, then XOR in each block's CRC in order.
    combined = ((combined << 1) | (combined >> 31)) ^ block.crc;
  }
  writer.Put(kEndOfStreamMagic, 48);
  // The final byte's padding is already zero, because BitWriter starts each new byte at 0.
  writer.Put(combined, 32);
  stream = std::move(out);
}

void DecompressStream(Bytes& stream, std::size_t limit) {
  if (stream.empty()) return;
  // Zeroed so that bzalloc, bzfree and opaque are null, which makes bzip2 use its default
  // allocator.
  bz_stream bz{};
  if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) throw StreamError("bzip2 decompression failed");
  Bytes out;
  bz.next_in = reinterpret_cast<char*>(stream.data());
  bz.avail_in = static_cast<unsigned int>(stream.size());
  int rc = BZ_OK;
  // The output grows as it fills, from a few times the input, so a small
  // stream (the settings) needs no large zeroed buffer.
  std::size_t next = std::clamp<std::size_t>(stream.size() * 4, 4096, kInflatePiece);
  while (out.size() < limit) {
    // No step asks past the limit. Reaching it ends the loop without looking for the stream's end,
    // so the rest of the stream is dropped.
    const std::size_t piece = std::min(next, limit - out.size());
    next = std::min(next * 2, kInflatePiece);
    const std::size_t before = out.size();
    out.resize(before + piece);
    bz.next_out = reinterpret_cast<char*>(out.data() + before);
    bz.avail_out = static_cast<unsigned int>(piece);
    rc = BZ2_bzDecompress(&bz);
    // Keeps only what bzip2 wrote in this step.
    out.resize(before + piece - bz.avail_out);
    if (rc == BZ_STREAM_END) break;
    if (rc != BZ_OK) {
      BZ2_bzDecompressEnd(&bz);
      throw StreamError("bzip2 data error");
    }
    // All input is consumed and there is still room, yet the stream did not end: the data is cut
    // short.
    if (bz.avail_in == 0 && bz.avail_out != 0) {
      BZ2_bzDecompressEnd(&bz);
      throw StreamError("bzip2 stream ends early");
    }
  }
  BZ2_bzDecompressEnd(&bz);
  stream = std::move(out);
}

// Owns the libgcrypt handle and closes it; if the constructor throws after opening, handle_ is
// still destroyed and the handle closed.
struct HashedKeyCipher::Handle {
  gcry_cipher_hd_t hd = nullptr;
  ~Handle() {
    if (hd) gcry_cipher_close(hd);
  }
};

HashedKeyCipher::HashedKeyCipher(BlockCipherKind kind, std::string_view key_string)
    : handle_(std::make_unique<Handle>()) {
  InitGcrypt();
  const int algo = kind == BlockCipherKind::Aes256 ? GCRY_CIPHER_AES256 : GCRY_CIPHER_BLOWFISH;
  const std::size_t key_len = kind == BlockCipherKind::Aes256 ? 32 : 56;
  block_size_ = kind == BlockCipherKind::Aes256 ? 16 : 8;
  // ECB serves as the bare block primitive; the chaining is done in EncipherPiece and
  // DecipherPiece.
  if (gcry_cipher_open(&handle_->hd, algo, GCRY_CIPHER_MODE_ECB, 0) != 0)
    throw std::runtime_error("cannot open block cipher");
  // The 64-byte digest covers both key lengths; only its first key_len bytes are used.
  const auto digest = Sha512({reinterpret_cast<const std::uint8_t*>(key_string.data()), key_string.size()});
  if (gcry_cipher_setkey(handle_->hd, digest.data(), key_len) != 0)
    throw std::runtime_error("cannot set cipher key");
  initial_.fill(0);
  // For Blowfish only the first 8 of the 16 bytes are enciphered and used; the rest stay zero.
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

void HashedKeyCipher::XorTail(std::span<std::uint8_t> tail) {
  // A copy, so chain_ is left unchanged. The same XOR serves both directions: 20 bytes under AES
  // are one full block plus 4 tail bytes.
  std::array<std::uint8_t, 16> pad = chain_;
  EncryptBlock(pad.data());
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] ^= pad[i];
}

void HashedKeyCipher::EncipherPiece(std::span<std::uint8_t> piece) {
  const std::size_t full = piece.size() / block_size_ * block_size_;
  for (std::size_t at = 0; at < full; at += block_size_) {
    std::uint8_t* block = piece.data() + at;
    for (std::size_t i = 0; i < block_size_; ++i) block[i] ^= chain_[i];
    EncryptBlock(block);
    // The next block chains from the ciphertext just written.
    std::memcpy(chain_.data(), block, block_size_);
  }
  if (full < piece.size()) XorTail(piece.subspan(full));
}

void HashedKeyCipher::DecipherPiece(std::span<std::uint8_t> piece) {
  const std::size_t full = piece.size() / block_size_ * block_size_;
  std::array<std::uint8_t, 16> cipher_block{};
  for (std::size_t at = 0; at < full; at += block_size_) {
    std::uint8_t* block = piece.data() + at;
    // The ciphertext is saved before the in-place decryption, because it is the next chaining
    // value.
    std::memcpy(cipher_block.data(), block, block_size_);
    DecryptBlock(block);
    for (std::size_t i = 0; i < block_size_; ++i) block[i] ^= chain_[i];
    std::memcpy(chain_.data(), cipher_block.data(), block_size_);
  }
  if (full < piece.size()) XorTail(piece.subspan(full));
}

void HashedKeyCipher::Encipher(std::span<std::uint8_t> data) {
  // Each call starts from the initial value. 8192 is a multiple of both block sizes, so the
  // chaining carries across pieces exactly as in one pass.
  Reset();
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

std::string HexOf(std::span<const std::uint8_t> bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High nibble first: 0xA7 gives "A7".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string Md5Hex(std::span<const std::uint8_t> data) { return HexOf(Md5(data), true); }

std::string Sha256Hex(std::span<const std::uint8_t> data) {
  InitGcrypt();
  std::array<std::uint8_t, 32> digest{};
  gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), data.data(), data.size());
  return HexOf(digest, false);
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
    // The seed comes from the length alone, truncated to 32 bits.
    Random random(static_cast<std::uint32_t>(3u * static_cast<std::uint64_t>(stream.size())));
    for (std::uint8_t& b : digest) b ^= static_cast<std::uint8_t>(random.Below(256));
    return HexOf(digest, true);
  } catch (...) {
    // Any exception yields a fixed string of thirty '1' characters instead of propagating.
    return std::string(30, '1');
  }
}

std::string TempFolder() {
  std::string folder;
  // TMPDIR is used only when set and non-empty.
  if (const char* env = std::getenv("TMPDIR"); env && *env) folder = env;
  else folder = "/tmp";
  // The path is cut before the separator is added; folder is never empty here, so back() is valid.
  if (folder.size() > 260) folder.resize(260);
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace pexo
