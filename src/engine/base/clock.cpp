/*
 * The real clock: local date and time from Now, and steady-clock milliseconds cut to 32 bits, so
 * the tick count wraps.
 */
#include "engine/base/clock.h"

#include <chrono>

namespace pexo {

DateTime SystemClock::Now() const { return pexo::Now(); }

std::uint32_t SystemClock::TickCount() const {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

}  // namespace pexo
