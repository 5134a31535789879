/*
 * Orders cell values, turns them into text and builds the longest text a number column can need.
 * CompareValues and FormatValue pick their path from the variant's type, testing for blanks first,
 * while WidestNumber reads no row and works from the digits the field declares.
 */
#include "platform/ui/data/GridCommon.h"

#include <algorithm>

#include "platform/data/Field.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace ui::gridimpl {

namespace {

bool IsDateValue(const rtl::Variant& v) { return v.Type() == rtl::VarType::Date; }

}  // namespace

int CompareValues(const rtl::Variant& a, const rtl::Variant& b) {
  bool an = a.IsNullOrEmpty(), bn = b.IsNullOrEmpty();
  // Two blanks tie, and a single blank sorts before any value.
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if ((a.IsNumeric() || IsDateValue(a)) && (b.IsNumeric() || IsDateValue(b))) {
    // Two Currency values compare as Currency; any other mix of numbers and dates goes through
    // double, where close values can round together.
    if (a.Type() == rtl::VarType::Currency && b.Type() == rtl::VarType::Currency) {
      rtl::Currency x = a.AsCurrency(), y = b.AsCurrency();
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    double x = a.AsDouble(), y = b.AsDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  std::string x = a.AsString(), y = b.AsString();
  std::string ux = rtl::AnsiUpperCase(x), uy = rtl::AnsiUpperCase(y);
  // Case decides only between texts that match in upper case: "abc" against "ABC" ties here, then
  // the byte comparison below gives 1.
  if (ux != uy) return ux < uy ? -1 : 1;
  return x < y ? -1 : (x > y ? 1 : 0);
}

std::string FormatValue(const rtl::Variant& v, const std::string& pattern) {
  if (v.IsNullOrEmpty()) return "";
  if (pattern.empty()) return v.AsString();
  if (IsDateValue(v)) return rtl::FormatDateTime(pattern, v.AsDateTime());
  // Currency and FMTBcd must be tested before IsNumeric, whose branch formats through a double and
  // can lose digits.
  if (v.Type() == rtl::VarType::Currency) return rtl::FormatCurr(pattern, v.AsCurrency());
  if (v.Type() == rtl::VarType::FMTBcd) return *rtl::FormatDecimalText(pattern, *v.ToWireText());
  if (v.IsNumeric()) return rtl::FormatFloat(pattern, v.AsDouble());
  return v.AsString();
}

bool IsNumericField(const data::Field& f) { return data::IsNumberType(f.DataType()); }

bool IsDateField(const data::Field& f) {
  return f.DataType() == data::FieldType::Date || f.DataType() == data::FieldType::DateTime;
}

std::string WidestNumber(const data::Field& f, const std::string& pattern) {
  if (!IsNumericField(f) || f.Precision() <= 0 || f.Scale() < 0 || f.Scale() > f.Precision()) return "";
  // Precision 10 and scale 2 give "99999999.99"; precision 2 and scale 2 still get one integer
  // digit, "9.99".
  std::string canonical(static_cast<size_t>(std::max(1, f.Precision() - f.Scale())), '9');
  if (f.Scale() > 0) canonical += "." + std::string(static_cast<size_t>(f.Scale()), '9');
  const std::string& format = pattern.empty() ? f.DisplayFormat() : pattern;
  if (!format.empty())
    if (auto shown = rtl::FormatDecimalText(format, canonical)) return *shown;
  // Reached when there is no format or it gave no text; until here the point stays '.', the form
  // handed to FormatDecimalText.
  std::replace(canonical.begin(), canonical.end(), '.', rtl::Formats().DecimalSeparator);
  return canonical;
}

}  // namespace ui::gridimpl
