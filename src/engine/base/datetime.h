// Date-time values as the program's files hold them: a double counting days
// since 1899-12-30, the fraction being the time of day.
#pragma once

#include <cstdint>
#include <string>

namespace pexo {

using DateTime = double;

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Milliseconds in one day.
inline constexpr std::int64_t kMsPerDay = 86'400'000;

DateTime EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(DateTime value);
// A time of day only (zero day part).
DateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);

// The best time before any game is won is 23:59:59: no game takes that
// long, so a best time in this hour means there is none yet.
inline constexpr int kNoBestTimeHour = 23;
DateTime NoBestTime();
// The time-of-day part of a value, in whole milliseconds (0 .. 86'399'999).
// Negative values count back from midnight, as the clock arithmetic of old
// files may hold them.
std::int64_t TimeOfDayMs(DateTime value);
// A duration in days as whole milliseconds, rounded to the nearest.
std::int64_t DaysToMs(DateTime value);
DateTime MsToDays(std::int64_t ms);

// "H:MM:SS", the long time format of the clock ("0:00:00", "1:05:09").
// Only the time of day of the value is shown.
std::string FormatLongTime(DateTime value);
// "D.M.YYYY", the short date format.
std::string FormatShortDate(DateTime value);

// The current local date and time.
DateTime Now();

}  // namespace pexo
