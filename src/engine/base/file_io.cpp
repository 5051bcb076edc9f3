#include "engine/base/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace pexo {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw InOutError(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::span<const std::uint8_t> data, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The errno of a file refused for what it is.
int RefusalOf(mode_t mode) {
  if (S_ISLNK(mode)) return ELOOP;
  return S_ISDIR(mode) ? EISDIR : ENXIO;
}

// The descriptor when it names a regular file, now in blocking mode; else
// false with errno set. Opening with O_NONBLOCK keeps a FIFO that took the
// place of the file checked before from holding the open up.
FileDescriptor KeepRegular(FileDescriptor fd) {
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) {
    errno = RefusalOf(st.st_mode);
    return {};
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  return fd;
}

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

void FileDescriptor::Close() {
  if (fd_ < 0) return;
  // A descriptor given up on a failure must not change the errno reported.
  const int saved = errno;
  ::close(fd_);
  errno = saved;
  fd_ = -1;
}

ReadResult<FileDescriptor> OpenRegularForReading(const std::filesystem::path& path) {
  // Checked before the open, so that no device is opened at all.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return IsMissing(errno) ? ReadFailure::Missing : ReadFailure::Unreadable;
  if (!S_ISREG(st.st_mode)) return ReadFailure::Unreadable;
  FileDescriptor fd = KeepRegular(FileDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)));
  if (!fd) return IsMissing(errno) ? ReadFailure::Missing : ReadFailure::Unreadable;
  return fd;
}

FileDescriptor OpenRegularForWriting(const std::filesystem::path& path, int flags) {
  if (!(flags & O_EXCL)) {
    // O_EXCL refuses whatever is in the way by itself; otherwise what is
    // there is checked before the open, so that no device is opened at all.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) {
        errno = RefusalOf(st.st_mode);
        return {};
      }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
      return {};
    }
  }
  const int open_flags = (flags & (O_CREAT | O_EXCL | O_APPEND)) | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  return KeepRegular(FileDescriptor(::open(path.c_str(), open_flags, 0644)));
}

std::optional<Bytes> ReadUpTo(int fd, std::uintmax_t limit) {
  Bytes data;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    data.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), limit)));
  std::uint8_t buf[65536];
  while (data.size() < limit) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buf, limit - data.size()));
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}

ReadResult<Bytes> ReadFileWithin(const std::filesystem::path& path, std::uintmax_t max_size) {
  ReadResult<FileDescriptor> fd = OpenRegularForReading(path);
  if (!fd) return fd.Failure();
  struct stat st {};
  if (::fstat(fd->Get(), &st) != 0) return ReadFailure::Unreadable;
  if (static_cast<std::uintmax_t>(st.st_size) > max_size) return ReadFailure::TooLarge;
  // One byte past the limit tells a file that grew beyond it.
  std::optional<Bytes> data = ReadUpTo(fd->Get(), std::max(max_size, max_size + 1));
  if (!data) return ReadFailure::Unreadable;
  if (data->size() > max_size) return ReadFailure::TooLarge;
  return std::move(*data);
}

ReadResult<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t max_size) {
  ReadResult<Bytes> data = ReadFileWithin(path, max_size);
  if (!data && data.Failure() == ReadFailure::TooLarge) throw InOutError("File too large: " + path.string());
  return data;
}

std::filesystem::path ReplacingTemporary(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp~";
  return temp;
}

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  // One fixed temporary name per file: a writer killed half way leaves at
  // most this one file, which the next write removes before it creates the
  // file anew. Only one copy of the program runs, so no two writers share it.
  const std::filesystem::path temp = ReplacingTemporary(path);
  {
    // unlink removes a link itself, never what it points at; a folder in the
    // way stays and makes the creation fail.
    ::unlink(temp.c_str());
    FileDescriptor fd = OpenRegularForWriting(temp, O_CREAT | O_EXCL);
    if (!fd) Fail("Cannot create", temp);
    try {
      WriteAll(fd.Get(), data, temp);
      if (::fsync(fd.Get()) != 0) Fail("Cannot write", temp);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
    if (::close(fd.Release()) != 0) {
      ::unlink(temp.c_str());
      Fail("Cannot write", temp);
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    Fail("Cannot replace", path);
  }
  // Make the rename itself durable.
  FileDescriptor dir(
      ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.Get());
}

void WriteFileAt(const std::filesystem::path& path, std::uintmax_t offset, std::span<const std::uint8_t> data) {
  FileDescriptor fd = OpenRegularForWriting(path, O_CREAT);
  if (!fd) Fail("Cannot create", path);
  if (::ftruncate(fd.Get(), static_cast<off_t>(offset)) != 0) Fail("Cannot write", path);
  if (::lseek(fd.Get(), static_cast<off_t>(offset), SEEK_SET) < 0) Fail("Cannot write", path);
  WriteAll(fd.Get(), data, path);
  if (::close(fd.Release()) != 0) Fail("Cannot write", path);
}

}  // namespace pexo
