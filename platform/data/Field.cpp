/*
 * Turns the cells a dataset holds into typed values and text, and turns values and typed text back
 * into cells. Value writes meet in Store: SetText leads to SetAsString, that to SetValue and
 * Convert, and a cell is replaced only once its conversion has succeeded. Reads start from
 * CurrentCell, and FormatValue builds their text. A cell may carry an exact decimal text beside
 * its value, which formatting and currency reads prefer because a double loses digits. A separate
 * group of functions, from ReadEntry through Read, checks typed text against a column's shape and
 * entry mark and returns text without storing it. The marks come from one shared table, which is
 * empty until DeclareColumnKinds supplies it.
 */
#include "platform/data/Field.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/data/DataSet.h"
#include "platform/data/FieldCaption.h"
#include "platform/data/FieldCopy.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Strings.h"

namespace data {

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// without a name; the last return serves a value outside the enumeration.
const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Unknown: return "ftUnknown";
    case FieldType::String: return "ftString";
    case FieldType::SmallInt: return "ftSmallint";
    case FieldType::Integer: return "ftInteger";
    case FieldType::LargeInt: return "ftLargeint";
    case FieldType::Boolean: return "ftBoolean";
    case FieldType::Float: return "ftFloat";
    case FieldType::Currency: return "ftCurrency";
    case FieldType::BCD: return "ftBCD";
    case FieldType::Date: return "ftDate";
    case FieldType::Time: return "ftTime";
    case FieldType::DateTime: return "ftDateTime";
    case FieldType::Memo: return "ftMemo";
    case FieldType::Blob: return "ftBlob";
  }
  return "ftUnknown";
}

// Memo counts as a blob type here, although Convert keeps its content as a string variant and
// builds a blob variant only for Blob.
bool IsBlobType(FieldType type) { return type == FieldType::Memo || type == FieldType::Blob; }

// ReadAmount and ReadWhole rely on this to tell whether a shape's digits bound a number or the
// length of a text.
bool IsNumberType(FieldType type) {
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD: return true;
    default: return false;
  }
}

namespace {

// Texts stand in the order Portuguese, Spanish, English. Placeholder order differs between them:
// where the message opens with the refused text, %1 is that text and %2 the caption; otherwise %1
// is the caption and %2, if present, the limit.
constexpr rtl::Texts kReadOnlyField = {"O campo \"%1\" não pode ser alterado.", "El campo \"%1\" no puede ser modificado.",
                                       "The field \"%1\" cannot be changed."};
constexpr rtl::Texts kTooManyDigits = {
    "Valor numérico grande demais para o campo \"%1\": ele aceita até %2 dígitos antes da vírgula.",
    "Valor numérico demasiado grande para el campo \"%1\": acepta hasta %2 dígitos antes de la coma.",
    "Numeric value too large for the field \"%1\": it takes up to %2 digits before the decimal separator."};
constexpr rtl::Texts kNegative = {"'%1' não é um valor válido para o campo \"%2\": ele não aceita valores negativos",
                                  "'%1' no es un valor válido para el campo \"%2\": no acepta valores negativos",
                                  "'%1' is not a valid value for the field \"%2\": it takes no negative values"};
constexpr rtl::Texts kBelowOne = {"'%1' não é um valor válido para o campo \"%2\": ele aceita só números a partir de 1",
                                  "'%1' no es un valor válido para el campo \"%2\": acepta solo números a partir de 1",
                                  "'%1' is not a valid value for the field \"%2\": it takes numbers from 1 only"};
constexpr rtl::Texts kNoDigit = {"'%1' não é um dígito válido para o campo \"%2\": ele aceita só algarismos e letras",
                                 "'%1' no es un dígito válido para el campo \"%2\": acepta solo cifras y letras",
                                 "'%1' is not a valid check digit for the field \"%2\": it takes digits and letters only"};
constexpr rtl::Texts kOneDigit = {"'%1' não é um dígito válido para o campo \"%2\": ele aceita um só algarismo ou letra",
                                  "'%1' no es un dígito válido para el campo \"%2\": acepta una sola cifra o letra",
                                  "'%1' is not a valid check digit for the field \"%2\": it takes one digit or letter"};
constexpr rtl::Texts kPlaces = {"'%1' não é um valor válido para o campo \"%2\": ele aceita no máximo %3 casas decimais",
                                "'%1' no es un valor válido para el campo \"%2\": acepta como máximo %3 decimales",
                                "'%1' is not a valid value for the field \"%2\": it takes at most %3 decimal places"};
constexpr rtl::Texts kAbove100 = {"'%1' não é um valor válido para o campo \"%2\": ele aceita só percentuais de 0 a 100",
                                  "'%1' no es un valor válido para el campo \"%2\": acepta solo porcentajes de 0 a 100",
                                  "'%1' is not a valid value for the field \"%2\": it takes percentages from 0 to 100"};

constexpr rtl::Texts kTooLongText = {"Texto longo demais para o campo \"%1\": ele aceita até %2 caracteres.",
                                     "Texto demasiado largo para el campo \"%1\": acepta hasta %2 caracteres.",
                                     "Text too long for the field \"%1\": it takes up to %2 characters."};

// Marked noreturn because callers go on as if the check had passed. It fills two placeholders, so
// kPlaces, which needs three, is thrown directly in ReadAmount.
[[noreturn]] void Refuse(const rtl::Texts& texts, std::string_view first, std::string_view second) {
  throw rtl::EConvertError(rtl::Localize(texts, {first, second}));
}

// The digits before the decimal point of a canonical decimal ("-1234.5" has 4).
int WholeDigits(std::string_view canonical) {
  if (!canonical.empty() && canonical[0] == '-') canonical.remove_prefix(1);
  const size_t dot = canonical.find('.');
  const std::string_view whole = canonical.substr(0, dot);
  // A lone zero takes no room before the point: "0.75" fits a column of precision 2 and scale 2,
  // which leaves 0 whole digits.
  return whole == "0" ? 0 : static_cast<int>(whole.size());
}

// A canonical decimal rounded to 'scale' places, half away from zero as the server rounds a column of
// declared scale ("0.005" at 2 is "0.01", "-0.004" is "0").
std::string RoundCanonical(const std::string& canonical, int scale) {
  const size_t dot = canonical.find('.');
  // Text with no more places than the scale is returned untouched, which also guarantees below
  // that a first dropped digit exists.
  if (dot == std::string::npos || canonical.size() - dot - 1 <= static_cast<size_t>(scale)) return canonical;
  const bool negative = canonical[0] == '-';
  // Sign and point are left out so that a carry can run from the fraction into the whole part:
  // "-1234.567" at 2 gives "123456", rounds to "123457" and ends as "-1234.57".
  std::string digits = canonical.substr(negative ? 1 : 0, dot - (negative ? 1 : 0)) +
                       canonical.substr(dot + 1, static_cast<size_t>(scale));
  // The first dropped digit alone decides, and the sign plays no part, which makes halves go away
  // from zero.
  const bool up = canonical[dot + 1 + static_cast<size_t>(scale)] >= '5';
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    // Trailing nines turn to zeros until a digit can take the carry. When all are nines a leading
    // 1 is added: "9.996" at 2 goes from "999" to "000" to "1000", which splits into "10" and "00"
    // and ends as "10".
    for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
    if (i < 0) digits.insert(0, "1");
    else ++digits[static_cast<size_t>(i)];
  }
  // The split is counted from the end, so a digit added by the carry falls to the whole part.
  std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(scale));
  std::string fraction = digits.substr(digits.size() - static_cast<size_t>(scale));
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = whole + (fraction.empty() ? "" : "." + fraction);
  // The sign is dropped when rounding leaves nothing, so no "-0" reaches a cell.
  return out == "0" || !negative ? out : "-" + out;
}

