// Dates as days since 1899-12-30, and their text under the module's settings ("dd/mm/yyyy").

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"

using namespace rtl;

namespace {

// Weekdays count from 1 for Sunday to 7 for Saturday. The serial of 1 March 1900 follows from 1
// January being 2: 31 days of January and 28 of February give 2 + 59 = 61.
TEST(DateTime, EncodeDecodeKnownDays) {
  struct Case {
    int y, m, d;
    double serial;
    int dow;
  } cases[] = {
      {1899, 12, 30, 0, 7},      // Saturday
      {1899, 12, 29, -1, 6},
      {1900, 1, 1, 2, 2},
      {1900, 3, 1, 61, 5},       // 1900 has no 29 February
      {2000, 2, 29, 36585, 3},
      {2024, 2, 29, 45351, 5},
      {2024, 12, 31, 45657, 3},
      {1, 1, 1, -693593, 2},
      {9999, 12, 31, 2958465, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    DecodeDate(c.serial, y, m, d);
    // Packs the three parts into one number, so 29 February 2024 is compared as 20240229 and a
    // failure shows the whole date.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    EXPECT_EQ(DayOfWeek(c.serial), c.dow) << c.serial;
  }
}

TEST(DateTime, InvalidDatesAndTimes) {
  struct Case {
    int y, m, d;
  } bad[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1},
             {2024, 1, 0}};
  for (const auto& c : bad) {
    // A value no case would produce, to prove that a refused date leaves the caller's variable as
    // it was.
    TDateTime out = -5;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, out));
    EXPECT_EQ(out, -5);
    EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError);
  }
  // Each part is refused at the first value past its range: hour 24, minute 60 and millisecond
  // 1000. None of them carries over into the next unit.
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  // 2100 is divisible by 100 but not by 400, so it is a common year; 2000 is divisible by 400 and
  // keeps its 29 February.
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
}

// Values outside years 1 to 9999 are refused, never decoded.
TEST(DateTime, ValuesOutsideTheCalendarRaise) {
  // 2958466 is the day after 9999-12-31 and -693594.5 falls on the day before 0001-01-01. The
  // values 1e19 and 1e300 do not even fit in int64_t, so the range has to be tested on the double
  // before any conversion to an integer.
  const double outside[] = {1e300, -1e300, 2958466.0, -693594.5, 1e19};
  for (double v : outside) {
    SCOPED_TRACE(v);
    int y, m, d, h, mi, s, ms;
    EXPECT_THROW(DecodeDate(v, y, m, d), EConvertError);
    EXPECT_THROW(DecodeTime(v, h, mi, s, ms), EConvertError);
    EXPECT_THROW(FormatDateTime("dd/mm/yyyy", v), EConvertError);
    EXPECT_THROW(IncDay(v, 1), EConvertError);
  }
  // The result is checked as well as the argument: both starting dates are valid, and one step
  // takes them off the calendar.
  EXPECT_THROW(IncDay(EncodeDate(9999, 12, 31), 1), EConvertError);
  EXPECT_THROW(IncDay(EncodeDate(1, 1, 1), -1), EConvertError);
  EXPECT_THROW(MsecsToDateTime(INT64_MAX), EConvertError);
  // The last day is valid through its whole length, so a limit test that refused everything above
  // 2958465 would be wrong for noon on that day.
  EXPECT_EQ(DateOf(EncodeDate(9999, 12, 31) + 0.5), EncodeDate(9999, 12, 31));
  EXPECT_EQ(DateOf(EncodeDate(1, 1, 1)), EncodeDate(1, 1, 1));
}

TEST(DateTime, TimeFractions) {
  // Three hours are 3/24 = 0.125, which binary holds exactly, so plain equality is sound here.
  EXPECT_EQ(EncodeTime(3, 0, 0, 0), 0.125);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  int h, n, s, z;
  // Near 45418, the serial of this date, neighbouring doubles lie about 0.6 microseconds apart.
  // The sum is therefore not exact, and decoding has to round to the millisecond to give back 999
  // and not 998.
  DecodeTime(EncodeDate(2024, 5, 6) + EncodeTime(23, 59, 59, 999), h, n, s, z);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 235959999);
  // A fraction a hair below midnight is the next day's midnight, not 23:59:59.1000.
  DecodeTime(1.0 - 1e-12, h, n, s, z);
  EXPECT_EQ(h + n + s + z, 0);
  int y, m, d;
  DecodeDate(1.0 - 1e-12, y, m, d);
  // The date must round up together with the time: 1899-12-31 at 00:00, never 1899-12-30 at 00:00,
  // which would be a whole day off.
  EXPECT_EQ(d, 31);
  // Before 1899-12-30 the fraction still counts from that day's midnight.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);
  // The day part is cut toward zero and the fraction is taken without its sign, so -1.25 is day -1
  // plus 0.25, that is 06:00 on 1899-12-29.
  EXPECT_EQ(DateOf(-1.25), -1);
  EXPECT_EQ(TimeOf(-1.25), 0.25);
}

