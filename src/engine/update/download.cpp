#include "engine/update/download.h"

#include <curl/curl.h>
#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/base/shared_library.h"
#include "engine/base/termination.h"
#include "engine/base/file_io.h"

namespace pexo::update {
namespace {

// The caller paints its windows from the report, so it comes at every tick
// of the transfer, also while nothing arrives (libcurl ticks about once a
// second then, more often while bytes flow), but not more often than this.
constexpr std::chrono::milliseconds kReportInterval{50};

struct Transfer {
  std::FILE* file = nullptr;
  std::uint64_t received = 0;
  std::uint64_t announced = 0;
  std::uint64_t maxBytes = 0;
  bool tooLarge = false;
  const DownloadProgress* progress = nullptr;
  std::uint32_t lastReceived = 0xFFFFFFFFu, lastTotal = 0xFFFFFFFFu;
  std::chrono::steady_clock::time_point nextReport{};
  bool failed = false;
  // The program is ending (a termination signal): the transfer stops.
  bool ending = false;
};

std::uint32_t Clamp32(std::uint64_t n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n); }

// A tick's report; `last`: the figures at the end, reported when they are
// new, however soon after the tick before.
void Report(Transfer& t, bool last = false) {
  if (!t.progress || !*t.progress) return;
  const std::uint32_t received = Clamp32(t.received), total = Clamp32(t.announced);
  const auto now = std::chrono::steady_clock::now();
  if (last ? received == t.lastReceived && total == t.lastTotal : now < t.nextReport) return;
  t.lastReceived = received;
  t.lastTotal = total;
  t.nextReport = now + kReportInterval;
  (*t.progress)(received, total);
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::uint64_t n = static_cast<std::uint64_t>(size) * count;
  if (t.received + n > t.maxBytes) {
    t.tooLarge = true;
    return 0;  // stops the transfer
  }
  if (std::fwrite(data, 1, n, t.file) != n) {
    t.failed = true;
    return 0;
  }
  t.received += n;
  return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (TerminationRequested()) {
    t.ending = true;
    return 1;  // the transfer stops at once, whatever the server does
  }
  if (total > 0) t.announced = static_cast<std::uint64_t>(total);
  if (t.announced > t.maxBytes) {
    t.tooLarge = true;
    return 1;  // an announced size above the limit is not even started
  }
  // The report may run the window system's events; an exception must not
  // cross libcurl's C frames.
  try {
    Report(t);
  } catch (...) {
    t.failed = true;
    return 1;
  }
  return 0;
}

// libcurl, opened at the first download: it pulls in TLS, Kerberos, LDAP and
// more, which a start without an update check never needs.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  std::string error;
};

const CurlLibrary& Curl() {
  static const CurlLibrary curl = [] {
    static SharedLibrary library(PEXO_CURL_SONAME);
    CurlLibrary api;
    if (library.Bind(api.global_init, "curl_global_init") && library.Bind(api.easy_init, "curl_easy_init") &&
        library.Bind(api.easy_setopt, "curl_easy_setopt") && library.Bind(api.easy_perform, "curl_easy_perform") &&
        library.Bind(api.easy_getinfo, "curl_easy_getinfo") &&
        library.Bind(api.easy_strerror, "curl_easy_strerror") && library.Bind(api.easy_cleanup, "curl_easy_cleanup"))
      api.global_init(CURL_GLOBAL_DEFAULT);
    else
      api.error = library.Error();
    return api;
  }();
  if (!curl.error.empty()) throw DownloadError("downloads are not available: " + curl.error);
  return curl;
}

struct CurlDeleter {
  void operator()(CURL* c) const { Curl().easy_cleanup(c); }
};
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void DownloadFile(const std::string& address, const std::filesystem::path& target, const DownloadProgress& progress,
                  const DownloadLimits& limits) {
  const CurlLibrary& api = Curl();
  std::unique_ptr<CURL, CurlDeleter> curl(api.easy_init());
  if (!curl) throw DownloadError("cannot start a download");

  std::filesystem::path part = target;
  part += ".part";
  std::error_code ec;
  std::filesystem::remove(target, ec);
  // A stale part, or a link or FIFO planted in its place, goes first; the
  // part is then made anew, never through what was there.
  std::filesystem::remove(part, ec);
  FileDescriptor fd = OpenRegularForWriting(part, O_CREAT | O_EXCL);
  std::unique_ptr<std::FILE, FileCloser> file(fd ? ::fdopen(fd.Get(), "wb") : nullptr);
  if (!file) throw DownloadError("cannot write " + part.string());
  fd.Release();  // the stream closes it

  Transfer t;
  t.file = file.get();
  t.maxBytes = limits.maxBytes;
  t.progress = &progress;
  CURL* c = curl.get();
  api.easy_setopt(c, CURLOPT_URL, address.c_str());
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api.easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  api.easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  api.easy_setopt(c, CURLOPT_TIMEOUT, limits.totalSeconds);
  api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &t);
  api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  api.easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  char errors[CURL_ERROR_SIZE] = {};
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, errors);

  const CURLcode code = api.easy_perform(c);
  curl_off_t length = -1;
  if (api.easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    t.announced = static_cast<std::uint64_t>(length);
  const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
  file.reset();

  auto fail = [&](const std::string& why, bool mismatch = false) {
    std::filesystem::remove(part, ec);
    throw DownloadError(address + ": " + why, t.received, t.announced, mismatch);
  };
  if (t.ending) fail("stopped: the program is ending");
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) fail("larger than the limit");
  if (t.failed || !flushed) fail("cannot write " + part.string());
  if (code == CURLE_PARTIAL_FILE) fail("incomplete", true);
  if (code != CURLE_OK) fail(errors[0] ? errors : api.easy_strerror(code));
  if (t.announced > 0 && t.received != t.announced) fail("incomplete", true);
  Report(t, true);
  std::filesystem::rename(part, target, ec);
  if (ec) fail("cannot write " + target.string());
}

}  // namespace pexo::update
