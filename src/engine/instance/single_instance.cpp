#include "engine/instance/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/folders.h"
#include "engine/base/record_io.h"
#include "engine/base/streams.h"

namespace pexo {
namespace {

// Open-file-description locks on two bytes past the record: the first is
// held exclusively while a copy reads and changes the record, the second is
// held shared by every admitted copy for as long as it runs. Such locks
// belong to the open file, so they also keep two guards of one process apart.
constexpr off_t kGuardByte = 64;
constexpr off_t kLiveByte = 65;
constexpr std::size_t kRecordSize = 8;

bool Lock(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (!wait && (errno == EAGAIN || errno == EACCES)) return false;
    throw SystemError(errno);
  }
}

// Whether `folder` is a folder of this user, not a symbolic link, that no one
// else may enter. With `tighten`, one that lets others in is closed to them
// first. The checks and the change go through one open descriptor, so the
// folder cannot be swapped for another between them.
bool IsPrivateFolder(const std::filesystem::path& folder, bool tighten) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
  if (ok && (status.st_mode & 077) != 0) ok = tighten && ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}

// Makes `folder` and the folders above it that are missing, each open to
// this user alone.
bool MakeFolders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A new folder of this user under the system's temporary folder: the record
// is safe there, but copies started later do not find it.
std::filesystem::path FreshTemporaryFolder() {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  std::string pattern = (temp / "pexo-oxep-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : temp;
}

}  // namespace

SystemError::SystemError(int code)
    : std::runtime_error("System Error.  Code: " + std::to_string(code) + ".\n" + std::strerror(code)), code_(code) {}

std::filesystem::path RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && IsPrivateFolder(runtime, false)) return runtime;
  if (const std::filesystem::path cache = XdgBaseFoldersOfProcess().cache; !cache.empty()) {
    const std::filesystem::path own = cache / folders::XdgName;
    if (MakeFolders(own) && IsPrivateFolder(own, true)) return own;
  }
  return FreshTemporaryFolder();
}

InstanceGuard::InstanceGuard(std::filesystem::path runtimeFolder) : runtimeFolder_(std::move(runtimeFolder)) {}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceAnswer InstanceGuard::IsAlreadyRunning(std::string_view executablePath, std::uint32_t ownerWindow,
                                               int maximum) {
  countedHere_ = true;
  name_.clear();
  std::copy_if(executablePath.begin(), executablePath.end(), std::back_inserter(name_),
               [](char c) { return c != '/' && c != '\\'; });
  // The record's file is named after a digest of the name: paths may be
  // longer than a file name can be.
  const auto nameBytes = std::span(reinterpret_cast<const std::uint8_t*>(name_.data()), name_.size());
  file_ = runtimeFolder_ / ("pexo_oxep-" + Md5Hex(nameBytes) + ".instance");
  // The last copy to end removes the file; one that opened it just before
  // that finds its file gone once it holds the guard, and opens it anew.
  for (;;) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw SystemError(errno);
    LockGuard();
    if (StillNamed()) break;
    UnlockGuard();
  }

  InstanceAnswer answer;
  try {
    if (Lock(fd_, F_WRLCK, kLiveByte, false)) {
      // No running copy holds the record: it is new, whatever an earlier
      // copy that ended abnormally left in it.
      WriteRecord({ownerWindow, 1});
      Lock(fd_, F_RDLCK, kLiveByte, false);
    } else {
      InstanceRecord record = ReadRecord();
      if (record.instanceCount < maximum) {
        record.ownerWindow = ownerWindow;
        ++record.instanceCount;
        WriteRecord(record);
        Lock(fd_, F_RDLCK, kLiveByte, true);
      } else {
        countedHere_ = false;
        answer = {true, record.ownerWindow};
      }
    }
  } catch (...) {
    UnlockGuard();
    throw;
  }
  UnlockGuard();
  if (answer.alreadyRunning) {
    ::close(fd_);
    fd_ = -1;
  }
  return answer;
}

void InstanceGuard::SetOwnerWindow(std::uint32_t ownerWindow) {
  if (fd_ < 0 || !countedHere_) return;
  LockGuard();
  InstanceRecord record = ReadRecord();
  record.ownerWindow = ownerWindow;
  WriteRecord(record);
  UnlockGuard();
}

void InstanceGuard::EndStep() {
  if (fd_ >= 0 && countedHere_) {
    LockGuard();
    InstanceRecord record = ReadRecord();
    --record.instanceCount;
    WriteRecord(record);
    // The last running copy leaves no file behind: no other copy holds the
    // record when this one can lock it whole.
    if (Lock(fd_, F_WRLCK, kLiveByte, false)) ::unlink(file_.c_str());
    UnlockGuard();
  }
  // Closing the file drops this copy's hold on the record.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_.clear();
}

InstanceRecord InstanceGuard::Record() const { return fd_ >= 0 ? ReadRecord() : InstanceRecord{}; }

bool InstanceGuard::StillNamed() const {
  struct stat opened {}, named {};
  return ::fstat(fd_, &opened) == 0 && ::lstat(file_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

void InstanceGuard::LockGuard() const { Lock(fd_, F_WRLCK, kGuardByte, true); }
void InstanceGuard::UnlockGuard() const { Lock(fd_, F_UNLCK, kGuardByte, false); }

InstanceRecord InstanceGuard::ReadRecord() const {
  std::uint8_t bytes[kRecordSize] = {};
  // A short record (a new file) reads as zeros.
  if (::pread(fd_, bytes, kRecordSize, 0) < 0) throw SystemError(errno);
  return {ReadLE<std::uint32_t>(bytes, 0), ReadLE<std::int32_t>(bytes, 4)};
}

void InstanceGuard::WriteRecord(const InstanceRecord& record) const {
  std::uint8_t bytes[kRecordSize];
  WriteLE<std::uint32_t>(bytes, 0, record.ownerWindow);
  WriteLE<std::int32_t>(bytes, 4, record.instanceCount);
  if (::pwrite(fd_, bytes, kRecordSize, 0) != static_cast<ssize_t>(kRecordSize)) throw SystemError(errno);
}

}  // namespace pexo
