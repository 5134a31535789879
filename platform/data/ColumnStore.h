#pragma once
// The records of a result as they came from the cursor, one typed array per column: numbers,
// amounts and dates as machine values, text in one buffer per column, a null flag per cell. A
// dataset reads its unchanged records from here; a record that is edited gets cells of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"

namespace data {

// Whether a double parsed from a canonical decimal reads back as that decimal; a number that does
// not is the exact decimal in Value(), never a double that changed it.
bool DoubleHolds(double value, std::string_view exact);

class ColumnStore {
 public:
  // One column per description, stored as its type needs; no rows.
  void Reset(const std::vector<FieldDef>& defs, size_t expectedRows = 0);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  size_t RowCount() const { return rows_; }
  FieldType ColumnType(int col) const { return columns_[static_cast<size_t>(col)].type; }

  // Appends records of nulls and returns the index of the first; the setters fill their cells in
  // record order (text is appended to its column's buffer).
  size_t AddRows(size_t count);
  size_t AddRow() { return AddRows(1); }
  void SetInt(int col, size_t row, int64_t value);  // integer kinds
  void SetDouble(int col, size_t row, double value);  // Float, dates and times
  // A Float column's number with the server's exact decimal text ("" for none).
  void SetNumber(int col, size_t row, double value, std::string_view exact);
  void SetCurrency(int col, size_t row, rtl::Currency value);
  void SetBool(int col, size_t row, bool value);
  void SetText(int col, size_t row, std::string_view text);  // text, memos and blob bytes
  // Any value as the column's type holds it (the cell of a dataset, a value of an in-memory set).
  void Set(int col, size_t row, const Datum& cell);

  bool IsNull(int col, size_t row) const {
    return columns_[static_cast<size_t>(col)].nulls[row] != 0;
  }
  Datum Get(int col, size_t row) const;
  void Read(int col, size_t row, Datum& into) const;  // as Get, reusing into's storage

  // A column taken out whole, so a dataset can put the columns in the order of its fields.
  struct Column {
    FieldType type = FieldType::Unknown;
    std::vector<uint8_t> nulls;
    std::vector<int64_t> ints;      // integer kinds, Currency's raw value
    std::vector<int32_t> ints32;    // SmallInt, Integer
    std::vector<double> reals;      // Float, dates and times
    std::vector<uint8_t> flags;     // Boolean
    std::vector<uint64_t> ends;     // text: where each cell's bytes end in chars
    size_t filled = 0;              // the records whose end is written
    std::string chars;
    std::vector<rtl::Variant> any;  // a column of no known type holds whatever it is given
  };
  Column TakeColumn(int col);
  void AddColumn(Column column);  // the rows must match
  void SetRowCount(size_t rows) { rows_ = rows; }
  // Bytes held, for the measures.
  size_t MemoryUsed() const;

 private:
  std::vector<Column> columns_;
  size_t rows_ = 0;
};

}  // namespace data
