/*
 * Turns numbers, amounts, dates and times into text and back under the one set of settings that
 * Formats returns. A number to be shown becomes a Decimal of digits and exponent, which
 * GeneralText writes plainly or FormatDecimal rounds and renders through a parsed pattern. A date
 * is split once into DateParts, and AppendDateTime writes them token by token. When reading, the
 * TryStrTo functions leave their output untouched on failure, and the StrTo ones pass the text to
 * RaiseConversion. The canonical functions near the end do not use the settings, so their text
 * does not vary with them.
 */
#include "platform/rtl/Formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace rtl {

// One object for the whole process, created at the first call. The reference gives direct access
// to it, so a change made through it affects later conversions everywhere.
FormatSettings& Formats() {
  static FormatSettings settings;
  return settings;
}

namespace {

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would be
// negative and count as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsNoCase(std::string_view s, size_t pos, std::string_view what) {
  // An empty word never matches, so a loop or test on an empty setting cannot succeed without
  // consuming text.
  if (what.empty() || pos + what.size() > s.size()) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    if (Upper(s[pos + i]) != Upper(what[i])) return false;
  }
  return true;
}

// The text without the thousands separators a number is shown with ("1.234.567,89"): each one must
// stand before exactly three digits of the integer part, so "1.5" is refused rather than read as 15.
// The text unchanged when it has none; nullopt when they are misplaced.
std::optional<std::string> WithoutThousands(std::string_view s) {
  const FormatSettings& fs = Formats();
  const char th = fs.ThousandSeparator;
  // If both separators are the same character, none can be told to be a thousands separator, and
  // the text goes on unchanged.
  if (th == fs.DecimalSeparator || s.find(th) == std::string_view::npos) return std::string(s);
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::string out(s.substr(0, i));
  size_t run = 0;
  bool grouped = false;
  for (; i < s.size() && s[i] != fs.DecimalSeparator; ++i) {
    if (s[i] == th) {
      // The first group may have one to three digits and the later ones exactly three:
      // "1.234.567,89" has runs of 1, 3 and 3.
      if (run == 0 || run > 3 || (grouped && run != 3)) return std::nullopt;
      grouped = true;
      run = 0;
      continue;
    }
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    out += s[i];
    ++run;
  }
  // The last group before the decimal separator or the end must be full too; this is what refuses
  // "1.5" when the point separates thousands.
  if (run != 3) return std::nullopt;
  if (s.substr(i).find(th) != std::string_view::npos) return std::nullopt;
  out.append(s.substr(i));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.d1d2d3... x 10^exp, no leading or trailing zeros
// (no digits at all for zero). Both the float and the currency formats work on this form, so a
// currency is never taken through binary floating point on its way to text.

struct Decimal {
  bool negative = false;
  // For example 12.5 is "125" with exp 2, and 0.005 is "5" with exp -2. A positive exp is the
  // number of digits before the point.
  std::string digits;
  int exp = 0;

  bool IsZero() const { return digits.empty(); }

  // Restores the form the other methods count on. Each leading zero removed lowers exp by one, so
  // "0050" with exp 2 becomes "5" with exp 0, still 0.5; trailing zeros go without touching exp.
  void Normalize() {
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    exp -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) exp = 0;
  }

  // Keeps 'keep' leading digits, rounding half away from zero.
  void RoundToDigits(int keep) {
    if (IsZero() || keep >= static_cast<int>(digits.size())) return;
    // A negative count means the value lies below a tenth of the last kept place, so it rounds to
    // zero. With a count of 0 the first digit still decides: 0.05 to one decimal becomes 0.1.
    if (keep < 0) {
      digits.clear();
      exp = 0;
      return;
    }
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      // The carry runs left through the nines. 9.996 to two decimals keeps "999", turns it into
      // "000", puts a 1 in front and raises exp to 2, which is 10.
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exp;
      } else {
        ++digits[static_cast<size_t>(i)];
      }
    }
    Normalize();
  }

  // exp counts the integer digits, so adding the decimals gives the digits to keep: 12.345 to two
  // decimals keeps 2 + 2 digits and becomes 12.35.
  void RoundToDecimals(int decimals) { RoundToDigits(exp + decimals); }

  // The digit at 10^power (power 0 = units, -1 = tenths).
  char DigitAt(int power) const {
    int idx = exp - 1 - power;
    return idx >= 0 && idx < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(idx)] : '0';
  }
};

// The double's value to 'precision' significant digits: what the original shows of a float.
Decimal FromDouble(double value, int precision) {
  Decimal d;
  // A negative zero loses its sign here, so it is never shown as "-0".
  d.negative = std::signbit(value) && value != 0;
  if (value == 0) return d;
  char buf[64];
  // The rounding to significant digits happens in this call. With 15 digits, 0.1 + 0.2 gives
  // 3.00000000000000e-01 and so shows as 0.3.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
  std::string_view s(buf);
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (s[i] != '.') d.digits += s[i];
  }
  int expo = 0;
  // from_chars accepts a minus but no plus, so the plus is stepped over. The printed form has one
  // digit before the point and Decimal has none, hence the + 1 below.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), expo);
  d.exp = expo + 1;
  d.Normalize();
  return d;
}

