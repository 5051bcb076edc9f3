// Whole-file reading and safe replacing of files, over opening that refuses
// what was planted in the program's folders: a symbolic link where a file is
// written, a FIFO, device or socket where a file is read or written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/base/read_result.h"
#include "engine/base/record_io.h"

namespace pexo {

// An input/output failure: a file that cannot be created, written or read,
// or a record read past the end of its data ("Read beyond end of file").
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kReadBeyondEnd = "Read beyond end of file";

// A file descriptor, closed when it goes out of scope; false when there is
// none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.Release();
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  void Close();

  int fd_ = -1;
};

// Opens a regular file for reading. A symbolic link is followed, but what is
// found in the end must be a regular file: a FIFO, device, socket or folder
// is refused before anything could wait on it. Missing when there is no
// file, Unreadable when it is refused or cannot be opened.
ReadResult<FileDescriptor> OpenRegularForReading(const std::filesystem::path& path);

// Opens `path` write-only, with `flags` any of O_CREAT, O_EXCL and O_APPEND
// (never O_TRUNC: a file is cut once it is known to be regular). A symbolic
// link at `path` is never followed, and only a regular file is opened: a
// FIFO, device or socket is refused before anything could wait on it. On
// failure the descriptor is false and errno tells why: ENOENT when missing
// (without O_CREAT), ELOOP for a symbolic link, EISDIR for a folder, ENXIO
// for any other file that is not regular.
FileDescriptor OpenRegularForWriting(const std::filesystem::path& path, int flags);

// Reads from `fd` until its end or until `limit` bytes are read; nullopt when
// reading fails.
std::optional<Bytes> ReadUpTo(int fd, std::uintmax_t limit);

// Reads a whole file, opened by OpenRegularForReading: Missing when it does
// not exist, Unreadable when it is no regular file or cannot be read,
// TooLarge when it is larger than `max_size` bytes (never read into memory
// whole).
ReadResult<Bytes> ReadFileWithin(const std::filesystem::path& path, std::uintmax_t max_size);
// ReadFileWithin for a file the caller does not expect to be large: one
// above `max_size` throws InOutError, which goes on to the error report.
ReadResult<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t max_size);

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so that a crash leaves either the old or the new
// file whole. The temporary file is always created anew, so whatever was left
// at its name (a link included) is removed, never written through; a link at
// `path` itself is replaced, not followed. Throws InOutError on failure (the
// old file is then untouched).
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data);
// The temporary file WriteFileReplacing writes beside `path` first.
std::filesystem::path ReplacingTemporary(const std::filesystem::path& path);

// Appends `data` at byte `offset` of `path` (creating it), cutting the file
// there first: used for record files whose damaged tail is overwritten.
// Throws InOutError when it cannot be written, and when `path` is a symbolic
// link or no regular file.
void WriteFileAt(const std::filesystem::path& path, std::uintmax_t offset, std::span<const std::uint8_t> data);

}  // namespace pexo
