#pragma once
// A dataset over records held in memory: the columns described in code, the records given as
// values. It has the navigation, fields, editing and cached updates of a query (the same cursor
// seam fills it), so windows and data-aware controls can be exercised where no server is at stake.
// Without cached updates a post is kept in its open records; closing returns to the records given.

#include <string>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/rtl/Variant.h"

namespace data {

class MemDataSet : public DataSet {
 public:
  explicit MemDataSet(rtl::Component* owner = nullptr) : DataSet(owner) {}
  std::string ClassName() const override { return "TMemDataSet"; }

  // A column of the records; raises while open.
  void AddColumn(std::string name, FieldType type, int size = 0);
  // A record, one value per column in their order, converted as the column's type holds it.
  // Raises while open and on a value count that does not match.
  void AddRecord(std::vector<rtl::Variant> values);
  void ClearRecords();  // raises while open
  int RecordsGiven() const { return static_cast<int>(records_.size()); }

 protected:
  void OpenCursor(std::vector<FieldDef>& defs, ColumnStore& rows) override;
  bool WritesOwnRecords() const override { return true; }

 private:
  void CheckClosed(const char* what) const;
  std::vector<FieldDef> columns_;
  std::vector<std::vector<rtl::Variant>> records_;
};

}  // namespace data
