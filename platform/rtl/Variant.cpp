/*
 * Converts, compares and writes out a value whose kind is known only at run time. type_ tells
 * which alternative value_ holds: int64_t for the integer kinds and Boolean, double for Single,
 * Double and Date, Currency for its own kind, a string for text, Blob and FMTBcd, and a vector for
 * Array. The two must agree, because std::get throws on the wrong alternative. AsInteger and
 * AsUInt64 build on AsInt64, and AsDateTime on AsDouble. Equality settles Null and arrays first,
 * then text, then numbers.
 */
#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

// Being noreturn, it can end a switch case without a break or a return. The parentheses around the
// type names matter: AsInteger searches the message for "(Int64)".
[[noreturn]] void CannotConvert(VarType from, const char* to) {
  throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(from) + ") into type (" +
                      to + ")");
}

// For a value that has a reading in the target type but lies outside its range; CannotConvert is
// for a kind or a text that has no such reading.
[[noreturn]] void Overflow(VarType from, const char* to) {
  throw EVariantError(std::string("Overflow while converting variant of type (") + VarTypeName(from) +
                      ") into type (" + to + ")");
}

// Boolean is left out although it is stored as int64_t too, so IsOrdinal and IsNumeric are false
// for it.
bool IsIntKind(VarType t) {
  switch (t) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::ShortInt:
    case VarType::Byte:
    case VarType::Word:
    case VarType::LongWord:
    case VarType::Int64:
    case VarType::UInt64:
      return true;
    default:
      return false;
  }
}

// Blob counts as text here, for RawString and for equality, while IsStringKind leaves it out.
bool IsTextKind(VarType t) {
  return t == VarType::String || t == VarType::UString || t == VarType::OleStr || t == VarType::Blob;
}

// Round half to even, as the original rounds a float to an integer.
double RoundEven(double v) { return std::nearbyint(v); }

// A number as exactly as its kind holds it: integers and currency compare without floating point.
struct Number {
  enum Kind { Int, Cur, Flt } kind;
  __int128 i = 0;   // Int: the value; Cur: the raw ten-thousandths
  double d = 0;

  double AsDouble() const {
    return kind == Flt ? d : kind == Cur ? static_cast<double>(i) / Currency::kScale : static_cast<double>(i);
  }
};

bool operator==(const Number& a, const Number& b) {
  // One floating operand makes the whole comparison a double one, so digits beyond a double's
  // precision no longer count on either side.
  if (a.kind == Number::Flt || b.kind == Number::Flt) return a.AsDouble() == b.AsDouble();
  // Both sides are brought to ten-thousandths: the integer 3 becomes 30000 and equals a currency
  // whose raw value is 30000. The 128-bit type has room even for the largest UInt64 after this
  // scaling.
  __int128 x = a.kind == Number::Cur ? a.i : a.i * Currency::kScale;
  __int128 y = b.kind == Number::Cur ? b.i : b.i * Currency::kScale;
  return x == y;
}

template <class T>
std::string ShortestText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // This also catches negative zero, which to_chars would write as "-0".
  if (value == 0) return "0";
  char buf[512];
  const T mag = std::fabs(value);
  const auto fmt = (mag >= T(1e-7) && mag < T(1e21)) ? std::chars_format::fixed : std::chars_format::scientific;
  // Without a precision, to_chars writes the fewest digits that read back as the same T, so the
  // float 0.1 gives "0.1". The limit of 1e21 on the fixed form keeps the text far shorter than
  // buf.
  auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
  return std::string(buf, res.ptr);
}

}  // namespace

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::SmallInt: return "SmallInt";
    case VarType::Integer: return "Integer";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::OleStr: return "OleStr";
    case VarType::Boolean: return "Boolean";
    case VarType::ShortInt: return "ShortInt";
    case VarType::Byte: return "Byte";
    case VarType::Word: return "Word";
    case VarType::LongWord: return "LongWord";
    case VarType::Int64: return "Int64";
    case VarType::UInt64: return "UInt64";
    case VarType::String: return "String";
    case VarType::UString: return "UString";
    case VarType::Blob: return "Blob";
    case VarType::Array: return "Array";
    case VarType::FMTBcd: return "FMTBcd";
  }
  // Reached only by a value that is no enumerator. As the switch has no default, a compiler can
  // warn when a new kind is not listed.
  return "Unknown";
}

