/*
 * Keeps a report's rows in memory and turns their values into display text. Each field has a
 * format at the same index, and each row has a value there, so one name lookup serves all three. A
 * single position marks the current row, and reading past the last one raises an error.
 */
#include "platform/report/RecordSource.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"

namespace report {

MemorySource::MemorySource(std::vector<std::string> fields)
    : fields_(std::move(fields)), formats_(fields_.size()) {}

void MemorySource::AddRow(std::vector<rtl::Variant> values) {
  // Refusing a row of the wrong length here lets Value index a row without a check of its own.
  if (values.size() != fields_.size())
    throw rtl::Exception("A row needs " + std::to_string(fields_.size()) + " values, got " +
                         std::to_string(values.size()));
  rows_.push_back(std::move(values));
}

void MemorySource::SetDisplayFormat(std::string_view field, std::string format) {
  formats_[static_cast<size_t>(Require(field))] = std::move(format);
}

int MemorySource::IndexOf(std::string_view name) const {
  // When two fields have the same name, the first one answers.
  for (size_t i = 0; i < fields_.size(); ++i)
    if (rtl::SameText(fields_[i], name)) return static_cast<int>(i);
  return -1;
}

int MemorySource::Require(std::string_view name) const {
  int i = IndexOf(name);
  if (i < 0) throw rtl::EDatabaseError("Field '" + std::string(name) + "' not found");
  return i;
}

rtl::Variant MemorySource::Value(std::string_view name) const {
  // An unknown field is reported even when there is no current record.
  int i = Require(name);
  if (Eof()) throw rtl::EDatabaseError("No current record");
  return rows_[pos_][static_cast<size_t>(i)];
}

std::string MemorySource::DisplayText(std::string_view name) const {
  int i = Require(name);
  return FormatValue(Value(name), formats_[static_cast<size_t>(i)]);
}

std::string FormatValue(const rtl::Variant& value, std::string_view displayFormat) {
  if (value.IsNullOrEmpty()) return "";
  if (!displayFormat.empty()) {
    // Currency and FMTBcd must be tested before IsNumeric: through a double, a decimal such as 0.1
    // would no longer be exact. A value that matches no branch, such as plain text, ignores the
    // format.
    if (value.Type() == rtl::VarType::Date) return rtl::FormatDateTime(displayFormat, value.AsDateTime());
    if (value.Type() == rtl::VarType::Currency) return rtl::FormatCurr(displayFormat, value.AsCurrency());
    if (value.Type() == rtl::VarType::FMTBcd) return *rtl::FormatDecimalText(displayFormat, *value.ToWireText());
    if (value.IsNumeric()) return rtl::FormatFloat(displayFormat, value.AsDouble());
  }
  return value.AsString();
}

}  // namespace report
