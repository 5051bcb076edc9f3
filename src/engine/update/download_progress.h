// The texts of the splash window, which shows the start-up and the progress
// of every download.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pexo {

// The status line of a progress report: `label` + " " + received + " Byte / "
// + the share of `total` in per cent with two decimals and
// `decimal_separator` + " %". A total of 0 (nothing announced) shows 0.00.
std::string DownloadProgressText(std::string_view label, std::uint32_t received, std::uint32_t total,
                                 char decimal_separator);

}  // namespace pexo