Variant Variant::FromArray(std::vector<Variant> items) { return Make(VarType::Array, std::move(items)); }

bool Variant::IsNumeric() const { return IsOrdinal() || IsFloat(); }
bool Variant::IsOrdinal() const { return IsIntKind(type_); }
bool Variant::IsFloat() const {
  return type_ == VarType::Single || type_ == VarType::Double || type_ == VarType::Currency || type_ == VarType::FMTBcd;
}
bool Variant::IsStringKind() const {
  return type_ == VarType::String || type_ == VarType::UString || type_ == VarType::OleStr;
}

std::string Variant::AsString() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return "";
    case VarType::UInt64:
      // A UInt64 shares the int64_t slot, so its bits must be cast back: a slot holding -1 stands
      // for 18446744073709551615.
      return std::to_string(static_cast<uint64_t>(std::get<int64_t>(value_)));
    case VarType::Boolean:
      return std::get<int64_t>(value_) ? "True" : "False";
    case VarType::Single:
      // A Single is kept as a double, and seven digits hide the tail that widening exposes: the
      // float 0.1 is about 0.1000000015 as a double.
      return FloatToStrGeneral(std::get<double>(value_), 7);
    case VarType::Double:
      return FloatToStr(std::get<double>(value_));
    case VarType::Currency:
      return CurrToStr(std::get<Currency>(value_));
    case VarType::FMTBcd:
      // The optional is dereferenced directly, here and in AsDouble, so an FMTBcd variant must
      // hold text that reads as a decimal number.
      return *FormatDecimalText("", std::get<std::string>(value_));
    case VarType::Date:
      return DateTimeToStr(std::get<double>(value_));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr:
    case VarType::Blob:
      return std::get<std::string>(value_);
    case VarType::Array:
      CannotConvert(type_, "String");
    default:
      return IntToStr(std::get<int64_t>(value_));
  }
}

int64_t Variant::AsInt64() const {
  auto fromDouble = [&](double d) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Rounding comes before the range check. Halves go to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4.
    double r = RoundEven(d);
    // 2^63 itself does not fit but -2^63 does, hence one strict and one inclusive bound. Written
    // as a negation, the test also refuses NaN, for which both comparisons are false.
    if (!(r >= -kLimit && r < kLimit)) Overflow(type_, "Int64");
    return static_cast<int64_t>(r);
  };
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return 0;
    case VarType::UInt64:
      // The comparison is unsigned because a value above INT64_MAX sits in the slot as a negative
      // number.
      if (static_cast<uint64_t>(std::get<int64_t>(value_)) > static_cast<uint64_t>(INT64_MAX))
        Overflow(type_, "Int64");
      return std::get<int64_t>(value_);
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return fromDouble(std::get<double>(value_));
    case VarType::FMTBcd: {
      // Exact: the whole part must fit; the fraction rounds half to even.
      const std::string& t = std::get<std::string>(value_);
      const size_t dot = t.find('.');
      int64_t whole = 0;
      const char* end = t.data() + (dot == std::string::npos ? t.size() : dot);
      const auto [stop, ec] = std::from_chars(t.data(), end, whole);
      if (ec != std::errc() || stop != end) Overflow(type_, "Int64");
      if (dot == std::string::npos) return whole;
      const char first = dot + 1 < t.size() ? t[dot + 1] : '0';
      // A nonzero digit after the first decimal puts a leading 5 past the half. A start position
      // beyond the end simply finds nothing.
      const bool rest = t.find_first_not_of('0', dot + 2) != std::string::npos;
      // So "2.5" stays at 2, "3.5" goes to 4 and "2.51" goes to 3.
      const bool up = first > '5' || (first == '5' && (rest || (whole & 1)));
      if (!up) return whole;
      // A whole part at either limit has no room for a step away from zero.
      if (whole == INT64_MAX || whole == INT64_MIN) Overflow(type_, "Int64");
      // The sign is taken from the text, because "-0.7" has a whole part of 0 and still must
      // become -1.
      return t[0] == '-' ? whole - 1 : whole + 1;
    }
    case VarType::Currency: {
      int64_t raw = std::get<Currency>(value_).Raw();
      int64_t q = raw / Currency::kScale;
      // Division truncates toward zero, so rem has the sign of raw. With ten-thousandths, -15000
      // gives q -1 and rem -5000, a half beside an odd number, and ends at -2; 25000 stays at 2.
      int64_t rem = raw % Currency::kScale;
      int64_t half = Currency::kScale / 2;
      if (rem > half || (rem == half && (q & 1))) ++q;
      else if (rem < -half || (rem == -half && (q & 1))) --q;
      return q;
    }
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
      const std::string& s = std::get<std::string>(value_);
      int64_t i;
      // The integer reading comes first, since a double would lose digits beyond 2^53.
      if (TryStrToInt(s, i)) return i;
      double d;
      if (TryStrToFloat(s, d)) return fromDouble(d);
      CannotConvert(type_, "Int64");
    }
    case VarType::Blob:
    case VarType::Array:
      CannotConvert(type_, "Int64");
    default:
      return std::get<int64_t>(value_);
  }
}

