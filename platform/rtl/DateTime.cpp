/*
 * Converts between calendar fields and a double that counts days, with the time of day as its
 * fraction. Split takes such a value apart into a whole day and milliseconds, checking the range
 * and rounding, and Join puts the two back together. The decoding, truncating and shifting
 * functions start from Split, so they agree on what a value means. DaysFromCivil and CivilFromDays
 * count from 1970, and kEpochDays bridges that count to day 0 of the double.
 */
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <ctime>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace rtl {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (valid for every year of 1..9999).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so the leap day falls last and the
  // day-of-year formula below needs no leap test.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here: for April the month part is (153 * 1 + 2) / 5 = 31, the days of March.
  // The -3 wraps in unsigned arithmetic and the sum wraps back.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const int64_t kEpochDays = DaysFromCivil(1899, 12, 30);  // TDateTime 0 in days since 1970

// The calendar day and the time of day of a value, in milliseconds. Before 1899-12-30 the fraction
// still counts forward from midnight (-1.25 is 1899-12-29 06:00), as the original keeps them.
// Only years 1 to 9999 are dates: beyond them the day count leaves the calendar arithmetic's range.
constexpr double kMinDateTime = -693593.0;  // 0001-01-01
constexpr double kMaxDateTime = 2958466.0;  // 10000-01-01, excluded

void Split(TDateTime value, int64_t& day, int64_t& msOfDay) {
  // The lower bound is a day below the minimum because negative fractions count forward:
  // -693593.75 is still 0001-01-01, at 18:00.
  if (!std::isfinite(value) || value <= kMinDateTime - 1.0 || value >= kMaxDateTime)
    throw EConvertError("Invalid date/time value");
  double whole = std::trunc(value);
  day = static_cast<int64_t>(whole);
  msOfDay = std::llround(std::fabs(value - whole) * kMsecsPerDay);
  // Rounding can reach a full 86400000 ms just before midnight; the carry keeps msOfDay below one
  // day.
  if (msOfDay >= kMsPerDay) {
    msOfDay -= kMsPerDay;
    day += 1;
  }
}

// The inverse of Split. For day -1 at 06:00 the fraction is subtracted, giving -1.25; adding it
// would give -0.75, which Split reads as day 0 at 18:00.
TDateTime Join(int64_t day, int64_t msOfDay) {
  double frac = static_cast<double>(msOfDay) / kMsecsPerDay;
  return day < 0 ? static_cast<double>(day) - frac : static_cast<double>(day) + frac;
}

TDateTime FromTm(const std::tm& tm, int msec) {
  TDateTime d = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return d + ((tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000.0 + msec) / kMsecsPerDay;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                            kEpochDays);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  out = ((hour * 3600 + minute * 60 + second) * 1000.0 + msec) / kMsecsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, minute, second, msec, r)) throw EConvertError("Invalid argument to time encode");
  return r;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  int64_t d, ms;
  Split(value, d, ms);
  CivilFromDays(d + kEpochDays, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  int64_t d, ms;
  Split(value, d, ms);
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value) {
  int64_t d, ms;
  Split(value, d, ms);
  // Day 0 (1899-12-30) was a Saturday.
  int64_t w = (d + 6) % 7;
  // The remainder takes the sign of the dividend, so days before the epoch need the shift: day -7
  // gives -1, then 6, and returns 7, a Saturday.
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

TDateTime DateOf(TDateTime value) {
  int64_t d, ms;
  Split(value, d, ms);
  return static_cast<double>(d);
}

TDateTime TimeOf(TDateTime value) {
  int64_t d, ms;
  Split(value, d, ms);
  return static_cast<double>(ms) / kMsecsPerDay;
}

int64_t DateTimeToMsecs(TDateTime value) {
  int64_t d, ms;
  Split(value, d, ms);
  return d * kMsPerDay + ms;
}

TDateTime MsecsToDateTime(int64_t msecs) {
  if (msecs < static_cast<int64_t>(kMinDateTime) * kMsPerDay || msecs >= static_cast<int64_t>(kMaxDateTime) * kMsPerDay)
    throw EConvertError("Invalid date/time value");
  int64_t day = msecs / kMsPerDay;
  int64_t ms = msecs % kMsPerDay;
  // Division truncates toward zero, so a negative remainder borrows a day: -64800000 becomes day
  // -1 with 21600000 ms.
  if (ms < 0) {
    ms += kMsPerDay;
    day -= 1;
  }
  return Join(day, ms);
}

TDateTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  return FromTm(tm, static_cast<int>(ts.tv_nsec / 1000000));
}

TDateTime Date() { return DateOf(Now()); }

TDateTime IncDay(TDateTime value, int days) {
  int64_t d, ms;
  Split(value, d, ms);
  if (d + days < static_cast<int64_t>(kMinDateTime) || d + days >= static_cast<int64_t>(kMaxDateTime))
    throw EConvertError("Invalid date/time value");
  return Join(d + days, ms);
}

TDateTime IncMonth(TDateTime value, int months) {
  int64_t d, ms;
  Split(value, d, ms);
  int y, m, day;
  CivilFromDays(d + kEpochDays, y, m, day);
  // Months are counted from year 0 in 64 bits, so a large shift cannot overflow. 2024-01-31 plus
  // one month gives 24289, which is year 2024, month 2, and the day is clamped to 29.
  int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  int ny = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
  int nm = static_cast<int>(total - static_cast<int64_t>(ny) * 12) + 1;
  if (ny < 1 || ny > 9999) throw EConvertError("Invalid argument to date encode");
  int nd = day > DaysInMonth(ny, nm) ? DaysInMonth(ny, nm) : day;
  return Join(static_cast<int64_t>(EncodeDate(ny, nm, nd)), ms);
}

}  // namespace rtl
