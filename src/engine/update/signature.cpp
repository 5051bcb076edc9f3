/*
 * Signs and checks update manifests with Ed25519 through libsodium, which is loaded at run time on
 * first use. Library() binds the needed functions once and records any failure as text. Signing
 * and key creation go through Usable(), which turns that failure into SignatureError, while Verify
 * only answers false. Keys are stored as hexadecimal text; the key file holds only the seed, and
 * the secret key is rebuilt from it whenever needed. VerifySignedManifest accepts a manifest and
 * its SHA-256 file list only when both signatures hold and the list parses.
 */
#include "engine/update/signature.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/global.h"
#include "engine/base/shared_library.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"

namespace pexo::update {
namespace {

// libsodium, opened at the first signature: a start without an update check
// never needs it.
struct Sodium {
  // These stay null until bound. An empty error means every function was bound and sodium_init
  // succeeded.
  decltype(&::sodium_init) init = nullptr;
  decltype(&::crypto_sign_seed_keypair) seedKeypair = nullptr;
  decltype(&::crypto_sign_detached) signDetached = nullptr;
  decltype(&::crypto_sign_verify_detached) verifyDetached = nullptr;
  decltype(&::randombytes_buf) random = nullptr;
  std::string error;
};

const Sodium& Library() {
  // A function-local static is initialised once, even across threads. The library object is static
  // as well, so its handle outlives the function pointers taken from it.
  static const Sodium sodium = [] {
    static SharedLibrary library(PEXO_SODIUM_SONAME);
    Sodium api;
    // The && chain stops at the first Bind that fails. sodium_init returns a negative value on
    // failure.
    if (!(library.Bind(api.init, "sodium_init") && library.Bind(api.seedKeypair, "crypto_sign_seed_keypair") &&
          library.Bind(api.signDetached, "crypto_sign_detached") &&
          library.Bind(api.verifyDetached, "crypto_sign_verify_detached") &&
          library.Bind(api.random, "randombytes_buf")) ||
        api.init() < 0)
      api.error = library.Error().empty() ? std::string("cannot open libsodium") : library.Error();
    return api;
  }();
  return sodium;
}

// Used where a missing library must be an error: signing and making keys.
const Sodium& Usable() {
  const Sodium& api = Library();
  if (!api.error.empty()) throw SignatureError(api.error);
  return api;
}

// Ties the header's sizes to libsodium's, so the header's arrays can be passed straight to its
// functions.
static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeySize && crypto_sign_SEEDBYTES == kSeedSize &&
              crypto_sign_BYTES == kSignatureSize);

constexpr std::string_view kKeyFileTitle = "PEXO-OXEP update signing key";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `out.size()` bytes of hexadecimal text, blanks around it allowed.
bool ParseHex(std::string_view untrimmed, std::span<std::uint8_t> out) {
  // Surrounding blanks are trimmed first. The rest must be exactly twice out.size() digits, e.g.
  // 64 digits for a 32-byte key.
  const std::string text = TrimControls(untrimmed);
  if (text.size() != out.size() * 2) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace

const PublicKey& UpdatePublicKey() {
  static const PublicKey key = [] {
    const std::optional<PublicKey> parsed = ParsePublicKey(PEXO_UPDATE_PUBLIC_KEY);
    // The build refuses a key of another form, so this always holds.
    return parsed.value_or(PublicKey{});
  }();
  return key;
}

std::optional<PublicKey> ParsePublicKey(std::string_view text) {
  PublicKey key{};
  if (!ParseHex(text, key)) return std::nullopt;
  return key;
}

std::string PublicKeyText(const PublicKey& key) { return HexOf(key, false); }

// The secret key is computed only to obtain the public key and is then discarded; only the seed is
// kept.
SigningKey SigningKeyOfSeed(std::span<const std::uint8_t, kSeedSize> seed) {
  const Sodium& api = Usable();
  SigningKey key;
  std::copy(seed.begin(), seed.end(), key.seed.begin());
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
  api.seedKeypair(key.publicKey.data(), secret.data(), key.seed.data());
  return key;
}

SigningKey NewSigningKey() {
  std::array<std::uint8_t, kSeedSize> seed{};
  Usable().random(seed.data(), seed.size());
  return SigningKeyOfSeed(seed);
}

void WriteSigningKey(const std::filesystem::path& path, const SigningKey& key) {
  const std::string text = std::string(kKeyFileTitle) + "\n" + HexOf(key.seed, false) + "\n";
  // O_EXCL makes the call fail if the path exists, and O_NOFOLLOW refuses a symbolic link as the
  // last component.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw SignatureError("cannot create " + path.string() + ": " + std::strerror(errno));
  // Success needs one write of every byte and a successful fsync. Otherwise the file is unlinked,
  // so no partial key file stays behind.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    throw SignatureError("cannot write " + path.string());
  }
}

SigningKey ReadSigningKey(const std::filesystem::path& path) {
  // The key file is at most 4096 bytes: one title line and 64 digits.
  const ReadResult<Bytes> file = ReadFileWithin(path, 4096);
  if (!file) throw SignatureError("cannot read the key file " + path.string());
  const std::string text(file->begin(), file->end());
  const std::size_t lineEnd = text.find('\n');
  std::array<std::uint8_t, kSeedSize> seed{};
  // The first line, once trimmed, must equal the title exactly. The rest, trimmed, must be 64 hex
  // digits; the final newline is trimmed with it.
  if (lineEnd == std::string::npos || TrimControls(std::string_view(text).substr(0, lineEnd)) != kKeyFileTitle ||
      !ParseHex(std::string_view(text).substr(lineEnd + 1), seed))
    throw SignatureError(path.string() + " is not an update signing key");
  return SigningKeyOfSeed(seed);
}

Bytes Sign(const SigningKey& key, std::span<const std::uint8_t> data) {
  const Sodium& api = Usable();
  // The secret key is rebuilt from the seed on every call, because SigningKey holds only the seed
  // and the public key.
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
  PublicKey publicKey{};
  api.seedKeypair(publicKey.data(), secret.data(), key.seed.data());
  Bytes signature(kSignatureSize);
  api.signDetached(signature.data(), nullptr, data.data(), data.size(), secret.data());
  return signature;
}

bool Verify(const PublicKey& key, std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
  const Sodium& api = Library();
  // Unlike Sign, this never throws: a library that cannot be opened simply means nothing verifies.
  if (!api.error.empty() || signature.size() != kSignatureSize) return false;
  return api.verifyDetached(signature.data(), data.data(), data.size(), key.data()) == 0;
}

// The std::map orders the lines by name, so the same hashes always give the same bytes and
// therefore the same signature.
Bytes FileListText(const std::map<std::string, std::string>& hashes) {
  std::string text;
  for (const auto& [name, hash] : hashes) text += hash + "  " + name + "\n";
  return Bytes(text.begin(), text.end());
}

std::optional<FileHashes> ParseFileList(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The last byte must be LF. Empty input gives an empty list.
  if (!text.empty() && text.back() != '\n') return std::nullopt;  // every line is ended
  FileHashes files;
  for (const std::string& entry : SplitLines(text, LineEnds::LfKeepCr)) {
    const std::string_view line = entry;
    std::array<std::uint8_t, 32> digest{};
    // Each line is 64 hex digits, two blanks, then a name starting at offset 66; at least 67 bytes
    // means the name has one character or more. The digest is parsed and rewritten in lower case,
    // so upper-case hex in the list still compares equal.
    if (line.size() < 67 || line.substr(64, 2) != "  " || !ParseHex(line.substr(0, 64), digest)) return std::nullopt;
    const std::string_view name = line.substr(66);
    // Names are upper-cased before insertion, so "a.ini" and "A.INI" count as duplicates and the
    // whole list is rejected.
    if (name.empty() || !files.emplace(AsciiUpper(name), HexOf(digest, false)).second) return std::nullopt;
  }
  return files;
}

std::optional<std::string> ListedHash(const FileHashes& list, std::string_view name) {
  const auto found = list.find(AsciiUpper(name));
  if (found == list.end()) return std::nullopt;
  return found->second;
}

std::optional<SignedManifest> VerifySignedManifest(const PublicKey& key, std::span<const std::uint8_t> manifest,
                                                   std::span<const std::uint8_t> manifestSignature,
                                                   std::span<const std::uint8_t> list,
                                                   std::span<const std::uint8_t> listSignature) {
  // Both signatures are checked before the list is parsed at all.
  if (!Verify(key, manifest, manifestSignature) || !Verify(key, list, listSignature)) return std::nullopt;
  std::optional<FileHashes> files = ParseFileList(list);
  if (!files) return std::nullopt;
  return SignedManifest{Bytes(manifest.begin(), manifest.end()), std::move(*files)};
}

}  // namespace pexo::update
