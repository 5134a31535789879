/*
 * Holds one statement text and one query, made on first use, per kind of change, and writes a
 * dataset's records through them. Editing a text marks its kind dirty and forgets the table name;
 * the next Query call copies the text into its query. SetParams binds the dataset's current record
 * and ExecSQL runs the statement, while ApplyRows repeats the binding for many records within one
 * ExecRows call.
 */
#include "platform/data/UpdateSQL.h"

#include <sstream>

#include "platform/data/DataSet.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/ServerErrors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace data {

UpdateSQL::UpdateSQL(rtl::Component* owner) : rtl::Component(owner) {
  for (size_t k = 0; k < sql_.size(); ++k)
    sql_[k].OnChange = [this, k] {
      dirty_[k] = true;
      table_.reset();
    };
}

UpdateSQL::~UpdateSQL() {
  BeginDestroy();
  for (auto& q : queries_) q.reset();
}

void UpdateSQL::Notification(rtl::Component* gone) {
  // The dataset is not owned. Once it is forgotten, SetParams raises and ApplyRows returns false
  // instead of following a dangling pointer.
  if (gone && gone == dataSet_) dataSet_ = nullptr;
}

void UpdateSQL::SetDataSet(data::DataSet* dataSet) {
  dataSet_ = dataSet;
  if (dataSet_) FreeNotification(dataSet_);
}

const std::string& UpdateSQL::TableName() {
  if (table_) return *table_;
  // Set before the search, so that finding no table is remembered as "" and not searched for
  // again.
  table_.emplace();
  for (const auto kind : {UpdateKind::Modify, UpdateKind::Insert, UpdateKind::Delete}) {
    std::istringstream words(SQL(kind).Text());
    std::string word, table;
    // The next word that is no comment ("update /*PRG #1*/ T set").
    auto next = [&](std::string& w) {
      while (words >> w) {
        if (w.rfind("/*", 0) != 0) return true;
        while (w.find("*/") == std::string::npos && words >> w) {
        }
      }
      return false;
    };
    // "update T set", "insert into T (", "delete from T where"
    while (next(word))
      if (rtl::SameText(word, "update") || rtl::SameText(word, "into") || rtl::SameText(word, "from")) {
        next(table);
        break;
      }
    // "into S.ITEM(A.B" gives "S.ITEM(A.B", then "S.ITEM", then "ITEM". The parenthesis is cut
    // first, so that a dot after it is not taken for the schema's.
    table = table.substr(0, table.find('('));
    if (const size_t dot = table.rfind('.'); dot != std::string::npos) table.erase(0, dot + 1);
    if (!table.empty()) return *table_ = table;
  }
  return *table_;
}

data::Query& UpdateSQL::Query(UpdateKind kind) {
  const size_t k = static_cast<size_t>(kind);
  if (!queries_[k]) queries_[k] = std::make_unique<data::Query>(nullptr);
  data::Query& q = *queries_[k];
  // Set on each call, so the query follows the dataset to another database.
  if (dataSet_)
    if (data::Database* db = dataSet_->UpdateDatabase()) q.SetDatabaseName(db->DatabaseName());
  if (dirty_[k]) {
    q.SQL().Assign(sql_[k]);
    dirty_[k] = false;
  }
  return q;
}

void UpdateSQL::SetParams(UpdateKind kind) {
  if (!dataSet_) throw rtl::EDatabaseError("The update object serves no dataset");
  data::Query& q = Query(kind);
  data::Params& ps = q.Params();
  for (int i = 0; i < ps.Count(); ++i) {
    Param& p = ps[i];
    const std::string& name = p.Name();
    // OLD_CODIGO takes the original value of CODIGO. A bare "OLD_" is looked up as an ordinary
    // name, and a parameter that matches no field is left as it was.
    if (name.size() > 4 && rtl::StartsText("OLD_", name)) {
      if (Field* f = dataSet_->FindField(std::string_view(name).substr(4))) p.AssignField(*f, true);
    } else if (Field* f = dataSet_->FindField(name)) {
      p.AssignField(*f, false);
    }
  }
}

void UpdateSQL::ExecSQL(UpdateKind kind) {
  data::Query& q = Query(kind);
  // A change the object has no statement for would otherwise pass for saved and vanish.
  if (!q.HasStatements()) {
    static const char* const kNomes[] = {"modify", "insert", "delete"};
    throw rtl::EDatabaseError(std::string("The update object has no ") + kNomes[static_cast<size_t>(kind)] +
                              " statement: the change cannot be saved");
  }
  try {
    q.ExecSQL();
  } catch (const rtl::EDBEngineError& e) {
    // A value too long or too large is refused by the server without naming its column.
    std::string message = RefusedValueMessage(e, q.Params(), dataSet_);
    if (message.empty()) throw;
    throw rtl::EDBEngineError(std::move(message), e.SqlState(), e.Details());
  }
  // A write that found no row (changed or deleted meanwhile) must not pass for a success.
  long rows = q.RowsAffectedOrUnknown();
  // A negative count means unknown and passes; 0 and 2 both raise.
  if (rows >= 0 && rows != 1) throw rtl::EDatabaseError("Update failed");
}

bool UpdateSQL::ApplyRows(UpdateKind kind, size_t records, const std::function<void(size_t)>& show) {
  if (!dataSet_) return false;
  data::Query& q = Query(kind);
  if (!q.HasStatements()) return false;
  return q.ExecRows(records, [&](size_t i) {
    // The record must be current before SetParams, which reads its values from the dataset.
    show(i);
    SetParams(kind);
  });
}

std::string TableOf(const DataSet* dataSet) {
  UpdateSQL* u = dataSet ? dataSet->UpdateObject() : nullptr;
  return u ? u->TableName() : std::string();
}

}  // namespace data
