#pragma once
// A spreadsheet as a grid hands it over for export: one sheet, its columns, a header row of captions,
// data rows of typed cells in the order shown, group rows and footer rows with summaries. It knows
// nothing of grids; the XLSX and XLS writers read it.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace xport {

enum class HAlign { General, Left, Center, Right };

class Cell {
 public:
  enum class Kind { Empty, Number, Currency, Integer, DateTime, Text, Boolean };

  Cell() = default;
  static Cell Number(double value) { return Cell(value); }
  static Cell Money(rtl::Currency value) { return Cell(value); }
  static Cell Integer(int64_t value) { return Cell(value); }
  // Days since 1899-12-30, the spreadsheet's own serial date.
  static Cell Date(rtl::TDateTime value) { return Cell(DateValue{value}); }
  static Cell Text(std::string utf8) { return Cell(std::move(utf8)); }
  static Cell Bool(bool value) { return Cell(value); }

  // A display pattern of the original platform for this cell alone ("Total:,0" under a footer
  // summary); empty takes the column's.
  Cell&& WithFormat(std::string pattern) && { format_ = std::move(pattern); return std::move(*this); }
  Cell& WithFormat(std::string pattern) & { format_ = std::move(pattern); return *this; }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return kind() == Kind::Empty; }
  // The value as the spreadsheet stores it: numbers of every kind and dates as doubles.
  double AsDouble() const;
  const std::string& AsText() const { return std::get<std::string>(value_); }
  bool AsBool() const { return std::get<bool>(value_); }
  rtl::Currency AsCurrency() const { return std::get<rtl::Currency>(value_); }
  int64_t AsInteger() const { return std::get<int64_t>(value_); }
  rtl::TDateTime AsDate() const { return std::get<DateValue>(value_).serial; }
  const std::string& Format() const { return format_; }

 private:
  struct DateValue { rtl::TDateTime serial; };
  using Value = std::variant<std::monostate, double, rtl::Currency, int64_t, DateValue, std::string, bool>;
  template <class T> explicit Cell(T v) : value_(std::move(v)) {}

  Value value_;
  std::string format_;
};

struct Column {
  std::string Caption;
  double Width = 0;  // in characters of the default font; 0 leaves the spreadsheet's default
  HAlign Align = HAlign::General;
  HAlign HeaderAlign = HAlign::Center;
  // The column's display pattern in the original platform's language: "##,###,##0.00", "0",
  // "dd/mm/yyyy", "Total:,0". Numbers use it as a number pattern, dates as a date pattern.
  std::string Format;
};

enum class RowKind {
  Data,
  Group,   // a group's caption row (groups are exported expanded); written bold, indented by Level
  Footer,  // summaries under their columns; written bold
};

struct Row {
  RowKind Kind = RowKind::Data;
  int Level = 0;  // the group depth, for indenting a group row's caption
  std::vector<Cell> Cells;  // by column; missing trailing cells are empty
};

struct Sheet {
  std::string Name = "Plan1";
  std::vector<Column> Columns;
  bool Header = true;  // a first row of column captions
  std::vector<Row> Rows;

  Row& AddRow(RowKind kind = RowKind::Data) {
    Rows.push_back(Row{kind, 0, {}});
    Rows.back().Cells.reserve(Columns.size());
    return Rows.back();
  }
  // Rows and columns the file will hold, header included.
  size_t FileRowCount() const { return Rows.size() + (Header ? 1 : 0); }
  size_t FileColumnCount() const;
};

// Limits of the formats; a sheet beyond them is refused before anything is written.
inline constexpr size_t kXlsMaxRows = 65536;
inline constexpr size_t kXlsMaxColumns = 256;
inline constexpr size_t kXlsxMaxRows = 1048576;
inline constexpr size_t kXlsxMaxColumns = 16384;
// Longest text a cell holds in both formats, in UTF-16 units; longer texts are cut.
inline constexpr size_t kMaxCellText = 32767;

// Both raise rtl::EInOutError with a clear message when the file cannot be written or the sheet
// exceeds the format. The file appears whole or not at all: it is written beside the target under a
// temporary name and renamed over it at the end.
void WriteXlsx(const Sheet& sheet, const std::string& path);
void WriteXls(const Sheet& sheet, const std::string& path);

// By the file's extension without regard to case: ".xlsx" or ".xls". Any other raises
// rtl::Exception "Extensão de arquivo não suportada!" and writes nothing.
void WriteSpreadsheet(const Sheet& sheet, const std::string& path);

}  // namespace xport