// "12.50" as the workstation writes a float ("12,5"): the exact digits, without trailing zeros.
std::string LocalizeExact(const std::string& exact) {
  std::string s = exact;
  // Zeros are stripped only behind a decimal point; "1200" must keep its own. The point's position
  // stays valid because removal happens after it: "12.50" becomes "12.5" and then takes the local
  // separator, while "12.00" loses the point as well.
  if (size_t dot = s.find('.'); dot != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    else s[dot] = rtl::Formats().DecimalSeparator;
  }
  // "-0.00" has been stripped to "-0" by now and is shown without its sign.
  if (s == "-0" || s.empty()) s = "0";
  return s;
}

// A formatted number past a double's 15 digits ("12.345.678.901.234.600") with its integer digits
// put back from the server's text.
std::string WithExactDigits(std::string formatted, const std::string& exact) {
  std::string digits;
  for (char ch : exact.substr(0, exact.find('.')))
    if (ch >= '0' && ch <= '9') digits += ch;
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  const char dec = rtl::Formats().DecimalSeparator;
  size_t end = formatted.find(dec);
  if (end == std::string::npos) end = formatted.size();
  size_t count = 0;
  for (size_t i = 0; i < end; ++i) count += formatted[i] >= '0' && formatted[i] <= '9';
  // Digits are replaced only when both sides have equally many. A format that pads with zeros, or
  // a rounding that carries ("999.9" shown as "1.000"), breaks the match, and the formatted text
  // is then kept as it is.
  if (count != digits.size()) return formatted;
  // Only digit positions are overwritten, so the sign and the group separators of the format stay
  // in place.
  for (size_t i = 0, k = 0; i < end; ++i)
    if (formatted[i] >= '0' && formatted[i] <= '9') formatted[i] = digits[k++];
  return formatted;
}

// Values of these kinds are read with RawString, which spares them the text conversion AsString
// makes for other variants.
bool IsTextKind(const rtl::Variant& v) { return v.IsStringKind() || v.Type() == rtl::VarType::Blob; }