TEST(DateTime, MillisecondInstants) {
  // Three hours of skew, as the frame compares them: exact in whole milliseconds.
  TDateTime a = EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
  TDateTime b = a + 0.125;
  EXPECT_EQ(DateTimeToMsecs(b) - DateTimeToMsecs(a), 3 * 3600 * 1000);
  // The values are compared as milliseconds, since the double that comes back may differ in its
  // last bits. The list covers day zero, a negative serial and both ends of the calendar.
  for (TDateTime v : {0.0, a, -1.25, EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999)})
    EXPECT_EQ(DateTimeToMsecs(MsecsToDateTime(DateTimeToMsecs(v))), DateTimeToMsecs(v)) << v;
  // Milliseconds run on evenly while serials below zero do not. One day back and six hours forward
  // is -64800000 ms, or -0.75 days, but the serial for that instant is -1.25.
  EXPECT_EQ(MsecsToDateTime(-86400000 + 21600000), -1.25);
}

TEST(DateTime, IncMonthClampsToTheMonthEnd) {
  struct Case {
    int y, m, d, months, ey, em, ed;
  } cases[] = {
      {2024, 1, 31, 1, 2024, 2, 29}, {2023, 1, 31, 1, 2023, 2, 28}, {2024, 3, 31, -1, 2024, 2, 29},
      {2024, 12, 15, 1, 2025, 1, 15}, {2024, 1, 15, -1, 2023, 12, 15}, {2024, 5, 31, 13, 2025, 6, 30},
      {2024, 5, 10, -25, 2022, 4, 10}, {2024, 2, 29, 12, 2025, 2, 28},
  };
  // The day is kept where the target month has it and otherwise becomes that month's last. From 31
  // May 2024, 13 months lead to June 2025 and so to the 30th; from 10 May, -25 months cross two
  // year ends to April 2022.
  for (const auto& c : cases) {
    TDateTime t = EncodeTime(8, 30, 0, 0);
    TDateTime r = IncMonth(EncodeDate(c.y, c.m, c.d) + t, c.months);
    EXPECT_EQ(DateOf(r), EncodeDate(c.ey, c.em, c.ed)) << c.y << "-" << c.m << "-" << c.d << " + " << c.months;
    // Taking the time out of a large serial loses low bits, so the two times are compared in whole
    // milliseconds.
    EXPECT_EQ(DateTimeToMsecs(TimeOf(r)), DateTimeToMsecs(t));
  }
  EXPECT_EQ(IncDay(EncodeDate(2024, 2, 28), 1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncDay(EncodeDate(2024, 3, 1), -1), EncodeDate(2024, 2, 29));
}

TEST(DateTime, TodayIsTheDateOfNow) {
  // The date is read before the clock. In the other order, midnight falling between the two calls
  // would make the difference negative.
  TDateTime today = Date();
  TDateTime now = Now();
  EXPECT_EQ(TimeOf(today), 0);
  EXPECT_GE(now - today, 0);  // across midnight 'now' may already be tomorrow
  EXPECT_LT(now - today, 2);
}

TEST(DateText, ShortDateAndOmittedZeroTime) {
  TDateTime d = EncodeDate(2024, 2, 5);
  EXPECT_EQ(DateToStr(d), "05/02/2024");
  EXPECT_EQ(DateTimeToStr(d), "05/02/2024");
  EXPECT_EQ(DateTimeToStr(d + EncodeTime(14, 3, 9, 0)), "05/02/2024 14:03:09");
  // The time is left out only when it is exactly zero. One millisecond past midnight still counts
  // as a time, although the text shows it as 00:00:00.
  EXPECT_EQ(DateTimeToStr(d + EncodeTime(0, 0, 0, 1)), "05/02/2024 00:00:00");
  EXPECT_EQ(TimeToStr(EncodeTime(7, 5, 0, 0)), "07:05:00");
  // Zero is an ordinary date here and is not shown as blank.
  EXPECT_EQ(DateToStr(0), "30/12/1899");
}

TEST(FormatDateTime, Patterns) {
  // Day, month, minute and second each have one digit, so padded and unpadded patterns give
  // different texts; hour 15 does the same for the 12- and 24-hour forms.
  const TDateTime v = EncodeDate(2024, 1, 8) + EncodeTime(15, 4, 5, 7);  // a Monday
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"d/m/yy", "8/1/24"},
      {"dd/mm/yyyy", "08/01/2024"},
      {"ddd dddd", "seg segunda-feira"},
      {"mmm mmmm", "jan janeiro"},
      {"ddddd", "08/01/2024"},
      {"dddddd", "segunda-feira, 8 de janeiro de 2024"},
      {"hh:nn:ss.zzz", "15:04:05.007"},
      {"h:n:s.z", "15:4:5.7"},
      {"hh:mm", "15:04"},            // m after h is minutes
      {"hh\"h\"mm", "15h04"},
      {"mm/yyyy hh", "01/2024 15"},
      {"h:nn am/pm", "3:04 pm"},
      {"h:nn AM/PM", "3:04 PM"},
      {"hh a/p", "03 p"},
      {"h ampm", "3 PM"},
      {"t", "15:04"},
      {"tt", "15:04:05"},
      {"c", "08/01/2024 15:04:05"},
      {"'dd' \"mm\"", "dd mm"},
      {"yyyy-mm-dd", "2024-01-08"},
      {"", "08/01/2024 15:04:05"},
  };
  // An m means months unless it follows an hour, so "mm/yyyy hh" and "hh:mm" read it differently.
  // Quoted text is copied as it stands, and an empty pattern gives the same text as "c".
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.text) << c.format;
  // On the 12-hour clock both midnight and noon are written as 12, so hour 0 becomes 12 am and
  // hour 12 stays 12 pm.
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(12, 0, 0, 0)), "12:00 pm");
  EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2024, 1, 6)), "sábado");
  EXPECT_EQ(FormatDateTime("mmmm", EncodeDate(2024, 3, 6)), "março");
}