Decimal FromCurrency(Currency c) {
  Decimal d;
  int64_t raw = c.Raw();
  d.negative = raw < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
  // signed counterpart.
  uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  d.digits = std::to_string(mag);
  // The raw value counts ten-thousandths, so the last four digits are decimals: 12.5 is 125000,
  // six digits, and exp is 2.
  d.exp = static_cast<int>(d.digits.size()) - 4;
  d.Normalize();
  return d;
}

// General format (FloatToStr / CurrToStr): fixed notation unless the number has more integer
// digits than 'precision' or is below 0.00001.
std::string GeneralText(const Decimal& d, int precision) {
  if (d.IsZero()) return "0";
  const char sep = Formats().DecimalSeparator;
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // 0.00001 has exp -4 and stays in fixed notation, while 0.000009 has exp -5 and is written
  // "9E-6". The exponent shown is exp - 1 because one digit stands before the separator.
  if (d.exp > precision || d.exp < -4) {
    out += d.digits[0];
    if (n > 1) {
      out += sep;
      out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(d.exp - 1);
    return out;
  }
  if (d.exp <= 0) {
    out += '0';
    out += sep;
    out.append(static_cast<size_t>(-d.exp), '0');
    out += d.digits;
    return out;
  }
  // Here the digits end at or before the units, and zeros fill the places that Normalize dropped:
  // 1200 is "12" with exp 4.
  if (n <= d.exp) {
    out += d.digits;
    out.append(static_cast<size_t>(d.exp - n), '0');
  } else {
    out.append(d.digits, 0, static_cast<size_t>(d.exp));
    out += sep;
    out.append(d.digits, static_cast<size_t>(d.exp));
  }
  return out;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// ---------------------------------------------------------------------------------------------
// Display-format patterns.

std::vector<std::string_view> SplitSections(std::string_view format) {
  // Cuts the format at semicolons outside quotes. The result has at least one section, possibly
  // empty, which lets FormatDecimal take the first without a test; an unclosed quote runs to the
  // end.
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(format.substr(start));
  return out;
}

struct Token {
  enum Kind { Literal, IntDigit, Point, DecDigit, Exponent } kind;
  std::string text;  // Literal
  int index = 0;     // IntDigit: 0 = leftmost; DecDigit: 0 = first after the point
};

struct Pattern {
  std::vector<Token> tokens;
  int intCount = 0;
  int firstIntZero = -1;   // index of the leftmost '0' before the point
  int decCount = 0;
  int lastDecZero = 0;     // decimals always shown
  bool thousands = false;
  bool scientific = false;
  bool expAlwaysSign = false;
  int expDigits = 0;
  bool HasDigits() const { return intCount + decCount > 0; }
};

// Reads one section into tokens and counts. "#,##0.00" gives intCount 4, firstIntZero 3, decCount
// 2, lastDecZero 2 and thousands set. Characters without a meaning become literals, and
// neighbouring literals are merged into one token.
Pattern ParsePattern(std::string_view s) {
  Pattern p;
  bool afterPoint = false;
  auto literal = [&](std::string_view text) {
    if (!p.tokens.empty() && p.tokens.back().kind == Token::Literal) p.tokens.back().text += text;
    else p.tokens.push_back({Token::Literal, std::string(text)});
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      size_t end = s.find(c, i + 1);
      if (end == std::string_view::npos) end = s.size();
      literal(s.substr(i + 1, end - i - 1));
      i = end;
    } else if ((c == '0' || c == '#') && !p.scientific) {
      if (!afterPoint) {
        if (c == '0' && p.firstIntZero < 0) p.firstIntZero = p.intCount;
        p.tokens.push_back({Token::IntDigit, {}, p.intCount++});
      } else {
        p.tokens.push_back({Token::DecDigit, {}, p.decCount++});
        // Taken after decCount was raised, so this is a count and not an index: all decimals up to
        // the last '0' are shown, including any '#' before it.
        if (c == '0') p.lastDecZero = p.decCount;
      }
    } else if (c == '.' && !p.scientific) {
      if (!afterPoint) {
        afterPoint = true;
        p.tokens.push_back({Token::Point, {}});
      }
    } else if (c == ',') {
      // A comma prints nothing where it stands; one anywhere outside quotes turns on grouping for
      // the whole integer part.
      p.thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') &&
               !p.scientific) {
      p.scientific = true;
      p.expAlwaysSign = s[i + 1] == '+';
      i += 2;
      while (i < s.size() && s[i] == '0' && p.expDigits < 4) {
        ++p.expDigits;
        ++i;
      }
      // The loop's own increment follows, so this step back keeps the character after the exponent
      // from being skipped.
      --i;
      p.tokens.push_back({Token::Exponent, {}});
    } else {
      literal(std::string_view(&s[i], 1));
    }
  }
  return p;
}

// Rounds the magnitude for the pattern (decimals, or significant digits in scientific form).
Decimal RoundFor(const Pattern& p, Decimal d) {
  // In scientific form the integer and decimal places together are the significant digits, and at
  // least one integer digit is written even if the pattern has no place for it.
  if (p.scientific) d.RoundToDigits(std::max(p.intCount, 1) + p.decCount);
  else d.RoundToDecimals(p.decCount);
  return d;
}

// Expects a value already rounded by RoundFor for the same pattern. It collects the integer and
// decimal digits first and then walks the tokens, so literals between placeholders stay in their
// places. The sign is left to FormatDecimal.
std::string Render(const Pattern& p, const Decimal& d) {
  const FormatSettings& fs = Formats();
  std::string out;
  int expValue = 0;
  std::string intDigits;  // most significant first
  std::string decDigits;
  if (p.scientific) {
    int mant = std::max(p.intCount, 1);
    // 1234.5 under "0.00E+00" is rounded to "123" with exp 4; one integer digit leaves an exponent
    // of 3, shown as "1.23E+03".
    expValue = d.IsZero() ? 0 : d.exp - mant;
    for (int k = 0; k < mant; ++k) {
      size_t idx = static_cast<size_t>(k);
      intDigits += idx < d.digits.size() ? d.digits[idx] : '0';
    }
    for (int k = 0; k < p.decCount; ++k) {
      size_t idx = static_cast<size_t>(mant + k);
      decDigits += idx < d.digits.size() ? d.digits[idx] : '0';
    }
  } else {
    for (int power = d.exp - 1; power >= 0; --power) intDigits += d.DigitAt(power);
    for (int k = 1; k <= p.decCount; ++k) decDigits += d.DigitAt(-k);
  }
  if (!p.scientific) {
    // The leftmost '0' and all places to its right must show a digit: "#,##0" forces one and "0##"
    // forces three. With '#' alone, a value below one has no integer digit.
    int minInt = p.firstIntZero < 0 ? 0 : p.intCount - p.firstIntZero;
    if (static_cast<int>(intDigits.size()) < minInt)
      intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  }
  int shownDec = p.lastDecZero;
  // Beyond the forced decimals, looks for the last one that is not zero. Under "0.0##" the digits
  // of 1.25 are "250", so two decimals are shown.
  for (int k = static_cast<int>(decDigits.size()); k > shownDec; --k) {
    if (decDigits[static_cast<size_t>(k - 1)] != '0') {
      shownDec = k;
      break;
    }
  }
  const int len = static_cast<int>(intDigits.size());
  // Emits the integer digit at position 'pos' from the right, with the group separator after it.
  auto emitInt = [&](int pos) {
    out += intDigits[static_cast<size_t>(len - 1 - pos)];
    // Positions count from the units at 0, so a separator follows positions 3, 6 and so on: in
    // 1234567 it comes after the 1 and the 4.
    if (p.thousands && !p.scientific && pos > 0 && pos % 3 == 0) out += fs.ThousandSeparator;
  };
  // Digits for which the pattern has no place are written ahead of the first one that has: 1234
  // under "0" gives 123 here and then 4.
  auto emitExcess = [&](int from) {
    for (int pos = len - 1; pos >= from; --pos) emitInt(pos);
  };
  bool excessDone = false;
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case Token::Literal:
        out += t.text;
        break;
      case Token::IntDigit: {
        int pos = p.intCount - 1 - t.index;
        if (!excessDone) {
          emitExcess(p.intCount);
          excessDone = true;
        }
        // A placeholder to the left of the number's first digit prints nothing; needed zeros were
        // already added above.
        if (pos < len) emitInt(pos);
        break;
      }
      case Token::Point:
        // With no integer placeholder before the point, the whole integer part comes out here:
        // 12.5 under ".00" gives 12.50.
        if (!excessDone) {
          emitExcess(0);
          excessDone = true;
        }
        if (shownDec > 0) out += fs.DecimalSeparator;
        break;
      case Token::DecDigit:
        if (!excessDone) {
          emitExcess(0);
          excessDone = true;
        }
        if (t.index < shownDec) out += decDigits[static_cast<size_t>(t.index)];
        break;
      case Token::Exponent: {
        out += 'E';
        if (expValue < 0) out += '-';
        else if (p.expAlwaysSign) out += '+';
        std::string e = std::to_string(std::abs(expValue));
        if (static_cast<int>(e.size()) < p.expDigits) e.insert(0, static_cast<size_t>(p.expDigits) - e.size(), '0');
        out += e;
        break;
      }
    }
  }
  return out;
}

