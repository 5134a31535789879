/*
 * Holds the columns and records given in code and copies them into the row store whenever the
 * cursor opens, leaving its own records untouched; columns are added first, then records, all
 * while closed.
 */
#include "platform/data/MemDataSet.h"

#include "platform/rtl/Exceptions.h"

namespace data {

void MemDataSet::CheckClosed(const char* what) const {
  if (Active()) throw rtl::EDatabaseError(std::string("Cannot ") + what + " of an open dataset");
}

void MemDataSet::AddColumn(std::string name, FieldType type, int size) {
  CheckClosed("change the columns");
  FieldDef def;
  def.name = std::move(name);
  def.dataType = type;
  def.size = size;
  columns_.push_back(std::move(def));
}

void MemDataSet::AddRecord(std::vector<rtl::Variant> values) {
  CheckClosed("change the records");
  // Checked here because OpenCursor takes a value's position as its column index.
  if (values.size() != columns_.size())
    throw rtl::EDatabaseError("A record needs " + std::to_string(columns_.size()) + " values, not " +
                              std::to_string(values.size()));
  records_.push_back(std::move(values));
}

void MemDataSet::ClearRecords() {
  CheckClosed("change the records");
  // The columns stay, so new records can follow at once.
  records_.clear();
}

void MemDataSet::OpenCursor(std::vector<FieldDef>& defs, ColumnStore& rows) {
  defs = columns_;
  rows.Reset(defs, records_.size());
  for (const auto& record : records_) {
    const size_t row = rows.AddRow();
    // Bounded by the record's own length: one given before a later AddColumn is shorter, and its
    // missing cells stay unset.
    for (size_t c = 0; c < record.size(); ++c) {
      const rtl::Variant& v = record[c];
      // Oracle has no empty string, and neither do the datasets.
      if (v.IsNullOrEmpty() || (v.IsStringKind() && v.RawString().empty())) continue;
      Datum cell;
      cell.value = v;
      rows.Set(static_cast<int>(c), row, cell);
    }
  }
}

}  // namespace data
