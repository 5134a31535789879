#pragma once
// An update object: the statements that write a dataset's cached changes. ":FIELD" takes the
// record's new value of FIELD, ":OLD_FIELD" its original value. A statement of only comments
// writes nothing (rows that live only in the window).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/DataTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace data {

class DataSet;
class Query;

class UpdateSQL : public rtl::Component {
 public:
  explicit UpdateSQL(rtl::Component* owner = nullptr);
  ~UpdateSQL() override;
  std::string ClassName() const override { return "TUpdateSQL"; }

  rtl::StringList& ModifySQL() { return SQL(UpdateKind::Modify); }
  rtl::StringList& InsertSQL() { return SQL(UpdateKind::Insert); }
  rtl::StringList& DeleteSQL() { return SQL(UpdateKind::Delete); }
  rtl::StringList& SQL(UpdateKind kind) { return sql_[static_cast<size_t>(kind)]; }

  // The table the statements write, without its schema ("" when none names one); read once per change
  // of the statements, since boxes over the dataset ask for it each time they show a row.
  const std::string& TableName();

  // The dataset served (set when the update object is assigned to a dataset).
  data::DataSet* DataSet() const { return dataSet_; }
  void SetDataSet(data::DataSet* dataSet);

  // The query that runs the statement of that kind, over the dataset's database.
  data::Query& Query(UpdateKind kind);
  // Binds the parameters from the record being applied (new values, OLD_ values).
  void SetParams(UpdateKind kind);
  // Runs the statement; a statement that reports other than one row changed raises "Update failed".
  void ExecSQL(UpdateKind kind);
  void Apply(UpdateKind kind) {
    SetParams(kind);
    ExecSQL(kind);
  }
  // The statement of that kind for many records at once, show(i) making record i the one the
  // parameters are bound from. False, with nothing written, when any record would not be applied
  // alone (then each goes through Apply, which tells why).
  bool ApplyRows(UpdateKind kind, size_t records, const std::function<void(size_t)>& show);

 protected:
  void Notification(rtl::Component* gone) override;

 private:
  std::array<rtl::StringList, 3> sql_;
  std::array<bool, 3> dirty_{true, true, true};
  std::optional<std::string> table_;
  std::array<std::unique_ptr<data::Query>, 3> queries_;
  data::DataSet* dataSet_ = nullptr;
};

// The table a data set's rows are written to (its update object's), without the schema; "" when none.
std::string TableOf(const DataSet* dataSet);

}  // namespace data