// A typed number as the field's column of declared precision and scale keeps it; raises when its
// whole part has more digits than the column takes.
std::string AtColumnScale(const Field& f, const std::string& canonical) {
  // Rounding comes before counting because it can add a digit: with precision 5 and scale 2,
  // "999.996" becomes "1000", whose 4 digits exceed the 3 allowed.
  std::string rounded = RoundCanonical(canonical, f.Scale());
  if (f.Precision() > 0 && WholeDigits(rounded) > f.Precision() - f.Scale())
    Refuse(kTooManyDigits, CaptionOf(f), std::to_string(f.Precision() - f.Scale()));
  return rounded;
}

// A column with no declared precision, or with scale 0, gets its value back with neither rounding
// nor a digit check. If the rounded text cannot be parsed back, the original value stands.
rtl::Currency AtColumnScale(const Field& f, rtl::Currency value) {
  if (f.Precision() <= 0 || f.Scale() <= 0) return value;
  const std::string rounded = AtColumnScale(f, value.ToCanonical());
  return rtl::Currency::ParseCanonical(rounded).value_or(value);
}

}  // namespace

Field::Field(data::DataSet* dataSet, std::string name, FieldType type, int size)
    : dataSet_(dataSet), name_(std::move(name)), type_(type), size_(size) {}

// Unknown has no class of its own and falls to the base name.
std::string Field::ClassName() const {
  switch (type_) {
    case FieldType::String: return "TStringField";
    case FieldType::SmallInt: return "TSmallintField";
    case FieldType::Integer: return "TIntegerField";
    case FieldType::LargeInt: return "TLargeintField";
    case FieldType::Boolean: return "TBooleanField";
    case FieldType::Float: return "TFloatField";
    case FieldType::Currency: return "TCurrencyField";
    case FieldType::BCD: return "TBCDField";
    case FieldType::Date: return "TDateField";
    case FieldType::Time: return "TTimeField";
    case FieldType::DateTime: return "TDateTimeField";
    case FieldType::Memo: return "TMemoField";
    case FieldType::Blob: return "TBlobField";
    default: return "TField";
  }
}

// The field keeps no value itself; the dataset decides which cell is current. Reads and writes use
// the dataset pointer without a test, so they need a field that belongs to a dataset.
const Datum& Field::CurrentCell() const { return dataSet_->CellOf(*this); }

rtl::Variant Field::Value() const { return CurrentCell().value; }

// Null is returned both for an old value that was null and when the dataset has no old cell to
// give.
rtl::Variant Field::OldValue() const {
  const Datum* c = dataSet_->OldCellOf(*this);
  return c ? c->value : rtl::Variant::Null();
}

// Empty means there is no separate exact text: another field type, no old cell, or a Float whose
// value stands on its own.
std::string Field::ExactText(bool oldValue) const {
  const Datum* c = oldValue ? dataSet_->OldCellOf(*this) : &CurrentCell();
  return c && type_ == FieldType::Float ? c->exact : std::string();
}

bool Field::IsNull() const { return CurrentCell().value.IsNullOrEmpty(); }

// Builds a new cell without touching the dataset, so a conversion that raises leaves the current
// value as it was. Null, empty and empty-string input all give a default Datum, the same cell that
// Clear stores.
Datum Field::Convert(const rtl::Variant& v) const {
  Datum c;
  if (v.IsNullOrEmpty()) return c;
  // Oracle stores an empty string as NULL.
  if (v.IsStringKind() && v.RawString().empty()) return c;
  switch (type_) {
    case FieldType::String:
    case FieldType::Memo:
      c.value = rtl::Variant(IsTextKind(v) ? v.RawString() : v.AsString());
      break;
    case FieldType::SmallInt: {
      // Read as 32 bits first and then checked, since narrowing straight to 16 bits would silently
      // turn 32768 into -32768.
      int32_t i = v.AsInteger();
      if (i < -32768 || i > 32767)
        throw rtl::EConvertError(std::to_string(i) + " is not a valid value for field '" + name_ + "'");
      c.value = rtl::Variant::FromSmallInt(static_cast<int16_t>(i));
      break;
    }
    case FieldType::Integer: c.value = rtl::Variant(v.AsInteger()); break;
    case FieldType::LargeInt: c.value = rtl::Variant(v.AsInt64()); break;
    case FieldType::Float:
      // A decimal variant is kept whole, with its wire text as the exact digits; going through a
      // double could lose some of them.
      if (v.Type() == rtl::VarType::FMTBcd) {
        c.value = v;
        c.exact = *v.ToWireText();
        break;
      }
      c.value = rtl::Variant(v.AsDouble());
      // A currency amount such as 0.1 has no exact double, so its canonical text travels along for
      // AsCurrency and FormatValue to use.
      if (v.Type() == rtl::VarType::Currency) c.exact = v.AsCurrency().ToCanonical();
      break;
    case FieldType::Currency:
    case FieldType::BCD: c.value = rtl::Variant(v.AsCurrency()); break;
    // The three types share one date variant; what sets them apart is how SetAsString reads them
    // and how FormatValue writes them.
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: c.value = rtl::Variant::FromDate(v.AsDateTime()); break;
    case FieldType::Boolean: c.value = rtl::Variant(v.AsBoolean()); break;
    case FieldType::Blob: c.value = rtl::Variant::FromBlob(IsTextKind(v) ? v.RawString() : v.AsString()); break;
    case FieldType::Unknown: c.value = v; break;
  }
  return c;
}

