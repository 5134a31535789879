#pragma once
// The module's own format settings and every conversion of numbers and dates to and from text.
// Each module links its own copy, so its settings never touch the host's or the other module's.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace rtl {

struct FormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string CurrencyString = "R$";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> LongMonthNames = {"janeiro", "fevereiro", "março",    "abril",
                                                "maio",    "junho",     "julho",    "agosto",
                                                "setembro", "outubro",  "novembro", "dezembro"};
  std::array<std::string, 7> ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};  // Sunday first
  std::array<std::string, 7> LongDayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                             "quinta-feira", "sexta-feira",   "sábado"};
  // A two-digit year typed into a date is put within this many years of the current one (0: this century).
  int TwoDigitYearCenturyWindow = 50;
};

// The module-wide settings (one instance per module).
FormatSettings& Formats();

// Integers.
std::string IntToStr(int64_t value);
int64_t StrToInt(std::string_view text);                  // raises EConvertError
int64_t StrToIntDef(std::string_view text, int64_t def);
bool TryStrToInt(std::string_view text, int64_t& out);
// A whole number as a person types it, blanks around ignored: an optional sign, digits, and the
// thousands separators only where a number is shown with them ("1.234"; "12.34", "1.2.3" and "12,5"
// are no whole numbers). No decimal part, exponent or hexadecimal prefix.
bool TryEntryToInt(std::string_view text, int64_t& out);
// The digits of a whole number in that form, sign kept, however many ("1.234" gives "1234"); "" when
// the text is no whole number, so one too long for TryEntryToInt is told from one that is no number.
std::string EntryWholeDigits(std::string_view text);
// The canonical decimal of a number as a person types it ("-1.234,5" gives "-1234.5", "12,340" gives
// "12.34"), or "" when the text is no plain decimal.
std::string EntryCanonicalDecimal(std::string_view text);

// Floats and currencies: the decimal separator of the settings; thousands separators are accepted
// where they stand before groups of three digits of the integer part, as numbers are shown.
std::string FloatToStr(double value);                     // up to 15 significant digits, as the original
// General format with 'precision' significant digits (FloatToStr is precision 15; a Single shows 7).
std::string FloatToStrGeneral(double value, int precision);
double StrToFloat(std::string_view text);                 // raises EConvertError
double StrToFloatDef(std::string_view text, double def);
bool TryStrToFloat(std::string_view text, double& out);
std::string CurrToStr(Currency value);
bool TryStrToCurr(std::string_view text, Currency& out);
Currency StrToCurr(std::string_view text);                // raises EConvertError

// Display-format patterns of the original: "0", "#", ".", ",", literal text, quoted text, ';' sections,
// "E+00" exponents. "##,###,##0.00" gives "1.234,50"; "Total:,0" gives "Total:1.234".
std::string FormatFloat(std::string_view format, double value);
std::string FormatCurr(std::string_view format, Currency value);
// A number given by its canonical decimal text ("-12345678901234567890.5"), formatted with every
// digit it has, as FormatFloat formats a double; nullopt when the text is not such a number.
std::optional<std::string> FormatDecimalText(std::string_view format, std::string_view canonical);

// Dates under ShortDateFormat / LongTimeFormat. DateTimeToStr leaves out a zero time.
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);
TDateTime StrToDate(std::string_view text);               // raises EConvertError
TDateTime StrToDateTime(std::string_view text);           // date, optionally followed by a time
TDateTime StrToTime(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& out);
bool TryStrToDateTime(std::string_view text, TDateTime& out);
bool TryStrToTime(std::string_view text, TDateTime& out);
// The full year of a two-digit one typed in 'currentYear', under TwoDigitYearCenturyWindow:
// with the window 50 in 2025, 75 is 1975 and 74 is 2074.
int ExpandTwoDigitYear(int twoDigitYear, int currentYear);
// Patterns of the original: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm c / : "text" 'text'.
std::string FormatDateTime(std::string_view format, TDateTime value);

// Canonical (wire) forms, independent of the settings.
std::string FloatToCanonical(double value);               // shortest text that reads back to the same double
std::optional<double> ParseCanonicalFloat(std::string_view text);
std::string DateTimeToCanonical(TDateTime value);         // "yyyy-mm-dd hh:nn:ss[.zzz]"
std::optional<TDateTime> ParseCanonicalDateTime(std::string_view text);  // "yyyy-mm-dd[ hh:nn:ss[.fff]]"

}  // namespace rtl