int32_t Variant::AsInteger() const {
  int64_t v;
  try {
    v = AsInt64();
  } catch (const EVariantError& e) {
    // AsInt64 names its own target in the message, but the caller asked for an Integer. A source
    // type shown as "(UInt64)" does not match the pattern and stays.
    throw EVariantError(ReplaceAll(e.Message(), "(Int64)", "(Integer)"));
  }
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Overflow(type_, "Integer");
  return static_cast<int32_t>(v);
}

double Variant::AsDouble() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return 0;
    case VarType::UInt64:
      return static_cast<double>(static_cast<uint64_t>(std::get<int64_t>(value_)));
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(value_);
    case VarType::Currency:
      return std::get<Currency>(value_).ToDouble();
    case VarType::FMTBcd:
      return *ParseCanonicalFloat(std::get<std::string>(value_));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
      double d;
      if (TryStrToFloat(std::get<std::string>(value_), d)) return d;
      CannotConvert(type_, "Double");
    }
    case VarType::Blob:
    case VarType::Array:
      CannotConvert(type_, "Double");
    default:
      return static_cast<double>(std::get<int64_t>(value_));
  }
}

Currency Variant::AsCurrency() const {
  // The largest whole amount whose raw value still fits in int64_t: 922337203685477 with a scale
  // of 10000.
  constexpr int64_t kMaxUnits = std::numeric_limits<int64_t>::max() / Currency::kScale;
  auto fromDouble = [&](double d) {
    try {
      return Currency::FromDouble(d);
    } catch (const EConvertError&) {
      // The error of FromDouble is replaced by one that names the variant's type.
      Overflow(type_, "Currency");
    }
  };
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return Currency();
    case VarType::Currency:
      return std::get<Currency>(value_);
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return fromDouble(std::get<double>(value_));
    case VarType::FMTBcd:
      // The decimal text goes straight to Currency when ParseCanonical accepts it, and through a
      // double only when it does not.
      if (auto c = Currency::ParseCanonical(std::get<std::string>(value_))) return *c;
      return fromDouble(*ParseCanonicalFloat(std::get<std::string>(value_)));
    case VarType::UInt64:
      if (static_cast<uint64_t>(std::get<int64_t>(value_)) > static_cast<uint64_t>(kMaxUnits))
        Overflow(type_, "Currency");
      return Currency::FromInt(std::get<int64_t>(value_));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
      const std::string& s = std::get<std::string>(value_);
      Currency c;
      // Currency is tried before double, so that text it can read does not pass through binary
      // floating point.
      if (TryStrToCurr(s, c)) return c;
      double d;
      if (TryStrToFloat(s, d)) return fromDouble(d);
      CannotConvert(type_, "Currency");
    }
    case VarType::Blob:
    case VarType::Array:
      CannotConvert(type_, "Currency");
    default: {
      int64_t v = std::get<int64_t>(value_);
      if (v > kMaxUnits || v < -kMaxUnits) Overflow(type_, "Currency");
      return Currency::FromInt(v);
    }
  }
}

