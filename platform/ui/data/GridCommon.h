#pragma once
// Helpers the grids share: ordering and formatting of cell values.

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/Variant.h"

namespace data {
class Field;
}

namespace ui {

// The grid pack's own texts (what its grids show of themselves, such as the line of an empty view),
// by key: a localizer may supply them, otherwise the pack's built-in text stands.
// The owner tells whose source it is: a module going away clears only its own.
using GridTextSource = std::function<std::string(std::string_view key, std::string_view builtIn)>;
void SetGridTextSource(const void* owner, GridTextSource source);
void ClearGridTextSource(const void* owner);
std::string GridText(std::string_view key, std::string_view builtIn);
// The source's texts changed (another language): every table view shows them again.
void GridTextsChanged();

inline constexpr const char* kGridNoDataInfo = "sdxGridNoDataInfo";
inline constexpr const char* kGridNoDataInfoBuiltIn = "<No data to display>";

}  // namespace ui

namespace ui::gridimpl {

// Orders two cell values: Null first, numbers and dates by value, texts without regard to case
// (then by their bytes, so the order is total).
int CompareValues(const rtl::Variant& a, const rtl::Variant& b);
// A value under a display pattern of the original platform ("##,###,##0.00", "Total:,0",
// "dd/mm/yyyy"); an empty pattern gives the value's plain text. Null gives "".
std::string FormatValue(const rtl::Variant& v, const std::string& pattern);
bool IsNumericField(const data::Field& f);
bool IsDateField(const data::Field& f);
// The widest text a number field shows under the pattern (empty: the field's display format): every
// digit its column declares; "" when the column declares none (a computed number).
std::string WidestNumber(const data::Field& f, const std::string& pattern);

}  // namespace ui::gridimpl
