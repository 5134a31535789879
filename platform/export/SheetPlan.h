#pragma once
// What both writers put in each cell: the value as the file stores it, its number format in the file's
// language and its look. Kept in one place so XLSX and XLS carry the same sheet.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/export/Sheet.h"

namespace xport::detail {

struct Style {
  std::string NumFormat = "General";
  HAlign Align = HAlign::General;
  bool Bold = false;
  int Indent = 0;
  friend bool operator==(const Style&, const Style&) = default;
  friend auto operator<=>(const Style&, const Style&) = default;
};

struct PlannedCell {
  enum Kind { None, Number, Text, Boolean } kind = None;
  double number = 0;
  bool boolean = false;
  std::string text;  // valid UTF-8, at most kMaxCellText UTF-16 units
  Style style;
};

// Plans the cells of one sheet for one write; the converted formats are kept, as a column's cells
// share theirs.
class SheetPlanner {
 public:
  explicit SheetPlanner(const Sheet& sheet) : sheet_(sheet) {}
  // The cell at file row 'fileRow' (the header is row 0 when present) and column 'col'.
  PlannedCell Plan(size_t fileRow, size_t col);

 private:
  const std::string& NumberFormat(const std::string& pattern);
  const std::string& DateFormat(const std::string& pattern);

  const Sheet& sheet_;
  std::map<std::string, std::string, std::less<>> numberFormats_, dateFormats_;
};

// Raises EInOutError naming the format when the sheet has more rows or columns than it holds.
void CheckLimits(const Sheet& sheet, std::string_view formatName, size_t maxRows, size_t maxColumns);

// A sheet name both formats accept: at most 31 characters, none of []:*?/\, not empty.
std::string SheetName(std::string_view name);

// Valid UTF-8 (bad bytes become U+FFFD) cut to at most 'maxUnits' UTF-16 units on a character boundary.
std::string CleanUtf8(std::string_view text, size_t maxUnits);
// Appends UTF-16 code units of valid UTF-8 text.
void AppendUtf16(std::u16string& out, std::string_view utf8);

}  // namespace xport::detail
