// Signed updates. The publisher signs, with an Ed25519 key of their own, the
// manifest upd.ini and a list of the SHA-256 of every file the server offers
// (the updater among them); both signatures travel in upd.zip beside the
// manifest. The program carries the publisher's public key from its build
// and offers, fetches, runs and installs nothing whose signature or hash
// does not match: whoever answers in the server's place cannot make a
// player's game run a program of their choosing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/record_io.h"

namespace pexo::update {

// The entries of upd.zip that carry the signatures, beside upd.ini.
inline constexpr std::string_view kManifestSignatureEntry = "upd.ini.sig";
inline constexpr std::string_view kFileListEntry = "upd.sha256";
inline constexpr std::string_view kFileListSignatureEntry = "upd.sha256.sig";

inline constexpr std::size_t kPublicKeySize = 32;
inline constexpr std::size_t kSeedSize = 32;
inline constexpr std::size_t kSignatureSize = 64;
using PublicKey = std::array<std::uint8_t, kPublicKeySize>;

// The cryptography library cannot be opened, or a key file cannot be made
// or read.
class SignatureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The publisher's public key this program was built with.
const PublicKey& UpdatePublicKey();

// A key as text: 64 hexadecimal digits (either case, blanks around them
// allowed); nullopt for anything else.
std::optional<PublicKey> ParsePublicKey(std::string_view text);
std::string PublicKeyText(const PublicKey& key);

// The publisher's signing key: the Ed25519 seed and the public key it gives.
struct SigningKey {
  std::array<std::uint8_t, kSeedSize> seed{};
  PublicKey publicKey{};
};

// A fresh key from the system's random source.
SigningKey NewSigningKey();
// The key of a seed.
SigningKey SigningKeyOfSeed(std::span<const std::uint8_t, kSeedSize> seed);
// The key file: a first line naming it and the seed as 64 hexadecimal
// digits. Writing never replaces a file and makes it readable by its owner
// alone (mode 0600). Throws SignatureError.
void WriteSigningKey(const std::filesystem::path& path, const SigningKey& key);
SigningKey ReadSigningKey(const std::filesystem::path& path);

// A detached signature of `data`, 64 bytes.
Bytes Sign(const SigningKey& key, std::span<const std::uint8_t> data);
// Whether `signature` is `key`'s signature of `data`; false for a signature
// of another length or when the library cannot be opened.
bool Verify(const PublicKey& key, std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature);

// The signed list of files: one line per file, the SHA-256 in lower-case
// hexadecimal, two blanks and the manifest name ("INI\texty_eng.ini",
// "updater32.exe"), each line ended by LF.
using FileHashes = std::map<std::string, std::string>;  // upper-cased name -> SHA-256
Bytes FileListText(const std::map<std::string, std::string>& hashes);  // name as written -> SHA-256
// nullopt when a line is not of that form or a name comes twice.
std::optional<FileHashes> ParseFileList(std::span<const std::uint8_t> text);
// The listed SHA-256 of `name` (compared without regard to case), or nullopt.
std::optional<std::string> ListedHash(const FileHashes& list, std::string_view name);

// What upd.zip says, checked against `key`: the manifest's bytes and the
// list of hashes, each with its signature.
struct SignedManifest {
  Bytes manifest;
  FileHashes files;
};
// nullopt unless both signatures verify and the list reads.
std::optional<SignedManifest> VerifySignedManifest(const PublicKey& key, std::span<const std::uint8_t> manifest,
                                                   std::span<const std::uint8_t> manifestSignature,
                                                   std::span<const std::uint8_t> list,
                                                   std::span<const std::uint8_t> listSignature);

}  // namespace pexo::update
