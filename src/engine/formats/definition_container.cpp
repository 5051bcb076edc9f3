/*
 * Turns a definition record into file bytes and back. Encoding compresses the record, appends "TM"
 * and enciphers the whole stream under a key built from its final length. Decoding reverses this:
 * it rebuilds the key from the file's length, deciphers, checks both ends, strips "TM" and
 * inflates only as far as one record. The read functions only wrap this decoding around a
 * size-limited whole-file read.
 */
#include "engine/formats/definition_container.h"

#include <algorithm>

#include "engine/base/global.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"

namespace pexo {

// For a 1234-byte file the key string is "1234", the key word, then "1234".
std::string ContainerKeyString(std::uint64_t file_length) {
  const std::string n = std::to_string(file_length);
  return n + std::string(constants::ContainerKeyWord) + n;
}

Bytes EncodeDefinition(const DefinitionBytes& record) {
  Bytes stream(record.begin(), record.end());
  CompressStream(stream);
  stream.push_back('T');
  stream.push_back('M');
  // The key is built from the length after "TM" is appended, because DecodeDefinition keys on the
  // stored file's length.
  HashedKeyCipher cipher(BlockCipherKind::Aes256, ContainerKeyString(stream.size()));
  cipher.Encipher(stream);
  return stream;
}

bool DecodeDefinition(Bytes file, DefinitionBytes& record) {
  const std::size_t n = file.size();
  // Fewer than four bytes cannot hold both "BZ" and "TM" without overlap, and the index checks
  // below need them.
  if (n < 4) return false;
  HashedKeyCipher cipher(BlockCipherKind::Aes256, ContainerKeyString(n));
  cipher.Decipher(file);
  if (file[0] != 'B' || file[1] != 'Z' || file[n - 2] != 'T' || file[n - 1] != 'M') return false;
  file.resize(n - 2);
  // Only the first record is used, so inflating stops there.
  DecompressStream(file, kDefinitionRecordSize);
  // The record is copied only after this check, so it is never left partly filled.
  if (file.size() < kDefinitionRecordSize) throw InOutError(kReadBeyondEnd);
  std::copy_n(file.begin(), kDefinitionRecordSize, record.begin());
  return true;
}

ReadResult<DefinitionBytes> ReadDefinitionRecord(const std::filesystem::path& path) {
  ReadResult<Bytes> file;
  try {
    file = ReadWholeFile(path, kMaxDefinitionFileSize);
  } catch (const InOutError&) {
    return ReadFailure::TooLarge;  // far too large to be a definition file
  }
  // Missing and Unreadable pass through unchanged.
  if (!file) return file.Failure();
  DefinitionBytes record{};
  if (!DecodeDefinition(std::move(*file), record)) return ReadFailure::Damaged;
  return record;
}

bool ReadDefinitionFile(const std::filesystem::path& path, DefinitionBytes& record) {
  const ReadResult<DefinitionBytes> read = ReadDefinitionRecord(path);
  // The record is assigned only on success; exceptions from decoding propagate and leave it as it
  // was.
  if (read) record = *read;
  return read.has_value();
}

void WriteDefinitionFile(const std::filesystem::path& path, const DefinitionBytes& record) {
  const Bytes file = EncodeDefinition(record);
  WriteFileReplacing(path, file);
}

}  // namespace pexo