std::string FormatDecimal(std::string_view format, Decimal value) {
  std::vector<std::string_view> sections = SplitSections(format);
  const bool negative = value.negative;
  // The sign is taken off because a second section brings its own marks, such as brackets. The
  // minus is added at the end only when the first section was used.
  value.negative = false;
  size_t index = negative && sections.size() >= 2 && !sections[1].empty() ? 1 : 0;
  Pattern p = ParsePattern(sections[index]);
  Decimal rounded = RoundFor(p, value);
  // A value that shows as zero is formatted as zero: no "-0,00", and the zero section when present.
  if (rounded.IsZero()) {
    if (sections.size() >= 3 && !sections[2].empty()) {
      return Render(ParsePattern(sections[2]), Decimal{});
    }
    // A negative value that rounds to zero goes back to the first section: -0.001 under
    // "0.00;(0.00)" shows 0.00 and not (0.00).
    if (index == 1) {
      p = ParsePattern(sections[0]);
      index = 0;
    }
    return Render(p, Decimal{});
  }
  std::string out = Render(p, rounded);
  // The minus goes before the whole output, literals included: -5 under a pattern with the quoted
  // text 'EUR ' and then 0 shows "-EUR 5".
  if (negative && index == 0) out.insert(0, 1, '-');
  return out;
}

