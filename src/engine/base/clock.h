// Where the game takes the time from. Tests set a clock of their own and play
// whole games, pauses included, without waiting.
#pragma once

#include <cstdint>

#include "engine/base/datetime.h"

namespace pexo {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual DateTime Now() const = 0;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (the system tick count).
  virtual std::uint32_t TickCount() const = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
  std::uint32_t TickCount() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = EncodeDateTime({2026, 1, 1, 12, 0, 0, 0})) : now_(start) {}
  DateTime Now() const override { return now_; }
  std::uint32_t TickCount() const override { return static_cast<std::uint32_t>(DaysToMs(now_)); }
  void Set(DateTime now) { now_ = now; }
  void AdvanceMs(std::int64_t ms) { now_ = MsToDays(DaysToMs(now_) + ms); }

 private:
  DateTime now_;
};

}  // namespace pexo
