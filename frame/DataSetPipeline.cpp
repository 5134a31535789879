/*
 * Walks a dataset by a record number of its own: First and Next change only savedRecNo_, and the
 * value readers ask the dataset for that row. BeginScan or First must run before reading, since
 * the number starts at 0.
 */
#include "frame/DataSetPipeline.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"

namespace frame {

data::DataSet& DataSetPipeline::Set() const {
  data::DataSet* ds = source_ ? source_->DataSet() : nullptr;
  if (!ds) throw rtl::EDatabaseError("Pipeline sem dataset");
  return *ds;
}

void DataSetPipeline::BeginScan() { savedRecNo_ = 1; }
void DataSetPipeline::EndScan() {}
void DataSetPipeline::First() { savedRecNo_ = 1; }
void DataSetPipeline::Next() {
  if (!Eof()) ++savedRecNo_;
}
bool DataSetPipeline::Eof() const {
  data::DataSet& ds = Set();
  // Records count from 1: with 3 records, the scan ends when the number reaches 4.
  return !ds.Active() || savedRecNo_ > ds.RecordCount();
}
bool DataSetPipeline::HasField(std::string_view name) const { return Set().FindField(name) != nullptr; }

rtl::Variant DataSetPipeline::Value(std::string_view name) const {
  data::DataSet& ds = Set();
  return ds.ValueAt(savedRecNo_, ds.FieldByName(name).Index());
}

std::string DataSetPipeline::DisplayText(std::string_view name) const {
  data::DataSet& ds = Set();
  return ds.DisplayTextAt(savedRecNo_, ds.FieldByName(name).Index());
}

}  // namespace frame
