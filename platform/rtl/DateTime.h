#pragma once
// Date and time as days since 1899-12-30 with the time of day as the fraction, as the original
// platform keeps them (code compares and adds fractions of a day: 0.125 day is three hours).

#include <cstdint>

namespace rtl {

using TDateTime = double;

constexpr double kMsecsPerDay = 86400000.0;

// Raise EConvertError for an invalid date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday

TDateTime DateOf(TDateTime value);  // the date part (time 00:00)
TDateTime TimeOf(TDateTime value);  // the time part
// Milliseconds since the epoch of TDateTime, rounded: compare instants in whole milliseconds.
int64_t DateTimeToMsecs(TDateTime value);
TDateTime MsecsToDateTime(int64_t msecs);

TDateTime Now();   // the workstation's local clock
TDateTime Date();  // today, local
TDateTime IncDay(TDateTime value, int days);
TDateTime IncMonth(TDateTime value, int months);  // keeps the day, clamped to the month's last day

}  // namespace rtl
