/*
 * Turns a statement's parameters into what the driver sends: a text form of the value plus the
 * type to fall back on when the server cannot type it. Setters store the value with its type and
 * bound flag, and drop any exact text kept from a field, since ToWire prefers that text to the
 * value. ToWire first settles missing and NULL values, then exact text, then converts by the
 * parameter's declared type, with text as the last resort. The list class owns its parameters and
 * finds them by name without regard to case.
 */
#include "platform/data/Param.h"

#include "platform/data/PgDriver.h"

#include <cmath>

#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

// Gives SetValue a type when none was declared. Word and LongWord share the signed types of their
// width, but ToWire widens through AsInt64. Kinds not listed, such as NULL, stay Unknown, so a
// later SetValue can still settle the type.
FieldType TypeOfVariant(const rtl::Variant& v) {
  using rtl::VarType;
  switch (v.Type()) {
    case VarType::SmallInt:
    case VarType::ShortInt:
    case VarType::Byte:
    case VarType::Word:
      return FieldType::SmallInt;
    case VarType::Integer:
    case VarType::LongWord:
      return FieldType::Integer;
    case VarType::Int64:
    case VarType::UInt64:
      return FieldType::LargeInt;
    case VarType::Single:
    case VarType::Double:
    case VarType::FMTBcd:
      return FieldType::Float;
    case VarType::Currency:
      return FieldType::Currency;
    case VarType::Date:
      return FieldType::DateTime;
    case VarType::Boolean:
      return FieldType::Boolean;
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr:
      return FieldType::String;
    case VarType::Blob:
      return FieldType::Blob;
    default:
      return FieldType::Unknown;
  }
}

// A fallback of 0 names no type. A WireValue whose text is never set stands for NULL, which is why
// ToWire returns {} for empty strings.
WireValue Text(std::string s, Oid fallback = 0) {
  WireValue w;
  w.text = std::move(s);
  w.fallbackType = fallback;
  return w;
}

Oid NullType(FieldType t) {
  switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
      return oid::kNumeric;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
      return oid::kTimestamp;
    case FieldType::Blob:
      return oid::kBytea;
    default:
      return oid::kText;
  }
}

}  // namespace

Param::Param(std::string name, FieldType type, data::ParamType kind)
    : name_(std::move(name)), dataType_(type), paramType_(kind) {}

// A declared type wins over the value's kind: a string set on an Integer parameter leaves it
// Integer, and ToWire converts the string. The SetAs methods replace the type instead.
void Param::SetValue(const rtl::Variant& value) {
  value_ = value;
  // Without this, an amount taken earlier by AssignField would still be sent in place of the new
  // value.
  exact_.clear();
  if (dataType_ == FieldType::Unknown) dataType_ = TypeOfVariant(value);
  bound_ = true;
}

