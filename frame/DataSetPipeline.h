#pragma once

#include <string>
#include <string_view>

#include "platform/data/DataSource.h"
#include "platform/report/RecordSource.h"

namespace frame {

// A report's records read from a data source's dataset, from its first record, without moving the
// controls bound to it (the current record is put back at the end of a scan).
class DataSetPipeline : public report::RecordSource {
 public:
  explicit DataSetPipeline(data::DataSource* source = nullptr) : source_(source) {}
  void SetDataSource(data::DataSource* s) { source_ = s; }
  void BeginScan() override;
  void EndScan() override;
  void First() override;
  void Next() override;
  bool Eof() const override;
  bool HasField(std::string_view name) const override;
  rtl::Variant Value(std::string_view name) const override;
  std::string DisplayText(std::string_view name) const override;

 private:
  data::DataSet& Set() const;
  data::DataSource* source_;
  int savedRecNo_ = 0;
};

}  // namespace frame