// The common end of value writes. The order matters: the guard and the read-only test come before
// the cell is touched, validation runs with the new value already in place, and the change is
// announced last. A write refused at any of these points neither marks a blob as modified nor
// reports a change.
void Field::Store(Datum cell, const WriteSite& site) {
  // Taken first because it decides whether the guard runs, and it is passed on below for the time
  // OnValidate runs.
  const bool copying = copy::TakeMark();
  if (!copying) copy::Guard(*this, cell.value, site);
  if (readOnly_) throw rtl::EDatabaseError(rtl::Localize(kReadOnlyField, {CaptionOf(*this)}));
  Datum& slot = dataSet_->EditCell(*this);
  // The old cell is moved aside rather than copied; it is needed only if validation raises.
  Datum previous = std::move(slot);
  slot = std::move(cell);
  if (OnValidate) {
    try {
      const copy::Writing way(copying);
      // The handler finds the new value through the field's own readers, and rejects it by
      // throwing.
      OnValidate(*this);
    } catch (...) {
      // The cell is asked for again instead of reusing the slot reference, because the handler ran
      // in between and may have acted on the dataset.
      dataSet_->EditCell(*this) = std::move(previous);
      throw;
    }
  }
  if (IsBlob()) dataSet_->SetBlobModified(*this, true);
  dataSet_->FieldChanged(*this);
}

// Convert runs before Store is entered, so an unusable value raises before the guard, the
// read-only test or the handler is reached.
void Field::SetValue(const rtl::Variant& value, const WriteSite& site) { Store(Convert(value), site); }

void Field::Clear() { Store(Datum(), WriteSite::current()); }