TEST(FormatDateTime, SelfNamingSettingsFormatEnds) {
  FormatSettings saved = Formats();
  // "ddddd" itself stands for ShortDateFormat, so this setting refers to itself. Formatting must
  // stop expanding it at some depth and not recurse without end.
  Formats().ShortDateFormat = "ddddd";
  EXPECT_NO_THROW(FormatDateTime("c", 1));
  Formats() = saved;
}

TEST(StrToDate, ShortFormatAndVariants) {
  struct Case {
    const char* text;
    int y, m, d;
  } good[] = {
      {"05/02/2024", 2024, 2, 5}, {"5/2/2024", 2024, 2, 5},   {" 29/02/2024 ", 2024, 2, 29},
      {"31/12/1999", 1999, 12, 31}, {"01/01/03", 2003, 1, 1}, {"1/1/0003", 3, 1, 1},
      {"31 / 01 / 2024", 2024, 1, 31},
  };
  // The number of year digits matters: "03" is expanded to 2003, while "0003" is taken literally
  // as year 3. Spaces around the text and around the separators are ignored.
  for (const auto& c : good) EXPECT_EQ(StrToDate(c.text), EncodeDate(c.y, c.m, c.d)) << c.text;

  for (const char* bad : {"", "29/02/2023", "31/04/2024", "00/01/2024", "01/13/2024", "2024-01-05", "05.02.2024",
                          "05/02/2024 10:00", "5", "05/02/2024/", "a/b/c", "123/01/2024", "01/01/12345"}) {
    // The refused texts include other separators, a trailing one, a time after the date, and days
    // or years with too many digits. None of them may change the variable.
    TDateTime out = -7;
    EXPECT_FALSE(TryStrToDate(bad, out)) << bad;
    EXPECT_EQ(out, -7);
  }
  try {
    StrToDate("31/02/2024");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'31/02/2024' não é uma data válida");
  }
}

TEST(StrToDate, DayAndMonthTakeTheCurrentYear) {
  // The year is read both before and after the conversion, so the test also holds when it runs
  // across New Year.
  int before, after, m, d;
  DecodeDate(Date(), before, m, d);
  TDateTime out;
  // 28/02 exists in every year.
  ASSERT_TRUE(TryStrToDate("28/02", out));
  DecodeDate(Date(), after, m, d);
  EXPECT_TRUE(out == EncodeDate(before, 2, 28) || out == EncodeDate(after, 2, 28));
}

