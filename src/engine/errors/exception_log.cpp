#include "engine/errors/exception_log.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/base/global.h"
#include "engine/base/text_codec.h"
#include "engine/base/file_io.h"

namespace pexo {
namespace {

constexpr std::string_view kCrLf = "\r\n";

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Other programs may read the file while an entry is appended, but not write
// it: a writer that holds the lock keeps us out, and we keep it out. Only a
// regular file is opened, never through a link.
FileDescriptor OpenLocked(const std::filesystem::path& file, int flags, bool& held) {
  FileDescriptor fd = OpenRegularForWriting(file, flags);
  held = fd && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
  return held ? FileDescriptor() : std::move(fd);
}

}  // namespace

std::filesystem::path AutomaticLogFileName(const std::filesystem::path& logFolder,
                                           std::string_view executableFileName, DateTime now) {
  const DateTimeParts p = DecodeDateTime(now);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.year, p.month, p.day);
  return logFolder / (std::string(executableFileName) + "-vynimka-" + date + ".log");
}

std::string ReportStamp(DateTime now) { return FormatShortDate(now) + " " + FormatLongTime(now); }

std::string LogEntry(std::string_view report, DateTime now, bool fileHadContent) {
  const std::string rule(kReportColumns, '=');
  std::string stamp = ReportStamp(now);
  // "= %-*s =" with the width 74: padded, never cut.
  if (stamp.size() < kReportColumns - 4) stamp.resize(kReportColumns - 4, ' ');

  std::string out;
  if (fileHadContent) out += kCrLf;
  out.append(rule).append(kCrLf);
  out.append("= ").append(stamp).append(" =").append(kCrLf);
  out.append(rule).append(kCrLf);
  // Blanks and control characters at a line's end are dropped; bytes of
  // multi-byte UTF-8 characters are all above 0x7F and stay.
  for (const std::string& line : SplitLines(report)) out.append(TrimControlsRight(line)).append(kCrLf);
  return out;
}

void WriteReportToLog(const std::filesystem::path& file, std::string_view report, DateTime now) noexcept {
  try {
    bool hadContent = false;
    bool held = false;
    std::string prefix;
    FileDescriptor fd = OpenLocked(file, O_APPEND, held);
    if (held) return;  // another writer holds it
    if (fd) {
      const off_t size = ::lseek(fd.Get(), 0, SEEK_END);
      hadContent = size > 0;
    } else {
      // Only a missing file is created; one refused stays as it is.
      if (errno != ENOENT) return;
      fd = OpenLocked(file, O_CREAT | O_EXCL | O_APPEND, held);
      if (!fd) return;
      prefix = kUtf8ByteOrderMark;
    }
    // Errors while writing are ignored: a short write leaves a cut entry.
    WriteAll(fd.Get(), prefix + LogEntry(report, now, hadContent));
  } catch (...) {
    // Out of memory while building the entry: the log stays as it was.
  }
}

}  // namespace pexo