// Reads typed text by the field's type. Empty text clears any field; text, blob and unknown types
// take the rest unchanged, outer spaces included, while other types are trimmed and treat blanks
// alone as a clear.
void Field::SetAsString(std::string_view text, const WriteSite& site) {
  if (text.empty()) return Store(Datum(), site);
  if (type_ == FieldType::String || type_ == FieldType::Memo || type_ == FieldType::Blob || type_ == FieldType::Unknown)
    return SetValue(rtl::Variant(text), site);
  const std::string t = rtl::Trim(text);
  if (t.empty()) return Store(Datum(), site);
  auto refuse = [&](rtl::Conversion kind) { rtl::RaiseConversion(kind, t, CaptionOf(*this)); };
  // A whole number too long for any reader is too large, not "not whole".
  auto refuseWhole = [&] {
    if (rtl::EntryWholeDigits(t).empty()) refuse(rtl::Conversion::Integer);
    // Without a declared precision the message names 18 digits, the same limit ReadWhole uses.
    Refuse(kTooManyDigits, CaptionOf(*this), std::to_string(precision_ > 0 ? precision_ : 18));
  };
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      int64_t v = 0;
      // All whole types are read as 64 bits here; the range of a SmallInt is checked later, in
      // Convert.
      if (!rtl::TryEntryToInt(t, v)) refuseWhole();
      return SetValue(rtl::Variant(v), site);
    }
    case FieldType::Float: {
      // A number column without decimals (NUMBER(3)) is an integer field to the person typing: a
      // decimal part is refused, never rounded away by the column.
      if (precision_ > 0 && scale_ == 0) {
        int64_t whole = 0;
        if (!rtl::TryEntryToInt(t, whole)) refuseWhole();
        const std::string digits = rtl::IntToStr(whole);
        // Leading zeros do not count, since the number is written out again first: with precision
        // 3, "0999" passes and "1000" is refused.
        if (WholeDigits(digits) > precision_) Refuse(kTooManyDigits, CaptionOf(*this), std::to_string(precision_));
        Datum c = Convert(rtl::Variant(whole));
        // From 2^53 on, a double no longer holds every whole number: 9007199254740993 would come
        // back ending in 992. Such values are kept as 64-bit integers with their digits as exact
        // text.
        if (std::fabs(c.value.AsDouble()) >= 9007199254740992.0) {
          c.value = rtl::Variant(whole);
          c.exact = digits;
        }
        return Store(std::move(c), site);
      }
      double v = 0;
      if (!rtl::TryStrToFloat(t, v)) refuse(rtl::Conversion::Number);
      std::string exact = rtl::EntryCanonicalDecimal(t);
      // A column of declared scale keeps the value rounded to it: the field holds that value already,
      // so what a window checks is what is stored ("0,001" is 0,00 to a check for more than zero).
      if (precision_ > 0 && scale_ > 0 && !exact.empty()) {
        exact = AtColumnScale(*this, exact);
        // The double is read again from the rounded text so that the value and its exact digits
        // agree.
        if (auto rounded = rtl::ParseCanonicalFloat(exact)) v = *rounded;
      }
      Datum c = Convert(rtl::Variant(v));
      // Digits a double cannot carry (an editor writing back "1234567890,123456789") are kept as
      // typed, as a fetched number keeps the server's.
      if (!exact.empty() && exact != rtl::FloatToCanonical(c.value.AsDouble())) {
        c.exact = exact;
        int64_t whole = 0;
        const auto [end, ec] = std::from_chars(exact.data(), exact.data() + exact.size(), whole);
        // Both tests are needed: "123.5" parses without error but stops at the point, and a number
        // beyond 64 bits reports an error.
        const bool wholeFits = ec == std::errc() && end == exact.data() + exact.size();
        // Large whole numbers become integers. A fraction, or a whole number beyond 64 bits,
        // becomes a decimal variant if the double does not hold it, as with
        // "1234567890,123456789". In the remaining cases the double stays, with the exact text
        // beside it.
        if (std::fabs(c.value.AsDouble()) >= 9007199254740992.0 && wholeFits)
          c.value = rtl::Variant(whole);
        else if (!wholeFits && !DoubleHolds(c.value.AsDouble(), exact))
          c.value = rtl::Variant::FromDecimal(exact);
      }
      return Store(std::move(c), site);
    }
    case FieldType::Currency:
    case FieldType::BCD: {
      rtl::Currency v;
      if (!rtl::TryStrToCurr(t, v)) refuse(rtl::Conversion::Number);
      // Only BCD is fitted to the column's precision and scale; a Currency field keeps the amount
      // as it was read.
      if (type_ == FieldType::BCD) v = AtColumnScale(*this, v);
      return SetValue(rtl::Variant(v), site);
    }
    case FieldType::Date:
    case FieldType::DateTime: {
      rtl::TDateTime v = 0;
      if (!rtl::TryStrToDateTime(t, v))
        refuse(t.find(rtl::Formats().TimeSeparator) == std::string::npos ? rtl::Conversion::Date : rtl::Conversion::DateTime);
      return SetValue(rtl::Variant::FromDate(v), site);
    }
    case FieldType::Time: {
      rtl::TDateTime v = 0;
      if (!rtl::TryStrToTime(t, v)) refuse(rtl::Conversion::Time);
      return SetValue(rtl::Variant::FromDate(v), site);
    }
    case FieldType::Boolean: {
      // Any leading part of the word is enough, so "T" or "Tru" means True and "F" means False.
      // The text cannot be empty here, which would otherwise match both words.
      auto prefixOf = [&](std::string_view word) { return t.size() <= word.size() && rtl::StartsText(t, word); };
      if (prefixOf("True") || t == "1") return SetValue(rtl::Variant(true), site);
      if (prefixOf("False") || t == "0") return SetValue(rtl::Variant(false), site);
      refuse(rtl::Conversion::Boolean);
      return;
    }
    default:
      return SetValue(rtl::Variant(text), site);
  }
}

namespace {

// A function-local static is set up on first use, so the table can be declared or looked up even
// while other static objects are being initialised.
std::span<const ColumnKind>& DeclaredKinds() {
  static std::span<const ColumnKind> kinds;
  return kinds;
}

// Entries are either "COLUMN" or "TABLE.COLUMN". A qualified match wins wherever it stands; the
// first bare match is only remembered until the end. With "CODE" and "ORDERS.CODE" declared, CODE
// in ORDERS finds the second, and CODE in another table or in none finds the first. Returns
// nullptr when nothing matches.
const ColumnKind* FindKind(std::string_view column, std::string_view table) {
  const ColumnKind* bare = nullptr;
  for (const ColumnKind& k : DeclaredKinds()) {
    const std::string_view name = k.column;
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
      if (!bare && rtl::SameText(name, column)) bare = &k;
    } else if (!table.empty() && rtl::SameText(name.substr(0, dot), table) && rtl::SameText(name.substr(dot + 1), column)) {
      return &k;
    }
  }
  return bare;
}

// The places of a canonical decimal ("12.345" has 3).
int Places(std::string_view canonical) {
  const size_t dot = canonical.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(canonical.size() - dot - 1);
}

std::string ReadDigit(const std::string& t, std::string_view caption) {
  // Characters are checked before length, so "1-2" is refused for its hyphen and "12" for its
  // length. The cast is required because isalnum is undefined for negative char values.
  for (const char ch : t)
    if (!std::isalnum(static_cast<unsigned char>(ch))) Refuse(kNoDigit, t, caption);
  if (t.size() > 1) Refuse(kOneDigit, t, caption);
  return rtl::UpperCase(t);
}

