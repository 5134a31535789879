#pragma once
// Exact money: a signed 64-bit count of ten-thousandths, as the original's Currency type.
// Amounts travel to and from the database as text through this type, never through binary floating point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
  static Currency FromInt(int64_t units);  // raises EConvertError when out of range
  // Rounds half away from zero to four decimals; raises EConvertError when out of range.
  static Currency FromDouble(double value);
  // Canonical text: optional '-', digits, optional '.' and up to any number of decimals
  // (rounded half away from zero to four). No thousands separators. Empty optional on bad text.
  static std::optional<Currency> ParseCanonical(std::string_view text);

  constexpr int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  // Canonical text with '.' and no trailing zeros beyond the point ("12.5", "-3", "0.0001").
  std::string ToCanonical() const;

  friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
  friend constexpr auto operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }
  friend Currency operator+(Currency a, Currency b);
  friend Currency operator-(Currency a, Currency b);
  friend Currency operator-(Currency a) { return FromRaw(-a.raw_); }
  // Multiplication and division round half away from zero to four decimals. Every operation raises
  // EConvertError on overflow or division by zero.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator/(Currency a, Currency b);
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }

 private:
  int64_t raw_ = 0;
};

}  // namespace rtl