// ---------------------------------------------------------------------------------------------
// Dates.

struct DateParts {
  int year, month, day, hour, minute, second, msec, dow;
};

// The three calls split the same value with the same rounding, so a time that rounds up to
// midnight moves the date and the weekday along with it.
DateParts Parts(TDateTime value) {
  DateParts p{};
  DecodeDate(value, p.year, p.month, p.day);
  DecodeTime(value, p.hour, p.minute, p.second, p.msec);
  p.dow = DayOfWeek(value);
  return p;
}

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// Looks for an am/pm marker from the given position onwards, outside quotes. A marker standing
// before the hour token therefore does not switch that hour to twelve hours.
bool Uses12Hour(std::string_view f, size_t from) {
  char quote = 0;
  for (size_t i = from; i < f.size(); ++i) {
    char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    else if (StartsNoCase(f, i, "am/pm") || StartsNoCase(f, i, "a/p") || StartsNoCase(f, i, "ampm")) return true;
  }
  return false;
}

// Writes the format token by token. The tokens 'C', 'T' and a run of five or more 'D' call this
// function again with a format from the settings, one level deeper. A run of the same letter in
// either case is one token.
void AppendDateTime(std::string& out, std::string_view f, const DateParts& p, int depth) {
  const FormatSettings& fs = Formats();
  if (depth > 2) return;  // a settings format that names itself ends here
  char lastToken = 0;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < f.size() && Upper(f[i + n]) == c) ++n;
    i += n;
    return static_cast<int>(n);
  };
  while (i < f.size()) {
    char c = f[i];
    char u = Upper(c);
    if (u >= 'A' && u <= 'Z') {
      // An 'M' run right after an hour means minutes, so "hh:mm" works while "dd/mm" gives the
      // month. Separators do not change lastToken. Storing 'N' here makes a further 'M' run a
      // month again.
      char token = (u == 'M' && lastToken == 'H') ? 'N' : u;
      switch (u) {
        case 'Y': {
          int n = run('Y');
          out += n <= 2 ? Pad(p.year % 100, 2) : Pad(p.year, 4);
          break;
        }
        case 'M': {
          int n = run('M');
          if (token == 'N') out += Pad(p.minute, n >= 2 ? 2 : 1);
          else if (n <= 2) out += Pad(p.month, n);
          else if (n == 3) out += fs.ShortMonthNames[static_cast<size_t>(p.month - 1)];
          else out += fs.LongMonthNames[static_cast<size_t>(p.month - 1)];
          break;
        }
        case 'D': {
          int n = run('D');
          if (n <= 2) out += Pad(p.day, n);
          else if (n == 3) out += fs.ShortDayNames[static_cast<size_t>(p.dow - 1)];
          else if (n == 4) out += fs.LongDayNames[static_cast<size_t>(p.dow - 1)];
          else if (n == 5) AppendDateTime(out, fs.ShortDateFormat, p, depth + 1);
          else AppendDateTime(out, fs.LongDateFormat, p, depth + 1);
          break;
        }
        case 'H': {
          // Must come before run moves i past the hour, since the search starts at the token
          // itself.
          bool twelve = Uses12Hour(f, i);
          int n = run('H');
          int h = p.hour;
          if (twelve) {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            h %= 12;
            if (h == 0) h = 12;
          }
          out += Pad(h, n >= 2 ? 2 : 1);
          break;
        }
        case 'N': {
          int n = run('N');
          out += Pad(p.minute, n >= 2 ? 2 : 1);
          break;
        }
        case 'S': {
          int n = run('S');
          out += Pad(p.second, n >= 2 ? 2 : 1);
          break;
        }
        case 'Z': {
          int n = run('Z');
          out += Pad(p.msec, n >= 2 ? 3 : 1);
          break;
        }
        case 'T': {
          int n = run('T');
          AppendDateTime(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, depth + 1);
          break;
        }
        case 'C': {
          run('C');
          AppendDateTime(out, fs.ShortDateFormat, p, depth + 1);
          // The time part is left out at exact midnight, so a value without a time shows as a
          // plain date.
          if (p.hour || p.minute || p.second || p.msec) {
            out += ' ';
            AppendDateTime(out, fs.LongTimeFormat, p, depth + 1);
          }
          break;
        }
        case 'A': {
          bool pm = p.hour >= 12;
          if (StartsNoCase(f, i, "am/pm")) {
            // The letters are copied from the format itself, which keeps their case: "AM/PM" gives
            // "PM" and "am/pm" gives "pm". The form "ampm" below uses the texts from the settings
            // instead.
            out += pm ? f.substr(i + 3, 2) : f.substr(i, 2);
            i += 5;
          } else if (StartsNoCase(f, i, "a/p")) {
            out += pm ? f[i + 2] : f[i];
            i += 3;
          } else if (StartsNoCase(f, i, "ampm")) {
            out += pm ? fs.TimePMString : fs.TimeAMString;
            i += 4;
          } else {
            out += c;
            ++i;
          }
          break;
        }
        default:
          out += c;
          ++i;
          break;
      }
      lastToken = token;
      continue;
    }
    if (c == '\'' || c == '"') {
      size_t end = f.find(c, i + 1);
      if (end == std::string_view::npos) end = f.size();
      out.append(f.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '/') {
      // A slash or colon in a format stands for the separator in the settings; to get the
      // character itself it has to be quoted.
      out += fs.DateSeparator;
      ++i;
    } else if (c == ':') {
      out += fs.TimeSeparator;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
}

// Reading dates and times typed under the settings. Blanks around the numbers are allowed.
struct Scanner {
  // A view of the caller's text, which must outlive the scanner. The methods skip blanks before
  // they look, and those blanks stay consumed even when nothing matches.
  std::string_view s;
  size_t pos = 0;

  void Blanks() {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  }
  bool AtEnd() {
    Blanks();
    return pos >= s.size();
  }
  bool Char(char c) {
    Blanks();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Up to maxDigits digits; 'len' receives how many were read.
  bool Number(int& value, int& len, int maxDigits) {
    Blanks();
    value = 0;
    len = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // One digit too many fails the read; stopping quietly would leave the rest to be taken for
      // the next field.
      if (len == maxDigits) return false;
      value = value * 10 + (s[pos++] - '0');
      ++len;
    }
    return len > 0;
  }
  bool Word(std::string_view w) {
    Blanks();
    if (StartsNoCase(s, pos, w)) {
      pos += w.size();
      return true;
    }
    return false;
  }
};

// The order of day, month and year in the short date format: "DMY", "MDY" or "YMD".
std::string DateOrder() {
  // Takes the letters d, m and y in the order they first appear outside quotes, so "dd/mm/yyyy"
  // gives DMY. Any order other than the three known ones, or a missing letter, also falls back to
  // DMY, so ScanDate can rely on finding all three.
  std::string order;
  const std::string& f = Formats().ShortDateFormat;
  char quote = 0;
  for (char c : f) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    char u = Upper(c);
    if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order += u;
  }
  if (order == "MDY" || order == "YMD") return order;
  return "DMY";
}

int CurrentYear() {
  int y, m, d;
  DecodeDate(rtl::Date(), y, m, d);
  return y;
}

bool ScanDate(Scanner& sc, TDateTime& out) {
  const char sep = Formats().DateSeparator;
  const std::string order = DateOrder();
  int n[3] = {0, 0, 0};
  int len[3] = {0, 0, 0};
  // The year field may have four digits; day and month two.
  auto maxFor = [&](int k, bool threeParts) {
    return threeParts && order[static_cast<size_t>(k)] == 'Y' ? 4 : 2;
  };
  size_t start = sc.pos;
  // Read the numbers first, then settle which is which: with two numbers the year is the current one.
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && !sc.Char(sep)) break;
    // Four digits are allowed in each field for now, since the meaning of a field depends on how
    // many there are; the true limits are checked once count is known.
    if (!sc.Number(n[k], len[k], 4)) return false;
    ++count;
  }
  // A lone number, such as the 10 of "10:30", is no date. The position is put back to where the
  // scan began.
  if (count < 2) {
    sc.pos = start;
    return false;
  }
  for (int k = 0; k < count; ++k) {
    if (len[k] > maxFor(k, count == 3)) return false;
  }
  int y, m, d;
  if (count == 3) {
    int yi = static_cast<int>(order.find('Y'));
    int mi = static_cast<int>(order.find('M'));
    int di = static_cast<int>(order.find('D'));
    y = n[yi];
    m = n[mi];
    d = n[di];
    // The typed length decides, not the value: "24" is expanded to a full year, while "0024" stays
    // the year 24.
    if (len[yi] <= 2) y = ExpandTwoDigitYear(y, CurrentYear());
  } else {
    // With two numbers the year position is ignored: DMY reads day and month, while MDY and YMD
    // both read month and day.
    y = CurrentYear();
    if (order == "DMY") {
      d = n[0];
      m = n[1];
    } else {
      m = n[0];
      d = n[1];
    }
  }
  return TryEncodeDate(y, m, d, out);
}