// Amounts and percentages: the text as typed once it is no negative, keeps the column's places and, for
// a percentage, stays within 100. Text that is no number is left to the field's own reader.
std::string ReadAmount(const EntryShape& shape, const std::string& t, EntryMark mark, std::string_view caption,
                       bool bound) {
  double v = 0;
  const std::string exact = rtl::EntryCanonicalDecimal(t);
  // Too many digits is too large at any length, before a reader that cannot carry them calls it no number;
  // a percentage says its own range.
  const bool percentual = mark == EntryMark::Percent || mark == EntryMark::Rate;
  // For a text column the shape's digits are a length in characters, so they bound an amount only
  // when the column is numeric.
  const bool bounded = !percentual && shape.digits > 0 && IsNumberType(shape.type);
  if (bounded && !exact.empty() && WholeDigits(exact) > shape.digits)
    Refuse(kTooManyDigits, caption, std::to_string(shape.digits));
  if (exact.empty() || !rtl::TryStrToFloat(t, v)) {
    // With a field behind the entry, SetAsString will refuse the text itself; without one, this is
    // where it must be reported.
    if (bound) return t;
    rtl::RaiseConversion(rtl::Conversion::Number, t, caption);
  }
  // Sum is the one mark here that accepts a negative; percentages and amounts do not.
  if (exact[0] == '-' && mark != EntryMark::Sum) Refuse(kNegative, t, caption);
  // A negative count of places means no limit, and Rate is exempt. Excess decimals are refused
  // rather than rounded: with 2 places, "12.345" raises here, although SetAsString would have
  // rounded it.
  if (mark != EntryMark::Rate && shape.places >= 0 && Places(exact) > shape.places)
    throw rtl::EConvertError(rtl::Localize(kPlaces, {t, caption, std::to_string(shape.places)}));
  // The bound is inclusive: 100 passes and 100.01 does not.
  if (percentual && v > 100) Refuse(kAbove100, t, caption);
  return t;
}

std::string ReadWhole(const EntryShape& shape, const std::string& t, EntryMark mark, std::string_view caption,
                      bool bound) {
  const std::string plain = rtl::EntryWholeDigits(t);
  if (plain.empty()) rtl::RaiseConversion(rtl::Conversion::Integer, t, caption);
  constexpr int kLongest = 18;  // the digits a whole number always carries
  int64_t v = 0;
  const int digits = shape.digits > 0 ? shape.digits : kLongest;
  // The bound counts the digits of the value, so leading zeros are free: "007" counts as 1. Text
  // too long for 64 bits fails the parse and gets the same message.
  if (!rtl::TryStrToInt(plain, v) || WholeDigits(rtl::IntToStr(v)) > digits)
    Refuse(kTooManyDigits, caption, std::to_string(digits));
  if (mark == EntryMark::Code && v < 1) Refuse(kBelowOne, t, caption);
  if (mark == EntryMark::Count && v < 0) Refuse(kNegative, t, caption);
  if (IsNumberType(shape.type)) return t;  // the field's own reader takes the separators
  // A text column keeps the digits as typed, leading zeros included, without separators: refused whole
  // when they are more than it holds, never cut into another code nor left to the server. A box no
  // field backs hands its window the number, which its digits above already bound.
  const std::string kept = plain[0] == '+' ? plain.substr(1) : plain;
  // Leading zeros do count against a text column: with 5 characters, "0000123" passed the check
  // above with 3 digits but is refused here for its length of 7.
  if (bound && shape.type == FieldType::String && shape.digits > 0 && kept.size() > static_cast<size_t>(shape.digits))
    Refuse(kTooLongText, caption, std::to_string(shape.digits));
  return kept;
}

std::string Read(const EntryShape& shape, std::string_view typed, EntryMark mark, std::string_view caption,
                 bool bound) {
  // The line is tidied first, so every later check, and the text quoted in errors, uses the tidied
  // form.
  const std::string t = EntryLine(typed, mark);
  switch (mark) {
    case EntryMark::Text:
    case EntryMark::Date: return t;
    case EntryMark::TextCode: {
      // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "ção" has 5 bytes and
      // counts as 3.
      const auto characters = std::count_if(t.begin(), t.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
      if (shape.type == FieldType::String && shape.digits > 0 && characters > shape.digits)
        Refuse(kTooLongText, caption, std::to_string(shape.digits));
      return t;
    }
    default: break;
  }
  // An empty entry passes under every mark; whether one is required is for the caller to decide.
  // ReadDigit relies on never receiving empty text.
  if (t.empty()) return t;
  if (mark == EntryMark::Digit) return ReadDigit(t, caption);
  if (mark == EntryMark::Amount || mark == EntryMark::Sum || mark == EntryMark::Percent || mark == EntryMark::Rate)
    return ReadAmount(shape, t, mark, caption, bound);
  return ReadWhole(shape, t, mark, caption, bound);
}

}  // namespace

// The span is stored, not the entries, so the array must outlive every lookup. A later call
// replaces the whole table instead of adding to it.
void DeclareColumnKinds(std::span<const ColumnKind> table) { DeclaredKinds() = table; }

