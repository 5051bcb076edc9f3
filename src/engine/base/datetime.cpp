/*
 * Converts between the day-count DateTime and calendar parts, through whole milliseconds and
 * std::chrono's civil calendar. DaysToMs and MsToDays are the bridge between the double and exact
 * integer arithmetic; the encoding, decoding, week and formatting functions all work in
 * milliseconds or whole days from kEpoch.
 */
#include "engine/base/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pexo {
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

}  // namespace

DateTime EncodeDateTime(const DateTimeParts& p) {
  const sys_days date = sys_days{year{p.year} / month{static_cast<unsigned>(p.month)} /
                                 day{static_cast<unsigned>(p.day)}};
  const double days = static_cast<double>((date - kEpoch).count());
  // Whole days since kEpoch plus the time of day as a fraction: 1900-01-01 at noon gives 2.5.
  return days + static_cast<double>(EncodeTime(p.hour, p.minute, p.second, p.millisecond));
}

DateTime NoBestTime() { return EncodeTime(kNoBestTimeHour, 59, 59); }

DateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  // 12:00:00 is 43'200'000 ms, which MsToDays turns into 0.5.
  const std::int64_t ms = ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return MsToDays(ms);
}

std::int64_t DaysToMs(DateTime value) {
  // Rounding rather than truncating keeps a value such as 0.1 day, which a double cannot hold
  // exactly, at 8'640'000 ms.
  return static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
}

DateTime MsToDays(std::int64_t ms) { return static_cast<double>(ms) / static_cast<double>(kMsPerDay); }

std::int64_t TimeOfDayMs(DateTime value) {
  std::int64_t ms = DaysToMs(value) % kMsPerDay;
  // The C++ remainder takes the sign of the dividend, so -0.25 day gives -21'600'000, and adding
  // one day makes it 64'800'000, that is 18:00.
  if (ms < 0) ms += kMsPerDay;
  return ms;
}

DateTimeParts DecodeDateTime(DateTime value) {
  std::int64_t total = DaysToMs(value);
  std::int64_t days = total / kMsPerDay;
  std::int64_t ms = total % kMsPerDay;
  // A negative remainder means the value lies before midnight of the truncated day, so the day
  // steps back one: -0.25 is 18:00 on 1899-12-29.
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  const year_month_day ymd{kEpoch + std::chrono::days{days}};
  DateTimeParts p;
  p.year = static_cast<int>(ymd.year());
  p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.hour = static_cast<int>(ms / 3'600'000);
  p.minute = static_cast<int>(ms / 60'000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

bool IsCalendarDate(DateTime value) {
  // 0001-01-01 and 9999-12-31 counted from 1899-12-30.
  constexpr double kFirst = -693593, kPastLast = 2958466;
  return std::isfinite(value) && value >= kFirst && value < kPastLast;
}

IsoWeek IsoWeekOf(DateTime date) {
  const long long day = static_cast<long long>(std::floor(date));
  // Day 0, 1899-12-30, was a Saturday; ISO weekdays run from Monday = 1.
  const long long weekday = ((day + 5) % 7 + 7) % 7 + 1;
  // The week belongs to the year of its Thursday.
  const long long thursday = day - weekday + 4;
  IsoWeek week;
  // The year comes from the week's Thursday, not from the date itself, so the last days of
  // December can fall in week 1 of the next year.
  week.year = DecodeDateTime(static_cast<DateTime>(thursday)).year;
  const long long first = static_cast<long long>(std::floor(EncodeDateTime({week.year, 1, 1})));
  // Whole weeks from 1 January to the Thursday, plus one: a Thursday anywhere from 1 to 7 January
  // is in week 1.
  week.week = static_cast<int>((thursday - first) / 7 + 1);
  week.monday = static_cast<DateTime>(thursday - 3);
  return week;
}

std::string FormatLongTime(DateTime value) {
  const std::int64_t ms = TimeOfDayMs(value);
  char buf[16];
  // The hours take no leading zero, since the time of day is below 24 hours, and the buffer holds
  // the longest result, "23:59:59".
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", static_cast<int>(ms / 3'600'000),
                static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60));
  return buf;
}

std::string FormatShortDate(DateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d.%04d", p.day, p.month, p.year);
  return buf;
}

DateTime Now() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  DateTimeParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  p.second = local.tm_sec;
  // The milliseconds come from the same instant as the seconds, taken as its remainder below one
  // second.
  p.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDateTime(p);
}

}  // namespace pexo
