/*
 * Wraps POSIX calls to read a whole file under a size cap, to replace a file by writing, flushing
 * and renaming a temporary copy, and to rewrite a file from an offset. Fd owns each descriptor so
 * every early return or throw closes it. Read failures come back as ReadFailure values; write
 * failures and oversize files throw InOutError, mostly built by Fail from errno.
 */
#include "engine/data/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace pexo {
namespace {

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Reads errno when the message is built, so it must follow the failing call before anything else
// can change errno; the rename path saves and restores errno for this reason.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw InOutError(what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::span<const std::uint8_t> data, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < data.size()) {
    // write may store fewer bytes than asked, so the loop resumes from `done`; an interrupted call
    // is retried.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ReadResult<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t max_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadFailure::Unreadable;
  if (static_cast<std::uintmax_t>(st.st_size) > max_size)
    throw InOutError("File too large: " + path.string());
  Bytes data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadFailure::Unreadable;
    }
    if (n == 0) break;
    // Checked again while reading because the file can grow after fstat reported its size.
    if (data.size() + static_cast<std::size_t>(n) > max_size) throw InOutError("File too large: " + path.string());
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  // One fixed temporary name per file: a writer killed half way leaves at
  // most this one file, which the next write truncates and reuses. Only one
  // copy of the program runs, so no two writers share it.
  std::filesystem::path temp = path;
  temp += ".tmp~";
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) Fail("Cannot create", temp);
    try {
      WriteAll(fd.get(), data, temp);
      // Flushing before the rename puts the new contents on disk before the name points at them.
      if (::fsync(fd.get()) != 0) Fail("Cannot write", temp);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
    // release keeps Fd from closing the descriptor twice; close is checked since it can report a
    // write error.
    if (::close(fd.release()) != 0) {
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
  Fd dir(::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

void WriteFileAt(const std::filesystem::path& path, std::uintmax_t offset, std::span<const std::uint8_t> data) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  if (fd.get() < 0) Fail("Cannot create", path);
  // ftruncate cuts the file at `offset`, or pads it with zero bytes when shorter, so the write
  // lands at the new end.
  if (::ftruncate(fd.get(), static_cast<off_t>(offset)) != 0) Fail("Cannot write", path);
  if (::lseek(fd.get(), static_cast<off_t>(offset), SEEK_SET) < 0) Fail("Cannot write", path);
  WriteAll(fd.get(), data, path);
  if (::close(fd.release()) != 0) Fail("Cannot write", path);
}

}  // namespace pexo
