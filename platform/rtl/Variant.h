#pragma once
// The Variant of the original platform: a value with one of a fixed set of kinds. The system's code
// dispatches on the kind (a small integer goes to one column, a date to another, a Boolean is refused),
// so the kinds are kept distinct even where C++ would merge them.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace rtl {

enum class VarType : uint8_t {
  Empty,     // unassigned
  Null,      // SQL null
  SmallInt,  // 16-bit signed
  Integer,   // 32-bit signed
  Single,    // 32-bit float
  Double,    // 64-bit float
  Currency,  // exact, four decimals
  Date,      // TDateTime
  OleStr,    // wide string of the COM world (kept as UTF-8, distinct kind)
  Boolean,
  ShortInt,  // 8-bit signed
  Byte,      // 8-bit unsigned
  Word,      // 16-bit unsigned
  LongWord,  // 32-bit unsigned
  Int64,
  UInt64,
  String,    // 8-bit (ANSI) string; held as UTF-8
  UString,   // Unicode string; held as UTF-8
  Blob,      // bytes
  Array,     // array of variants
  FMTBcd,    // exact decimal of any size, held as its canonical text (a number no other kind holds)
};

const char* VarTypeName(VarType type);

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(int32_t v) : type_(VarType::Integer), value_(static_cast<int64_t>(v)) {}
  Variant(int64_t v) : type_(VarType::Int64), value_(v) {}
  Variant(double v) : type_(VarType::Double), value_(v) {}
  Variant(bool v) : type_(VarType::Boolean), value_(static_cast<int64_t>(v)) {}
  Variant(Currency v) : type_(VarType::Currency), value_(v) {}
  Variant(const char* v) : type_(VarType::String), value_(std::string(v ? v : "")) {}
  Variant(std::string v) : type_(VarType::String), value_(std::move(v)) {}
  Variant(std::string_view v) : type_(VarType::String), value_(std::string(v)) {}

  static Variant Null() { Variant v; v.type_ = VarType::Null; return v; }
  static Variant FromSmallInt(int16_t v) { return Make(VarType::SmallInt, static_cast<int64_t>(v)); }
  static Variant FromShortInt(int8_t v) { return Make(VarType::ShortInt, static_cast<int64_t>(v)); }
  static Variant FromByte(uint8_t v) { return Make(VarType::Byte, static_cast<int64_t>(v)); }
  static Variant FromWord(uint16_t v) { return Make(VarType::Word, static_cast<int64_t>(v)); }
  static Variant FromLongWord(uint32_t v) { return Make(VarType::LongWord, static_cast<int64_t>(v)); }
  static Variant FromUInt64(uint64_t v) { return Make(VarType::UInt64, static_cast<int64_t>(v)); }
  static Variant FromSingle(float v) { return Make(VarType::Single, static_cast<double>(v)); }
  static Variant FromDate(TDateTime v) { return Make(VarType::Date, static_cast<double>(v)); }
  static Variant FromUString(std::string utf8) { return Make(VarType::UString, std::move(utf8)); }
  static Variant FromOleStr(std::string utf8) { return Make(VarType::OleStr, std::move(utf8)); }
  static Variant FromBlob(std::string bytes) { return Make(VarType::Blob, std::move(bytes)); }
  static Variant FromArray(std::vector<Variant> items);
  // canonical: '-'? digits ('.' digits)?, as the database writes a numeric.
  static Variant FromDecimal(std::string canonical) { return Make(VarType::FMTBcd, std::move(canonical)); }

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsNullOrEmpty() const { return IsEmpty() || IsNull(); }
  bool IsNumeric() const;   // any integer, float or currency kind
  bool IsOrdinal() const;   // any integer kind (Boolean excluded)
  bool IsFloat() const;     // Single, Double, Currency
  bool IsStringKind() const;  // String, UString, OleStr

  // Conversions as the original platform performs them, under the module's format settings.
  // Null and Empty convert to "" / 0; other impossible conversions raise EVariantError, and so do
  // values too big for the asked kind. A Boolean converts to 1 or 0. A Single shows 7 digits.
  std::string AsString() const;   // VarToStr: numbers and dates as the workstation shows them
  int32_t AsInteger() const;      // floats are rounded half to even, strings parsed
  int64_t AsInt64() const;
  uint64_t AsUInt64() const;     // raises for a negative value
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;   // strings parsed with the short date format
  // Booleans: numbers are true when non-zero; strings "True"/"False" (any case) or a number.
  // Null, Empty and other text raise EVariantError.
  bool AsBoolean() const;
  const std::vector<Variant>& AsArray() const;  // raises unless Array
  const std::string& RawString() const;         // the held text of a string or blob kind; raises otherwise

  // Canonical wire text for the database: '.' decimals, no thousands separators, dates as
  // "yyyy-mm-dd hh:nn:ss" (fraction of a second when present), Booleans as 1/0. Null gives nullopt.
  std::optional<std::string> ToWireText() const;

  // Equality as the original's "=" operator: numbers compare by value across kinds, strings
  // by content (case-sensitive), a string against a number converts the string; Null equals only Null.
  // Empty equals "" and 0. Never raises: a string that does not convert is simply not equal.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  template <class T>
  static Variant Make(VarType t, T v) { Variant r; r.type_ = t; r.value_ = std::move(v); return r; }

  VarType type_ = VarType::Empty;
  std::variant<std::monostate, int64_t, double, Currency, std::string, std::vector<Variant>> value_;
};

// Helpers under the original's names.
inline std::string VarToStr(const Variant& v) { return v.AsString(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }

}  // namespace rtl