bool ScanTime(Scanner& sc, TDateTime& out) {
  const FormatSettings& fs = Formats();
  int h = 0, mi = 0, s = 0, ms = 0, len = 0;
  if (!sc.Number(h, len, 2)) return false;
  bool hasMinutes = false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(mi, len, 2)) return false;
    hasMinutes = true;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(s, len, 2)) return false;
      if (sc.Char(fs.DecimalSeparator) || sc.Char('.')) {
        // Fraction of a second: "10:00:00,5" is half a second; digits past the millisecond are dropped.
        int frac = 0, fl = 0;
        sc.Blanks();
        while (sc.pos < sc.s.size() && sc.s[sc.pos] >= '0' && sc.s[sc.pos] <= '9') {
          // fl counts all the digits, but only the first three enter the value. The loop below
          // then scales short fractions: "5" becomes 500 and "25" becomes 250.
          if (fl < 3) frac = frac * 10 + (sc.s[sc.pos] - '0');
          ++fl;
          ++sc.pos;
        }
        if (fl == 0) return false;
        for (int k = fl; k < 3; ++k) frac *= 10;
        ms = frac;
      }
    }
  }
  int half = 0;  // 1 am, 2 pm
  if (sc.Word("AM") || (!fs.TimeAMString.empty() && sc.Word(fs.TimeAMString))) half = 1;
  else if (sc.Word("PM") || (!fs.TimePMString.empty() && sc.Word(fs.TimePMString))) half = 2;
  // An hour alone counts as a time only with a marker: "10 pm" is accepted and "10" is not.
  if (!hasMinutes && half == 0) return false;
  if (half) {
    // With a marker the hour must be 1 to 12. 12 am becomes 0, 12 pm stays 12, and 1 pm becomes
    // 13.
    if (h < 1 || h > 12) return false;
    if (half == 1 && h == 12) h = 0;
    if (half == 2 && h != 12) h += 12;
  }
  return TryEncodeTime(h, mi, s, ms, out);
}