// An undeclared column and one declared as Text give the same answer; IsDeclared tells them apart.
EntryMark DeclaredKind(std::string_view column, std::string_view table) {
  const ColumnKind* k = FindKind(column, table);
  return k ? k->kind : EntryMark::Text;
}

bool IsDeclared(std::string_view column, std::string_view table) { return FindKind(column, table) != nullptr; }

// Returns 0 for an undeclared column, a value ReadEntry takes as no limit when it is passed as
// maxDigits.
int DeclaredDigits(std::string_view column, std::string_view table) {
  const ColumnKind* k = FindKind(column, table);
  return k ? k->digits : 0;
}

// Digits mean characters for a String and digits before the point for a number: precision 10 and
// scale 2 give 8 digits and 2 places. A Float or BCD without precision keeps the defaults, and
// whole types set only their places.
EntryShape ShapeOf(const Field& field) {
  EntryShape s;
  s.type = field.DataType();
  switch (s.type) {
    case FieldType::String: s.digits = field.Size(); break;
    case FieldType::Float:
    case FieldType::BCD:
      if (field.Precision() > 0) {
        s.digits = field.Precision() - field.Scale();
        s.places = field.Scale();
      }
      break;
    case FieldType::Currency: s.places = 4; break;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: s.places = 0; break;
    default: break;
  }
  return s;
}

std::string OneLine(std::string_view text) { return rtl::Trim(rtl::OneLineText(text)); }

std::string PlainLine(std::string_view text) { return rtl::Trim(rtl::PlainCode(text)); }

// Only free text goes through OneLine; every other mark, dates and text codes included, gets the
// plain form.
std::string EntryLine(std::string_view text, EntryMark mark) {
  return mark == EntryMark::Text ? OneLine(text) : PlainLine(text);
}

std::string ReadEntry(const Field& field, std::string_view typed, EntryMark mark, std::string_view caption,
                      int maxDigits) {
  EntryShape shape = ShapeOf(field);
  // A number's precision is its bound; the line's digits serve a number of none and, where the line
  // gives them, a code kept in text over the text's length.
  if (maxDigits > 0 && (shape.type == FieldType::String || shape.digits == 0)) shape.digits = maxDigits;
  // The true flag says that a field will read the result afterwards, so ReadAmount may hand back
  // text that is no number and ReadWhole also holds codes to the column's length.
  return Read(shape, typed, mark, caption, true);
}

std::string ReadEntry(const EntryShape& shape, std::string_view typed, EntryMark mark, std::string_view caption) {
  return Read(shape, typed, mark, caption, false);
}

// Ignores the display and edit formats as well as OnGetText, unlike DisplayText and Text.
std::string Field::AsString() const { return FormatValue(CurrentCell(), TextMode::Plain); }

int32_t Field::AsInteger() const { return CurrentCell().value.AsInteger(); }
void Field::SetAsInteger(int32_t value, const WriteSite& site) { SetValue(rtl::Variant(value), site); }
int64_t Field::AsLargeInt() const { return CurrentCell().value.AsInt64(); }
void Field::SetAsLargeInt(int64_t value, const WriteSite& site) { SetValue(rtl::Variant(value), site); }
double Field::AsFloat() const { return CurrentCell().value.AsDouble(); }
void Field::SetAsFloat(double value, const WriteSite& site) { SetValue(rtl::Variant(value), site); }

rtl::Currency Field::AsCurrency() const {
  const Datum& c = CurrentCell();
  // The exact digits come first because the double may have lost some; the value itself serves
  // when there are none or they do not parse as a currency.
  if (!c.exact.empty())
    if (auto exact = rtl::Currency::ParseCanonical(c.exact)) return *exact;
  return c.value.AsCurrency();
}
void Field::SetAsCurrency(rtl::Currency value, const WriteSite& site) { SetValue(rtl::Variant(value), site); }

rtl::TDateTime Field::AsDateTime() const { return CurrentCell().value.AsDateTime(); }
void Field::SetAsDateTime(rtl::TDateTime value, const WriteSite& site) {
  SetValue(rtl::Variant::FromDate(value), site);
}

bool Field::AsBoolean() const {
  const Datum& c = CurrentCell();
  // Null reads as false, so a caller that must tell the two apart has to ask IsNull.
  return c.value.IsNullOrEmpty() ? false : c.value.AsBoolean();
}
void Field::SetAsBoolean(bool value, const WriteSite& site) { SetValue(rtl::Variant(value), site); }

std::string Field::AsBytes() const {
  const rtl::Variant& v = CurrentCell().value;
  if (v.IsNullOrEmpty()) return {};
  return IsTextKind(v) ? v.RawString() : v.AsString();
}

