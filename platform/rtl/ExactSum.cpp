#include "platform/rtl/ExactSum.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"

namespace rtl {

namespace {

// Decimals beyond these are rounded: no amount of this system has them, and the sum keeps room.
constexpr int kMaxScale = 18;
// Two numbers below 2^126 add up to less than 2^127, so a sum can be computed first and tested by
// Checked afterwards without overflowing.
constexpr __int128 kLimit = (static_cast<__int128>(1) << 126);

[[noreturn]] void OutOfRange() { throw EConvertError("Sum out of range"); }

__int128 Checked(__int128 v) {
  if (v >= kLimit || v <= -kLimit) OutOfRange();
  return v;
}

// Checked before it multiplies: past the limit the product itself would overflow.
__int128 Times10(__int128 v) {
  if (v >= kLimit / 10 || v <= -kLimit / 10) OutOfRange();
  return v * 10;
}

__int128 Scaled(__int128 units, int by) {
  for (int i = 0; i < by; ++i) units = Times10(units);
  return units;
}

struct Decimal {
  __int128 units = 0;
  int scale = 0;
};

// A canonical decimal ("-12.50"), its decimals past kMaxScale rounded half away from zero and its
// trailing zeros dropped.
Decimal Parse(std::string_view text) {
  Decimal d;
  bool negative = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool fraction = false, digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (c < '0' || c > '9') throw EConvertError("'" + std::string(text) + "' is not a valid number");
    digits = true;
    // Decimals past the kept ones are still checked to be digits; they just no longer enter the
    // units.
    if (fraction && d.scale == kMaxScale) continue;
    d.units = Times10(d.units) + (c - '0');
    if (fraction) ++d.scale;
  }
  if (!digits) throw EConvertError("'" + std::string(text) + "' is not a valid number");
  // The first digit past the kept ones decides the rounding.
  const size_t dot = text.find('.');
  if (dot != std::string_view::npos && text.size() > dot + 1 + kMaxScale && text[dot + 1 + kMaxScale] >= '5')
    d.units = Checked(d.units + 1);
  // Dropping zeros keeps the scale, and so the sum, small: "12.50" becomes 125 with scale 1.
  while (d.scale > 0 && d.units % 10 == 0) {
    d.units /= 10;
    --d.scale;
  }
  if (negative) d.units = -d.units;
  return d;
}

// Without a precision, to_chars writes the shortest digits that read back as the same double, so
// 0.1 counts as exactly 0.1. The fixed form is needed because Parse refuses an exponent.
std::string ShortestFixed(double v) {
  if (!std::isfinite(v)) throw EConvertError("Invalid number in a sum");
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) OutOfRange();
  return std::string(buf, res.ptr);
}

Decimal DecimalOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::ShortInt:
    case VarType::Byte:
    case VarType::Word:
    case VarType::LongWord:
    case VarType::Int64:
    case VarType::Boolean:
      return {v.AsInt64(), 0};
    case VarType::UInt64:
      return {static_cast<__int128>(v.AsUInt64()), 0};
    case VarType::Currency:
      return Parse(v.AsCurrency().ToCanonical());
    case VarType::FMTBcd:
      return Parse(*v.ToWireText());
    default:
      return Parse(ShortestFixed(v.AsDouble()));
  }
}

}  // namespace

void ExactSum::Take(const Variant& value, bool negate) {
  if (value.IsNullOrEmpty()) return;
  Decimal d = DecimalOf(value);
  if (d.scale > scale_) {
    // The sum is rescaled before scale_ changes, so an overflow raised here leaves both as they
    // were. Adding 0.25 to 12.5 turns 125 at scale 1 into 1250 at scale 2, and then 1275.
    units_ = Scaled(units_, d.scale - scale_);
    scale_ = d.scale;
  }
  const __int128 part = Scaled(d.units, scale_ - d.scale);
  units_ = Checked(negate ? units_ - part : units_ + part);
}

std::string ExactSum::Canonical() const {
  const bool negative = units_ < 0;
  // The negation cannot overflow, since Checked keeps the magnitude below 2^126.
  unsigned __int128 mag = negative ? static_cast<unsigned __int128>(-units_) : static_cast<unsigned __int128>(units_);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  if (scale_ > 0) {
    // Pads so that a digit stands before the point: 5 with scale 3 becomes "0005", then "0.005".
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, static_cast<size_t>(scale_ + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(scale_), 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return negative && digits != "0" ? "-" + digits : digits;
}

Variant ExactSum::Value() const {
  if (scale_ <= 4) {
    const __int128 raw = Scaled(units_, 4 - scale_);
    if (raw <= std::numeric_limits<int64_t>::max() && raw >= std::numeric_limits<int64_t>::min())
      return Variant(Currency::FromRaw(static_cast<int64_t>(raw)));
  }
  return Variant::FromDecimal(Canonical());
}

double ExactSum::ToDouble() const { return *ParseCanonicalFloat(Canonical()); }

}  // namespace rtl