// A number already is a date serial: only text and the kinds with no number behind them need rules of their own.
TDateTime Variant::AsDateTime() const {
  // Boolean is listed among the refusals because the default branch would pass its stored integer
  // on as a day count. Empty and Null do take that branch and give 0.
  switch (type_) {
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
      TDateTime d;
      if (TryStrToDateTime(std::get<std::string>(value_), d)) return d;
      CannotConvert(type_, "Date");
    }
    case VarType::Boolean:
    case VarType::Blob:
    case VarType::Array:
      CannotConvert(type_, "Date");
    default:
      return AsDouble();
  }
}

bool Variant::AsBoolean() const {
  switch (type_) {
    case VarType::Boolean:
      return std::get<int64_t>(value_) != 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(value_) != 0;
    case VarType::Currency:
      return std::get<Currency>(value_).Raw() != 0;
    case VarType::FMTBcd:
      // Text made only of '-', '0' and '.' is zero: "-0.00" gives false and "0.10" gives true,
      // with no conversion to a double.
      return std::get<std::string>(value_).find_first_not_of("-0.") != std::string::npos;
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
      std::string s = Trim(std::get<std::string>(value_));
      // The two words are tried before the numeric readings, where every value but zero means
      // true.
      if (SameText(s, "True")) return true;
      if (SameText(s, "False")) return false;
      int64_t i;
      if (TryStrToInt(s, i)) return i != 0;
      double d;
      if (TryStrToFloat(s, d)) return d != 0;
      CannotConvert(type_, "Boolean");
    }
    // The numeric conversions read Empty and Null as 0, but here they raise: neither counts as
    // false.
    case VarType::Empty:
    case VarType::Null:
    case VarType::Blob:
    case VarType::Array:
      CannotConvert(type_, "Boolean");
    default:
      return std::get<int64_t>(value_) != 0;
  }
}

const std::vector<Variant>& Variant::AsArray() const {
  if (type_ != VarType::Array) CannotConvert(type_, "Array");
  return std::get<std::vector<Variant>>(value_);
}

const std::string& Variant::RawString() const {
  // FMTBcd is stored as a string too but is refused here; ToWireText hands out its text.
  if (!IsTextKind(type_)) CannotConvert(type_, "String");
  return std::get<std::string>(value_);
}

// Empty and Null give no value, so a caller can tell them from an empty text, which AsString
// cannot show. Boolean becomes "1" or "0" here, not a word.
std::optional<std::string> Variant::ToWireText() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return std::nullopt;
    case VarType::Boolean:
      return std::string(std::get<int64_t>(value_) ? "1" : "0");
    case VarType::UInt64:
      return std::to_string(static_cast<uint64_t>(std::get<int64_t>(value_)));
    case VarType::Single:
      // The cast back to float makes ShortestText look for the digits of the Single, not for those
      // of the double that carries it.
      return ShortestText(static_cast<float>(std::get<double>(value_)));
    case VarType::Double:
      return FloatToCanonical(std::get<double>(value_));
    case VarType::Currency:
      return std::get<Currency>(value_).ToCanonical();
    case VarType::FMTBcd:
      return std::get<std::string>(value_);
    case VarType::Date:
      return DateTimeToCanonical(std::get<double>(value_));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr:
    case VarType::Blob:
      return std::get<std::string>(value_);
    case VarType::Array:
      CannotConvert(type_, "String");
    default:
      return std::to_string(std::get<int64_t>(value_));
  }
}