TEST(StrToDate, TwoDigitYearsWithinFiftyYearsOfNow) {
  struct Case {
    int yy, current, full;
  } cases[] = {
      {75, 2025, 1975}, {74, 2025, 2074}, {0, 2025, 2000}, {99, 2025, 1999}, {25, 2025, 2025},
      {50, 2000, 1950}, {49, 2000, 2049}, {0, 1999, 2000}, {49, 1999, 1949},
  };
  // The window opens 50 years before the current year. For 2025 it runs from 1975 to 2074, so 75
  // becomes 1975 and 74 becomes 2074; for 1999 it opens at 1949, which is why 49 goes back and not
  // forward.
  for (const auto& c : cases) EXPECT_EQ(ExpandTwoDigitYear(c.yy, c.current), c.full) << c.yy << " in " << c.current;
  FormatSettings saved = Formats();
  // A window of 0 turns the sliding off, and two digits always fall in the current century: 99
  // becomes 2099.
  Formats().TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(ExpandTwoDigitYear(99, 2025), 2099);
  Formats() = saved;
}

TEST(StrToDateTime, DateTimeAndTimeAlone) {
  const TDateTime d = EncodeDate(2024, 2, 5);
  struct Case {
    const char* text;
    TDateTime value;
  } cases[] = {
      {"05/02/2024", d},
      {"05/02/2024 14:30", d + EncodeTime(14, 30, 0, 0)},
      {"05/02/2024 14:30:15", d + EncodeTime(14, 30, 15, 0)},
      {"05/02/2024 14:30:15,250", d + EncodeTime(14, 30, 15, 250)},
      {"05/02/2024 2:30 PM", d + EncodeTime(14, 30, 0, 0)},
      {"05/02/2024 12:00 am", d},
      {"14:30", EncodeTime(14, 30, 0, 0)},
  };
  // A time without a date lands on day zero, so its value is the bare fraction. The milliseconds
  // follow a comma in this form, and 12:00 am adds nothing to the date.
  for (const auto& c : cases) EXPECT_EQ(DateTimeToMsecs(StrToDateTime(c.text)), DateTimeToMsecs(c.value)) << c.text;
  // A lone number is neither a date nor a time, and an hour above 12 contradicts a PM mark.
  for (const char* bad : {"05/02/2024 25:00", "05/02/2024 x", "14", "13:00 PM", "10:60"}) {
    TDateTime out;
    EXPECT_FALSE(TryStrToDateTime(bad, out)) << bad;
  }
  EXPECT_EQ(StrToTime("07:05:03"), EncodeTime(7, 5, 3, 0));
  EXPECT_THROW(StrToTime("7"), EConvertError);
  EXPECT_THROW(StrToDateTime("x"), EConvertError);
  // A date before 1899-12-30 keeps the time counting forward.
  EXPECT_EQ(StrToDateTime("29/12/1899 06:00"), -1.25);
}

TEST(CanonicalDateTime, WireForms) {
  const TDateTime d = EncodeDate(2024, 2, 29);
  // The time is written even at midnight, unlike DateTimeToStr, but the milliseconds appear only
  // when they are not zero.
  EXPECT_EQ(DateTimeToCanonical(d), "2024-02-29 00:00:00");
  EXPECT_EQ(DateTimeToCanonical(d + EncodeTime(23, 59, 59, 0)), "2024-02-29 23:59:59");
  EXPECT_EQ(DateTimeToCanonical(d + EncodeTime(1, 2, 3, 45)), "2024-02-29 01:02:03.045");
  EXPECT_EQ(DateTimeToCanonical(EncodeDate(1, 1, 1)), "0001-01-01 00:00:00");

  struct Case {
    const char* text;
    TDateTime value;
  } good[] = {
      {"2024-02-29", d},
      {"2024-02-29 10:20:30", d + EncodeTime(10, 20, 30, 0)},
      {"2024-02-29T10:20", d + EncodeTime(10, 20, 0, 0)},
      {"2024-02-29 10:20:30.5", d + EncodeTime(10, 20, 30, 500)},
      {"2024-02-29 10:20:30.123456", d + EncodeTime(10, 20, 30, 123)},
      {"2024-02-29 23:59:59.9996", d + 1},  // rounds into the next day
  };
  // The fraction is read as a decimal part of a second and rounded to milliseconds: ".5" is 500,
  // ".123456" is 123, and ".9996" rounds to 1000, which carries through 23:59:59 into the next
  // day.
  for (const auto& c : good) {
    auto v = ParseCanonicalDateTime(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(DateTimeToMsecs(*v), DateTimeToMsecs(c.value)) << c.text;
  }
  // The form is strict: two-digit months and days, minutes whenever there is an hour, no zone
  // offset, and no point without digits after it.
  for (const char* bad : {"", "2024-02-30", "29/02/2024", "2024-2-29", "2024-02-29 24:00:00", "2024-02-29 10",
                          "2024-02-29 10:20:30+00", "2024-02-29 10:20:30."})
    EXPECT_FALSE(ParseCanonicalDateTime(bad).has_value()) << bad;
}

}  // namespace