// Before day 0 the time is subtracted, because there the fraction counts forward from midnight:
// day -1 with 0.25 must give -1.25.
TDateTime Combine(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string IntToStr(int64_t value) { return std::to_string(value); }

// Accepts blanks around the number, one sign, and then decimal digits or hexadecimal ones after
// '$' or "0x": "-$10" gives -16. The settings play no part, so separators are refused.
bool TryStrToInt(std::string_view text, int64_t& out) {
  std::string_view s = TrimView(text);
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  uint64_t mag = 0;
  // Reading into an unsigned type refuses a second sign, as in "--5" or "$-5", and the pointer
  // test refuses anything left after the digits.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), mag, base);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  // A negative number may be one larger in magnitude, so the smallest int64_t can be read; the
  // unsigned negation below yields it without signed overflow.
  const uint64_t limit = neg ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                             : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (mag > limit) return false;
  out = neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
  return true;
}

int64_t StrToInt(std::string_view text) {
  int64_t v;
  if (!TryStrToInt(text, v)) RaiseConversion(Conversion::Integer, text);
  return v;
}

// The canonical decimal of a number typed in the workstation's format ("-1.234,5" gives "-1234.5"),
// or "" when the text is no plain decimal.
std::string EntryCanonicalDecimal(std::string_view text) {
  const FormatSettings& fs = Formats();
  std::string sign, whole, fraction;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? "-" : "";
  bool inFraction = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') (inFraction ? fraction : whole) += ch;
    else if (ch == fs.DecimalSeparator && !inFraction) inFraction = true;
    else if (ch == fs.ThousandSeparator && !inFraction && !whole.empty()) continue;
    else return {};
  }
  if (whole.empty() && fraction.empty()) return {};
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Leading and trailing zeros are gone by now. With a decimal comma ",5" becomes "0.5" and
  // "007,50" becomes "7.5".
  if (whole.empty()) whole = "0";
  std::string out = whole + (fraction.empty() ? "" : "." + fraction);
  // A zero drops its sign, so "-0,00" gives "0".
  return out == "0" ? out : sign + out;
}

// Gives the sign and digits of a whole number with its thousands separators removed, or "" for
// anything else. Hexadecimal forms, decimals and exponents are refused, which TryEntryToInt
// depends on because TryStrToInt would accept "$10".
std::string EntryWholeDigits(std::string_view text) {
  auto plain = WithoutThousands(TrimView(text));
  if (!plain) return {};
  std::string_view digits = *plain;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return *plain;
}

bool TryEntryToInt(std::string_view text, int64_t& out) {
  const std::string plain = EntryWholeDigits(text);
  return !plain.empty() && TryStrToInt(plain, out);
}

int64_t StrToIntDef(std::string_view text, int64_t def) {
  int64_t v;
  return TryStrToInt(text, v) ? v : def;
}

