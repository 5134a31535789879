/*
 * Does fixed-point arithmetic on a 64-bit integer that counts ten-thousandths, so 1.5 is held as
 * 15000. Products, quotients and parsed text pass through 128-bit intermediates and are checked
 * against the 64-bit range before being narrowed. Doubles are converted by way of decimal text and
 * ParseCanonical, which reports failure as nullopt, while the other operations throw
 * EConvertError.
 */
#include "platform/rtl/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"

namespace rtl {

namespace {

[[noreturn]] void Overflow() { throw EConvertError("Currency value out of range"); }

Currency FromWide(__int128 raw) {
  if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) Overflow();
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

// num / den rounded half away from zero.
__int128 DivRound(__int128 num, __int128 den) {
  // Works on magnitudes and restores the sign last: 25000 / 10000 leaves 5000, which doubled
  // reaches the divisor, so 2 becomes 3, and -25000 gives -3. den must not be zero.
  bool neg = (num < 0) != (den < 0);
  __int128 n = num < 0 ? -num : num;
  __int128 d = den < 0 ? -den : den;
  __int128 q = n / d;
  if ((n % d) * 2 >= d) ++q;
  return neg ? -q : q;
}

}  // namespace

Currency Currency::FromInt(int64_t units) { return FromWide(static_cast<__int128>(units) * kScale); }

Currency Currency::FromDouble(double value) {
  if (!std::isfinite(value)) throw EConvertError("Invalid currency value");
  // Round the decimal the double stands for (its shortest text), not its binary expansion:
  // 1.00005 is meant as 1.00005 and rounds up, although the nearest double lies just below it.
  char buf[400];
  // Fixed notation, because ParseCanonical accepts no exponent; the buffer holds even the longest
  // finite double.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) Overflow();
  auto c = ParseCanonical(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  if (!c) Overflow();
  return *c;
}

// Accepts an optional sign and digits with an optional point, so "5." and ".5" pass but "." and ""
// do not. "1.00005" gives 1 unit, fraction 0 and a round-up: raw 10001.
std::optional<Currency> Currency::ParseCanonical(std::string_view text) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  __int128 units = 0;
  int digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    units = units * 10 + (text[i++] - '0');
    // Tested at each digit so that a long text cannot overflow the 128-bit accumulator.
    if (units > std::numeric_limits<int64_t>::max()) return std::nullopt;
    ++digits;
  }
  __int128 frac = 0;
  int fracDigits = 0;
  bool roundUp = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      int dgt = text[i++] - '0';
      // The fifth decimal alone decides the rounding; later ones are only checked to be digits.
      if (fracDigits < 4) frac = frac * 10 + dgt;
      else if (fracDigits == 4) roundUp = dgt >= 5;
      ++fracDigits;
      ++digits;
    }
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  // Pads to four decimals: "1.5" has fraction 5, which becomes 5000.
  for (int k = fracDigits; k < 4; ++k) frac *= 10;
  __int128 raw = units * kScale + frac + (roundUp ? 1 : 0);
  // Applied after rounding, so negative values also round away from zero.
  if (neg) raw = -raw;
  if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
    return std::nullopt;
  return FromRaw(static_cast<int64_t>(raw));
}

std::string Currency::ToCanonical() const {
  // Negating as unsigned also works for the lowest int64_t, whose positive counterpart does not
  // fit the signed type.
  uint64_t mag = raw_ < 0 ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
  std::string out = raw_ < 0 ? "-" : "";
  out += std::to_string(mag / kScale);
  uint64_t frac = mag % kScale;
  if (frac != 0) {
    std::string f = std::to_string(frac);
    // Restores leading zeros: raw 10500 leaves 500, padded to "0500" and trimmed to "05", giving
    // "1.05".
    f.insert(0, 4 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    out += '.';
    out += f;
  }
  return out;
}

Currency operator+(Currency a, Currency b) {
  int64_t r;
  if (__builtin_add_overflow(a.raw_, b.raw_, &r)) Overflow();
  return Currency::FromRaw(r);
}

Currency operator-(Currency a, Currency b) {
  int64_t r;
  if (__builtin_sub_overflow(a.raw_, b.raw_, &r)) Overflow();
  return Currency::FromRaw(r);
}

Currency operator*(Currency a, Currency b) {
  // The raw product carries the scale twice, so one is divided out: 15000 * 15000 / 10000 = 22500,
  // or 2.25.
  return FromWide(DivRound(static_cast<__int128>(a.raw_) * b.raw_, Currency::kScale));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw EConvertError("Division by zero");
  // Scaling the dividend first keeps four decimals: 2 / 3 is 100000000 * 2 / 30000, rounded to
  // 6667, or 0.6667.
  return FromWide(DivRound(static_cast<__int128>(a.raw_) * Currency::kScale, b.raw_));
}

}  // namespace rtl
