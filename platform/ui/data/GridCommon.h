#pragma once
// Helpers the grids share: ordering and formatting of cell values.

#include <string>

#include "platform/rtl/Variant.h"

namespace data {
class Field;
}

namespace ui::gridimpl {

// Orders two cell values: Null first, numbers and dates by value, texts without regard to case
// (then by their bytes, so the order is total).
int CompareValues(const rtl::Variant& a, const rtl::Variant& b);
// A value under a display pattern of the original platform ("##,###,##0.00", "Total:,0",
// "dd/mm/yyyy"); an empty pattern gives the value's plain text. Null gives "".
std::string FormatValue(const rtl::Variant& v, const std::string& pattern);
bool IsNumericField(const data::Field& f);
bool IsDateField(const data::Field& f);

}  // namespace ui::gridimpl