void Param::SetAsString(std::string_view value) {
  dataType_ = FieldType::String;
  value_ = rtl::Variant(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsInteger(int32_t value) {
  dataType_ = FieldType::Integer;
  value_ = rtl::Variant(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsFloat(double value) {
  dataType_ = FieldType::Float;
  value_ = rtl::Variant(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsCurrency(rtl::Currency value) {
  dataType_ = FieldType::Currency;
  value_ = rtl::Variant(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsDateTime(rtl::TDateTime value) {
  dataType_ = FieldType::DateTime;
  value_ = rtl::Variant::FromDate(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsBoolean(bool value) {
  dataType_ = FieldType::Boolean;
  value_ = rtl::Variant(value);
  exact_.clear();
  bound_ = true;
}

void Param::SetAsBlob(std::string bytes) {
  dataType_ = FieldType::Blob;
  value_ = rtl::Variant::FromBlob(std::move(bytes));
  exact_.clear();
  bound_ = true;
}

// The type is kept, so a cleared Integer parameter goes out as NULL with numeric as its fallback.
void Param::Clear() {
  value_ = rtl::Variant::Null();
  exact_.clear();
  bound_ = false;
}

// Value() alone may not carry the digits the server sent, so the exact text is kept beside it. A
// NULL field still counts as bound.
void Param::AssignField(const Field& field, bool oldValue) {
  FieldType t = field.DataType();
  dataType_ = t == FieldType::BCD ? FieldType::Currency : t;
  value_ = oldValue ? field.OldValue() : field.Value();
  exact_ = value_.IsNullOrEmpty() ? std::string() : field.ExactText(oldValue);
  bound_ = true;
}

void Param::Assign(const Param& other) {
  name_ = other.name_;
  dataType_ = other.dataType_;
  paramType_ = other.paramType_;
  value_ = other.value_;
  exact_ = other.exact_;
  bound_ = other.bound_;
}

WireValue Param::ToWire() const {
  // A parameter with a declared type but no value is sent as NULL; the error is for one that has
  // neither.
  if (value_.IsEmpty() && dataType_ == FieldType::Unknown)
    throw rtl::EDatabaseError("No value for parameter '" + name_ + "'");
  if (value_.IsNullOrEmpty()) {
    // An untyped NULL the server cannot type (":P IS NULL") is sent again with the parameter's type.
    WireValue null;
    null.fallbackType = NullType(dataType_);
    return null;
  }
  if (!exact_.empty()) return Text(exact_, oid::kNumeric);
  // The value as the parameter's type, in canonical text.
  switch (dataType_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      // An empty string means NULL, as in Oracle, so it must be caught before the conversion to a
      // number.
      if (value_.IsStringKind() && value_.RawString().empty()) return {};
      return Text(rtl::IntToStr(value_.AsInt64()), oid::kNumeric);
    case FieldType::Float:
      if (value_.IsStringKind() && value_.RawString().empty()) return {};
      // Decimal and ordinal values skip the double below, which holds about 15 to 17 significant
      // digits and would alter longer ones.
      if (value_.Type() == rtl::VarType::Currency || value_.Type() == rtl::VarType::FMTBcd || value_.IsOrdinal())
        return Text(*value_.ToWireText(), oid::kNumeric);
      if (!std::isfinite(value_.AsDouble()))
        throw rtl::EDatabaseError("Parameter '" + name_ + "' is not a number (NaN or infinity) and cannot be stored");
      {
        WireValue w = Text(rtl::FloatToCanonical(value_.AsDouble()), oid::kNumeric);
        // Marks a number written with a decimal point: 2.5 gives "2.5" and sets the flag.
        w.number = w.text->find('.') != std::string::npos;
        return w;
      }
    case FieldType::Currency:
    case FieldType::BCD:
      if (value_.IsStringKind() && value_.RawString().empty()) return {};
      return Text(value_.AsCurrency().ToCanonical(), oid::kNumeric);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
      if (value_.IsStringKind() && value_.RawString().empty()) return {};
      return Text(rtl::DateTimeToCanonical(value_.AsDateTime()), oid::kTimestamp);
    case FieldType::Boolean:
      return Text(value_.AsBoolean() ? "1" : "0");
    case FieldType::Blob: {
      WireValue w;
      // Strings and blobs pass their bytes unchanged. Sent as binary, they may contain zero bytes,
      // which the text path further down refuses.
      w.text = value_.IsStringKind() || value_.Type() == rtl::VarType::Blob ? value_.RawString() : value_.AsString();
      w.binary = true;
      return w;
    }
    default:
      break;
  }
  // Text goes untyped, so the server converts it as Oracle would; a number or date held by a text
  // parameter goes in canonical form.
  if (value_.IsStringKind() || value_.Type() == rtl::VarType::Blob) {
    if (value_.RawString().empty()) return {};
    if (value_.RawString().find('\0') != std::string::npos)
      throw rtl::EDatabaseError("Parameter '" + name_ + "' holds text with a NUL character, which the database cannot store");
    return Text(value_.RawString(), oid::kText);
  }
  // A number held by a text parameter, refused untyped (12.5 against an integer column), is retried
  // as a number: Oracle compares it as one and finds no row rather than failing.
  Oid fallback = value_.IsNumeric() ? oid::kNumeric : value_.Type() == rtl::VarType::Date ? oid::kTimestamp : 0;
  // Overrides the line above for non-numeric values: a date in a String or Memo parameter falls
  // back to text instead of timestamp, while 12.5 keeps numeric.
  if ((dataType_ == FieldType::String || dataType_ == FieldType::Memo) && !value_.IsNumeric()) fallback = oid::kText;
  return Text(*value_.ToWireText(), fallback);
}

// Linear search where the first match wins. CreateParam does not check for duplicates, so a second
// parameter of the same name is reached by index.
Param* Params::FindParam(std::string_view name) const {
  for (const auto& p : items_)
    if (rtl::SameText(p->Name(), name)) return p.get();
  return nullptr;
}

Param& Params::ParamByName(std::string_view name) const {
  if (Param* p = FindParam(name)) return *p;
  throw rtl::EDatabaseError("Parameter '" + std::string(name) + "' not found");
}

// Each parameter has its own allocation, so the returned reference survives later additions to the
// list. Clear and Assign end its life.
Param& Params::CreateParam(FieldType type, std::string name, data::ParamType kind) {
  items_.push_back(std::make_unique<Param>(std::move(name), type, kind));
  return *items_.back();
}

// Makes deep copies. The other list must not be this one, because the items are destroyed before
// copying; operator= tests for that.
void Params::Assign(const Params& other) {
  items_.clear();
  for (const auto& p : other.items_) {
    items_.push_back(std::make_unique<Param>(p->Name()));
    items_.back()->Assign(*p);
  }
}

// Type, kind and bound flag travel along with the value. Parameters without a namesake in the
// other list keep what they had.
void Params::AssignValues(const Params& other) {
  for (const auto& p : items_)
    if (Param* o = other.FindParam(p->Name())) {
      // Param::Assign also copies the name, so this list's own spelling is saved and put back:
      // "id" stays "id" when matched by "ID".
      std::string name = p->Name();
      p->Assign(*o);
      p->SetName(std::move(name));
    }
}

// One name gives the plain value, not an array of one. Spaces around names are ignored, so "P1;
// P2" works, and an unknown name raises through ParamByName.
rtl::Variant Params::ParamValues(std::string_view names) const {
  std::vector<std::string> parts = rtl::Split(names, ';');
  if (parts.size() == 1) return ParamByName(rtl::Trim(parts[0])).Value();
  std::vector<rtl::Variant> values;
  for (const std::string& n : parts) values.push_back(ParamByName(rtl::Trim(n)).Value());
  return rtl::Variant::FromArray(std::move(values));
}

}  // namespace data
