// Downloads of the update check: blocking, over http or https, with a
// progress report, time-outs and a size limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace pexo::update {

// Bytes received and the total the server announced (0 when it announced none).
// Reported at every tick of the transfer, also while nothing arrives (about
// once a second then), at most every 50 ms, so the caller can keep its
// windows painted from it; the figures may repeat.
using DownloadProgress = std::function<void(std::uint32_t received, std::uint32_t total)>;

struct DownloadLimits {
  // Seconds to reach the server.
  long connectSeconds = 15;
  // A transfer slower than one byte a second for this long is given up.
  long stallSeconds = 30;
  // A whole transfer never takes longer than this.
  long totalSeconds = 600;
  // No file of an update is larger; a longer or endless answer stops here.
  std::uint64_t maxBytes = 64u << 20;
};

// A download that did not bring the whole file.
class DownloadError : public std::runtime_error {
 public:
  DownloadError(const std::string& what, std::uint64_t received = 0, std::uint64_t announced = 0,
                bool sizeMismatch = false)
      : std::runtime_error(what), received(received), announced(announced), sizeMismatch(sizeMismatch) {}
  std::uint64_t received;
  std::uint64_t announced;
  // The server announced a size and sent a different number of bytes.
  bool sizeMismatch;
};

// Fetches `address` into `target`. The bytes go to a temporary file beside
// it, renamed over `target` only when the download is complete, so a failed
// download leaves no target (and never half of one). Throws DownloadError
// on any failure: no connection, an http error status, a time-out, more
// than the size limit, or fewer or more bytes than announced; and at once
// when the program is asked to end (engine/base/termination.h).
void DownloadFile(const std::string& address, const std::filesystem::path& target,
                  const DownloadProgress& progress = {}, const DownloadLimits& limits = {});

}  // namespace pexo::update
