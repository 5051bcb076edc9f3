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

// Whether `value` is a date the calendar functions take: a finite value
// between 1 January of the year 1 and 31 December 9999 (a damaged file may
// hold anything in a date field).
bool IsCalendarDate(DateTime value);

// The ISO 8601 week of a date: weeks run from Monday, and a week belongs to
// the year of its Thursday, so 30 December 2024 lies in week 1 of 2025.
struct IsoWeek {
  int year = 0;
  int week = 0;        // 1..53
  DateTime monday = 0; // the first day of the week, at midnight
  friend bool operator==(const IsoWeek&, const IsoWeek&) = default;
};
IsoWeek IsoWeekOf(DateTime date);

// "H:MM:SS", the long time format of the clock ("0:00:00", "1:05:09").
// Only the time of day of the value is shown.
std::string FormatLongTime(DateTime value);
// "D.M.YYYY", the short date format.
std::string FormatShortDate(DateTime value);

// The current local date and time.
DateTime Now();

}  // namespace pexo
