#include "engine/update/download_progress.h"

#include "engine/base/global.h"

namespace pexo {

std::string DownloadProgressText(std::string_view label, std::uint32_t received, std::uint32_t total,
                                 char decimal_separator) {
  // Hundredths of a per cent, rounded half up, in integers: no floating-point
  // formatting that would follow the C library's locale.
  const std::uint64_t hundredths =
      total > 0 ? (std::uint64_t{received} * 10000 + total / 2) / total : 0;
  const std::string share = std::to_string(hundredths / 100) + decimal_separator +
                            Pad(std::to_string(hundredths % 100), 2);
  return std::string(label) + " " + std::to_string(received) + " Byte / " + share + " %";
}

}  // namespace pexo