namespace {

// The number a non-text variant stands for in a comparison (Empty is 0, a Boolean 1 or 0).
Number NumberOf(const Variant& v) {
  // Null, text and arrays do not get here, as operator== settles them earlier. Boolean takes the
  // default branch through AsInt64.
  switch (v.Type()) {
    case VarType::Empty:
      return {Number::Int, 0, 0};
    case VarType::UInt64:
      return {Number::Int, static_cast<__int128>(v.AsUInt64()), 0};
    case VarType::Currency:
      return {Number::Cur, v.AsCurrency().Raw(), 0};
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::FMTBcd:
      return {Number::Flt, 0, v.AsDouble()};
    default:
      return {Number::Int, v.AsInt64(), 0};
  }
}

// A text compared with a variant of another kind is read as that kind; text that does not read
// so is simply not equal (a comparison never raises).
bool TextEquals(const std::string& text, const Variant& other) {
  switch (other.Type()) {
    // Only "" equals Empty. The text "0" does not, although the integer 0 does, by way of
    // NumberOf.
    case VarType::Empty:
      return text.empty();
    case VarType::Boolean: {
      try {
        return Variant(text).AsBoolean() == other.AsBoolean();
      } catch (const EConvertError&) {
        return false;
      }
    }
    case VarType::Date: {
      TDateTime d;
      // Both moments are compared in milliseconds, since serials for the same moment can differ in
      // their last bits.
      return TryStrToDateTime(text, d) && DateTimeToMsecs(d) == DateTimeToMsecs(other.AsDouble());
    }
    case VarType::Currency: {
      Currency c;
      // Once the text reads as a Currency, the exact comparison decides; the double below serves
      // only text that does not.
      if (TryStrToCurr(text, c)) return c == other.AsCurrency();
      double d;
      return TryStrToFloat(text, d) && d == other.AsDouble();
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::FMTBcd: {
      double d;
      return TryStrToFloat(text, d) && d == other.AsDouble();
    }
    default: {
      if (!other.IsOrdinal()) return false;
      int64_t i;
      // Text that reads as an integer is compared exactly, also with a UInt64 and beyond 2^53.
      // Other numeric text is compared as a double.
      if (TryStrToInt(text, i)) return NumberOf(Variant(i)) == NumberOf(other);
      double d;
      return TryStrToFloat(text, d) && Number{Number::Flt, 0, d} == NumberOf(other);
    }
  }
}

}  // namespace

uint64_t Variant::AsUInt64() const {
  if (type_ == VarType::UInt64) return static_cast<uint64_t>(std::get<int64_t>(value_));
  // Every other kind passes through AsInt64, so only a UInt64 variant can give a result above
  // INT64_MAX.
  int64_t v = AsInt64();
  if (v < 0) Overflow(type_, "UInt64");
  return static_cast<uint64_t>(v);
}

bool operator==(const Variant& a, const Variant& b) {
  const VarType ta = a.Type();
  const VarType tb = b.Type();
  // Null equals only Null, not Empty, "" or 0. It must be settled first, because the conversions
  // used further down read Null as 0.
  if (ta == VarType::Null || tb == VarType::Null) return ta == tb;
  if (ta == VarType::Array || tb == VarType::Array) {
    if (ta != tb) return false;
    const auto& x = a.AsArray();
    const auto& y = b.AsArray();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
      // Elements follow these same rules, so an Integer 1 matches a Currency 1 inside arrays, and
      // nested arrays recurse.
      if (!(x[i] == y[i])) return false;
    }
    return true;
  }
  const bool sa = IsTextKind(ta);
  const bool sb = IsTextKind(tb);
  // Two texts are compared byte for byte whatever their string kinds, so case counts and "1"
  // differs from "01".
  if (sa && sb) return a.RawString() == b.RawString();
  if (sa) return TextEquals(a.RawString(), b);
  if (sb) return TextEquals(b.RawString(), a);
  // Two dates meet at the millisecond. A date beside a number falls through to NumberOf, which
  // compares its serial as a double.
  if (ta == VarType::Date && tb == VarType::Date) return DateTimeToMsecs(a.AsDouble()) == DateTimeToMsecs(b.AsDouble());
  // Decimals past a double's digits compare digit by digit: two such numbers a double cannot tell
  // apart are not equal.
  if (ta == VarType::FMTBcd && tb == VarType::FMTBcd) return a.ToWireText() == b.ToWireText();
  return NumberOf(a) == NumberOf(b);
}

}  // namespace rtl