// Fifteen significant digits are what a double holds for any decimal in its normal range, so
// binary remainders do not show.
std::string FloatToStr(double value) { return FloatToStrGeneral(value, 15); }

std::string FloatToStrGeneral(double value, int precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // The bounds also serve FromDouble, which prints precision - 1 decimals into a fixed buffer.
  precision = std::clamp(precision, 1, 17);
  return GeneralText(FromDouble(value, precision), precision);
}

bool TryStrToFloat(std::string_view text, double& out) {
  const auto plain = WithoutThousands(TrimView(text));
  if (!plain) return false;
  std::string_view s = *plain;
  const char sep = Formats().DecimalSeparator;
  // Rebuilt in the C form so the conversion never depends on the process locale.
  std::string c;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') c += '-';
    // A leading plus is dropped because from_chars refuses it; the plus of an exponent is accepted
    // and stays.
    ++i;
  }
  int mantissa = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], ++mantissa;
  if (i < s.size() && s[i] == sep) {
    c += '.';
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], ++mantissa;
  }
  // Digits on either side of the separator will do, so ",5" and "5," are numbers with a decimal
  // comma, but the separator alone is not.
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) c += s[i++];
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  double v;
  auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
  if (ec != std::errc() || ptr != c.data() + c.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

double StrToFloat(std::string_view text) {
  double v;
  if (!TryStrToFloat(text, v)) RaiseConversion(Conversion::Number, text);
  return v;
}

double StrToFloatDef(std::string_view text, double def) {
  double v;
  return TryStrToFloat(text, v) ? v : def;
}

// An amount has at most 15 integer digits and is at least 0.0001 when not zero, so with a
// precision of 18 it never falls into scientific notation.
std::string CurrToStr(Currency value) { return GeneralText(FromCurrency(value), 18); }

bool TryStrToCurr(std::string_view text, Currency& out) {
  const auto plain = WithoutThousands(TrimView(text));
  if (!plain) return false;
  const char sep = Formats().DecimalSeparator;
  std::string c(*plain);
  if (sep != '.') {
    // This test must precede the replacement: a point left in the text is no decimal separator
    // here, yet ParseCanonical would read it as one.
    if (c.find('.') != std::string::npos) return false;
    for (char& ch : c) {
      if (ch == sep) ch = '.';
    }
  }
  auto v = Currency::ParseCanonical(c);
  if (!v) return false;
  out = *v;
  return true;
}

Currency StrToCurr(std::string_view text) {
  Currency v;
  if (!TryStrToCurr(text, v)) RaiseConversion(Conversion::Number, text);
  return v;
}

std::string FormatFloat(std::string_view format, double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (format.empty()) return FloatToStr(value);
  // Fifteen significant digits reach the pattern; places beyond them show as 0.
  return FormatDecimal(format, FromDouble(value, 15));
}

std::string FormatCurr(std::string_view format, Currency value) {
  if (format.empty()) return CurrToStr(value);
  return FormatDecimal(format, FromCurrency(value));
}

std::optional<std::string> FormatDecimalText(std::string_view format, std::string_view canonical) {
  Decimal d;
  std::string_view s = canonical;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    d.negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  if (whole.empty() && frac.empty()) return std::nullopt;
  for (std::string_view part : {whole, frac})
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
  d.digits.assign(whole);
  d.digits.append(frac);
  // The digits of both parts are joined, and the length of the whole part places the point:
  // "0012.50" gives "001250" with exp 4, which Normalize turns into "125" with exp 2.
  d.exp = static_cast<int>(whole.size());
  d.Normalize();
  if (d.IsZero()) d.negative = false;
  if (format.empty()) return GeneralText(d, static_cast<int>(d.digits.size()) + 1);
  return FormatDecimal(format, d);
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  std::string out;
  AppendDateTime(out, format.empty() ? std::string_view("c") : format, Parts(value), 0);
  return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(Formats().ShortDateFormat, value); }
std::string TimeToStr(TDateTime value) { return FormatDateTime(Formats().LongTimeFormat, value); }
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

// A window above zero places the year in the hundred years that start at currentYear - window.
// With 2024 and 50 the pivot is 1974: 80 gives 1980, and 30 gives 1930, then 2030. A window of
// zero or less uses the current century.
int ExpandTwoDigitYear(int twoDigitYear, int currentYear) {
  const int window = Formats().TwoDigitYearCenturyWindow;
  if (window <= 0) return currentYear - currentYear % 100 + twoDigitYear;
  const int pivot = currentYear - window;
  int year = pivot - pivot % 100 + twoDigitYear;
  if (year < pivot) year += 100;
  return year;
}

bool TryStrToDate(std::string_view text, TDateTime& out) {
  Scanner sc{text};
  TDateTime d;
  if (!ScanDate(sc, d) || !sc.AtEnd()) return false;
  out = d;
  return true;
}

bool TryStrToTime(std::string_view text, TDateTime& out) {
  Scanner sc{text};
  TDateTime t;
  if (!ScanTime(sc, t) || !sc.AtEnd()) return false;
  out = t;
  return true;
}

// Tries a date first, then an optional time after it. Text that does not start with a valid date
// is read again from the beginning as a time alone, so "10:30" is accepted and the result then has
// day 0.
bool TryStrToDateTime(std::string_view text, TDateTime& out) {
  Scanner sc{text};
  TDateTime d;
  if (ScanDate(sc, d)) {
    if (sc.AtEnd()) {
      out = d;
      return true;
    }
    TDateTime t;
    if (ScanTime(sc, t) && sc.AtEnd()) {
      out = Combine(d, t);
      return true;
    }
    // A valid date followed by something that is no time fails outright and is not tried as a
    // time.
    return false;
  }
  return TryStrToTime(text, out);
}

TDateTime StrToDate(std::string_view text) {
  TDateTime v;
  if (!TryStrToDate(text, v)) RaiseConversion(Conversion::Date, text);
  return v;
}

TDateTime StrToDateTime(std::string_view text) {
  TDateTime v;
  if (!TryStrToDateTime(text, v)) RaiseConversion(Conversion::DateTime, text);
  return v;
}

TDateTime StrToTime(std::string_view text) {
  TDateTime v;
  if (!TryStrToTime(text, v)) RaiseConversion(Conversion::Time, text);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Wire forms.

std::string FloatToCanonical(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Gives negative zero the same text as zero.
  if (value == 0) return "0";
  char buf[512];
  const double mag = std::fabs(value);
  // Ordinary magnitudes are written without an exponent, and very large or small ones with it,
  // which keeps the text short. Both forms have the fewest digits that read back as the same
  // double.
  const auto fmt = (mag >= 1e-7 && mag < 1e21) ? std::chars_format::fixed : std::chars_format::scientific;
  auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
  return std::string(buf, res.ptr);
}

std::optional<double> ParseCanonicalFloat(std::string_view text) {
  std::string_view s = text;
  // from_chars takes no leading plus. It does read "NaN", "Infinity" and "-Infinity", so what
  // FloatToCanonical writes can be read back.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string DateTimeToCanonical(TDateTime value) {
  DateParts p = Parts(value);
  std::string out = Pad(p.year, 4) + "-" + Pad(p.month, 2) + "-" + Pad(p.day, 2) + " " + Pad(p.hour, 2) + ":" +
                    Pad(p.minute, 2) + ":" + Pad(p.second, 2);
  // Zero milliseconds are left out, so whole seconds end without a fraction.
  if (p.msec) out += "." + Pad(p.msec, 3);
  return out;
}

std::optional<TDateTime> ParseCanonicalDateTime(std::string_view text) {
  size_t i = 0;
  // Reads exactly n digits and moves i only when all of them are there; the fixed widths are why
  // "2024-1-5" is refused.
  auto digits = [&](int n, int& v) {
    if (i + static_cast<size_t>(n) > text.size()) return false;
    v = 0;
    for (int k = 0; k < n; ++k) {
      char c = text[i + static_cast<size_t>(k)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i += static_cast<size_t>(n);
    return true;
  };
  auto ch = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (!digits(4, y) || !ch('-') || !digits(2, mo) || !ch('-') || !digits(2, d)) return std::nullopt;
  TDateTime date;
  if (!TryEncodeDate(y, mo, d, date)) return std::nullopt;
  // A date alone is midnight. After it the hour and minute are required, and the seconds and their
  // fraction may be missing.
  if (i == text.size()) return date;
  if (!ch(' ') && !ch('T')) return std::nullopt;
  if (!digits(2, h) || !ch(':') || !digits(2, mi)) return std::nullopt;
  int64_t micro = 0;
  if (ch(':')) {
    if (!digits(2, s)) return std::nullopt;
    if (ch('.')) {
      int n = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Digits past the sixth are dropped, and shorter fractions are scaled up below: ".5"
        // becomes 500000 microseconds.
        if (n < 6) micro = micro * 10 + (text[i] - '0');
        ++n;
        ++i;
      }
      if (n == 0) return std::nullopt;
      for (int k = n; k < 6; ++k) micro *= 10;
    }
  }
  if (i != text.size()) return std::nullopt;
  TDateTime time;
  // Called for its range checks; the result itself is built from whole milliseconds below, which
  // keeps the fraction exact until the last step.
  if (!TryEncodeTime(h, mi, s, 0, time)) return std::nullopt;
  // Microseconds from the server round to the millisecond, which may carry into the next day.
  int64_t ms = DateTimeToMsecs(date) + (static_cast<int64_t>(h) * 3600 + mi * 60 + s) * 1000 + (micro + 500) / 1000;
  // 23:59:59.9996 rounds to 1000 ms in its last second, so the sum reaches the next midnight and
  // the date moves on by one day.
  return MsecsToDateTime(ms);
}

}  // namespace rtl
