// The single-instance guard: at most a given number of copies of one
// executable file run at a time. Every copy started from the same path shares
// an 8-byte record (the owner window of the copy admitted last and the number
// of admitted copies still running). The record lives in a small file of a
// folder of the user's own, whose locks the kernel drops with the process
// that holds them, so a copy that crashed or was killed never blocks the next
// start: when no running copy holds the record, it counts as new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pexo {

// A failure of the system itself: "System Error.  Code: <n>." and, on the
// next line, the system's text for the code.
class SystemError : public std::runtime_error {
 public:
  explicit SystemError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// The folder of the record, one that only this user can enter, so no one
// else can plant a file or a symbolic link in its place:
// - $XDG_RUNTIME_DIR when it is an absolute path naming a folder (not a
//   symbolic link) of the user's that no one else may enter;
// - else "pexo-oxep" in $XDG_CACHE_HOME when that is an absolute path, or in
//   the .cache of the home folder ($HOME, else the user's entry of the
//   password database); it and missing folders above it are made with mode
//   0700, and it is taken only when it is the user's own and no symbolic
//   link (a mode that lets others in is tightened to 0700);
// - else, so that nothing planted ever stops the start, a new folder of
//   mkdtemp in the system's temporary folder (copies then do not see each
//   other).
std::filesystem::path RuntimeFolder();

// The record shared by the copies of one executable.
struct InstanceRecord {
  std::uint32_t ownerWindow = 0;  // the main window of the copy admitted last
  std::int32_t instanceCount = 0;
};

struct InstanceAnswer {
  // The start must stop: the maximum number of copies runs already.
  bool alreadyRunning = false;
  // Refused: the owner window of the running copy, so the caller can tell
  // whether it is minimised.
  std::uint32_t ownerWindow = 0;
};

class InstanceGuard {
 public:
  explicit InstanceGuard(std::filesystem::path runtimeFolder = RuntimeFolder());
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Admits this copy of `executablePath` when fewer than `maximum` copies
  // run, recording `ownerWindow`. Throws SystemError when the record cannot
  // be made or opened.
  InstanceAnswer IsAlreadyRunning(std::string_view executablePath, std::uint32_t ownerWindow, int maximum);
  // The admitted copy's main window, once it exists.
  void SetOwnerWindow(std::uint32_t ownerWindow);
  // The end step: an admitted copy gives its place back. Runs once; later
  // calls do nothing.
  void EndStep();

  bool CountedHere() const { return countedHere_; }
  // The name shared by every copy of one executable: its full path with
  // every separator removed.
  const std::string& Name() const { return name_; }
  // The record as it is now (for tests and diagnostics).
  InstanceRecord Record() const;

 private:
  // Whether the open record is still the file of its name.
  bool StillNamed() const;
  void LockGuard() const;
  void UnlockGuard() const;
  InstanceRecord ReadRecord() const;
  void WriteRecord(const InstanceRecord& record) const;

  std::filesystem::path runtimeFolder_;
  std::string name_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool countedHere_ = true;
};

}  // namespace pexo