// Bypasses Convert: the bytes go in as given, with no parsing or range check, as a blob variant
// for a Blob field and a string variant for any other. Store's guard, read-only test and
// validation still apply.
void Field::SetAsBytes(std::string bytes, const WriteSite& site) {
  if (bytes.empty()) return Store(Datum(), site);
  Datum c;
  c.value = type_ == FieldType::Blob ? rtl::Variant::FromBlob(std::move(bytes)) : rtl::Variant(std::move(bytes));
  Store(std::move(c), site);
}

bool Field::Modified() const { return dataSet_->BlobModified(*this); }
// Sets the dataset's flag alone; unlike Store, it tests no read-only state and announces no
// change.
void Field::SetModified(bool modified) { dataSet_->SetBlobModified(*this, modified); }

std::string Field::FormatValue(const Datum& c, TextMode mode) const {
  // A static empty string gives plain mode something to refer to, so the format can be picked by
  // reference without a copy.
  static const std::string kNone;
  const bool display = mode == TextMode::Display;
  const rtl::Variant& v = c.value;
  if (v.IsNullOrEmpty()) return {};
  const std::string& fmt = display ? displayFormat_ : mode == TextMode::Edit ? editFormat_ : kNone;
  switch (type_) {
    case FieldType::String:
    case FieldType::Memo:
      return IsTextKind(v) ? v.RawString() : v.AsString();
    case FieldType::Blob:
      // Display shows a fixed marker in place of the bytes; the other modes return the content.
      return display ? "(BLOB)" : v.RawString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      // FormatFloat works on a double, which loses the last digits of very large integers, so they
      // are put back from the integer's own text.
      return fmt.empty() ? rtl::IntToStr(v.AsInt64())
                         : WithExactDigits(rtl::FormatFloat(fmt, static_cast<double>(v.AsInt64())),
                                           rtl::IntToStr(v.AsInt64()));
    case FieldType::Float:
      if (c.exact.empty())
        return fmt.empty() ? rtl::FloatToStr(v.AsDouble()) : rtl::FormatFloat(fmt, v.AsDouble());
      if (fmt.empty()) return LocalizeExact(c.exact);
      // Tried from most to least exact: as a currency when the text parses as one, then as decimal
      // text, and last through the double with its whole digits restored. In that last case the
      // decimals are still the double's.
      if (auto exact = rtl::Currency::ParseCanonical(c.exact)) return rtl::FormatCurr(fmt, *exact);
      if (auto exact = rtl::FormatDecimalText(fmt, c.exact)) return *exact;
      return WithExactDigits(rtl::FormatFloat(fmt, v.AsDouble()), c.exact);
    case FieldType::Currency:
    case FieldType::BCD:
      return fmt.empty() ? rtl::CurrToStr(v.AsCurrency()) : rtl::FormatCurr(fmt, v.AsCurrency());
    case FieldType::Date:
      return fmt.empty() ? rtl::DateToStr(v.AsDateTime()) : rtl::FormatDateTime(fmt, v.AsDateTime());
    case FieldType::Time:
      return fmt.empty() ? rtl::TimeToStr(v.AsDateTime()) : rtl::FormatDateTime(fmt, v.AsDateTime());
    case FieldType::DateTime:
      return fmt.empty() ? rtl::DateTimeToStr(v.AsDateTime()) : rtl::FormatDateTime(fmt, v.AsDateTime());
    case FieldType::Boolean:
      // The words are fixed and not localised, and SetAsString reads both of them back.
      return v.AsBoolean() ? "True" : "False";
    case FieldType::Unknown:
      return v.AsString();
  }
  return v.AsString();
}

std::string Field::DisplayText() const {
  if (OnGetText) {
    std::string text;
    // A handler replaces the formatting entirely, null values included, and leaving the text
    // untouched yields an empty string. The last argument is true for display and false for
    // editing. The casts are needed because the handler takes a field it may change.
    const_cast<Field*>(this)->OnGetText(const_cast<Field&>(*this), text, true);
    return text;
  }
  return FormatValue(CurrentCell(), TextMode::Display);
}

std::string Field::Text() const {
  if (OnGetText) {
    std::string text;
    const_cast<Field*>(this)->OnGetText(const_cast<Field&>(*this), text, false);
    return text;
  }
  return FormatValue(CurrentCell(), TextMode::Edit);
}

void Field::SetText(std::string_view text, const WriteSite& site) {
  // A handler takes over completely: nothing is stored unless it writes to the field itself, and
  // the caller's write site is not passed to it.
  if (OnSetText) OnSetText(*this, text);
  else SetAsString(text, site);
}

// An explicit width wins, then the declared size, then 10 for fields with neither.
int Field::DisplayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  if (size_ > 0) return size_;
  return 10;
}

void Field::SetDisplayFormat(std::string format) {
  // Setting the same format again sends no event, which spares listeners a needless refresh.
  if (format == displayFormat_) return;
  displayFormat_ = std::move(format);
  // The event goes out only while the dataset is active; a field without a dataset just keeps the
  // format.
  if (dataSet_ && dataSet_->Active()) dataSet_->SendDataEvent(DataEvent::DataSetChange);
}

}  // namespace data
