#pragma once
// What a report reads its records from. The report only walks forward (First, Next, Eof) and reads
// fields by name, without regard to case; anything that can do that can feed a report.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Variant.h"

namespace report {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Called once around a layout: a dataset keeps its current record and its controls quiet.
  virtual void BeginScan() {}
  virtual void EndScan() {}
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual bool HasField(std::string_view name) const = 0;
  // Both raise rtl::EDatabaseError for a field that does not exist.
  virtual rtl::Variant Value(std::string_view name) const = 0;
  // The field's own text for display (its display format applied); Null gives "".
  virtual std::string DisplayText(std::string_view name) const = 0;
};

// Rows held in memory, for tests and for reports built from computed values.
class MemorySource : public RecordSource {
 public:
  explicit MemorySource(std::vector<std::string> fields);
  void AddRow(std::vector<rtl::Variant> values);  // one value per field, in the fields' order
  // The display format of a field's numbers or dates (FormatFloat / FormatDateTime patterns).
  void SetDisplayFormat(std::string_view field, std::string format);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int RecNo() const { return static_cast<int>(pos_) + 1; }  // from 1; RowCount()+1 at Eof

  void First() override { pos_ = 0; }
  void Next() override { if (pos_ < rows_.size()) ++pos_; }
  bool Eof() const override { return pos_ >= rows_.size(); }
  bool HasField(std::string_view name) const override { return IndexOf(name) >= 0; }
  rtl::Variant Value(std::string_view name) const override;
  std::string DisplayText(std::string_view name) const override;

 private:
  int IndexOf(std::string_view name) const;
  int Require(std::string_view name) const;

  std::vector<std::string> fields_;
  std::vector<std::string> formats_;
  std::vector<std::vector<rtl::Variant>> rows_;
  size_t pos_ = 0;
};

// A value as a report shows it: with a display format, numbers through FormatFloat (exact for
// currency), dates through FormatDateTime; without one, the value's own text. Null gives "".
std::string FormatValue(const rtl::Variant& value, std::string_view displayFormat);

}  // namespace report
