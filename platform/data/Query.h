#pragma once
// A query: the system's Oracle SQL text with named parameters, translated once per change of the
// text and run over the database it names ("Data_Base", any case). The whole result is fetched.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/OracleDialect.h"
#include "platform/data/Param.h"
#include "platform/rtl/StringList.h"

namespace data {

struct ExecOutcome;
struct StatementEvent;
struct WireValue;

class Database;
class DataSource;

class Query : public DataSet {
 public:
  explicit Query(rtl::Component* owner = nullptr);
  ~Query() override;
  std::string ClassName() const override { return "TQuery"; }

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string name);  // closes the query
  data::Database* Database() const;        // the database of that name, or nullptr

  // Any change of the text closes the query and re-reads its parameters; the values of parameters
  // that keep their names survive.
  rtl::StringList& SQL() { return sql_; }
  const rtl::StringList& SQL() const { return sql_; }
  void SetSQL(std::string_view text) { sql_.SetText(text); }

  data::Params& Params();
  int ParamCount() { return Params().Count(); }
  Param& ParamByName(std::string_view name) { return Params().ParamByName(name); }

  void ExecSQL();
  // ExecSQL once per row, bind(i) setting the parameters of row i, the rows sent together inside
  // the open transaction. True when every row touched exactly one row; otherwise (or outside a
  // transaction) nothing of it is left, no error is raised and false comes back, for the caller to
  // run the rows one at a time as ExecSQL, which tells which row fails and why.
  bool ExecRows(size_t rows, const std::function<void(size_t)>& bind);
  long RowsAffected() const { return rowsAffected_ < 0 ? 0 : rowsAffected_; }
  // -1 when the last statement reported no row count (a call, a block).
  long RowsAffectedOrUnknown() const { return rowsAffected_; }
  void Prepare();  // resolves the database and caches the translation
  void UnPrepare() { prepared_ = false; }
  bool Prepared() const { return prepared_; }
  // The translation for the current text: empty when it holds no statement (only comments).
  bool HasStatements();

  // A detail query: parameters not bound by the caller take the master's fields of the same name,
  // and the query reopens when the master moves to a record with other values.
  data::DataSource* DataSource() const { return dataSource_; }
  void SetDataSource(data::DataSource* source);

  data::Database* UpdateDatabase() override { return Database(); }

 protected:
  void OpenCursor(std::vector<FieldDef>& defs, ColumnStore& rows) override;
  void CloseCursor() override;
  void Notification(rtl::Component* gone) override;

 private:
  class MasterLink;
  friend class MasterLink;
  friend class Pipeline;

  data::Database& CheckDatabase();
  void Rescan();
  const Translation& TranslationFor(data::Database& db);
  std::vector<std::optional<std::string>> MasterValues();
  void RefreshFromMaster();
  ExecOutcome Run(data::Database& db);
  // What a run sends (the observer told): its translation, and its values into values.
  const Translation& Queue(data::Database& db, std::vector<WireValue>& values, bool withPrevious = false);
  std::vector<WireValue> BindValues(std::vector<size_t>* fromMaster);
  StatementEvent EventFor(const Translation& tr, const std::vector<WireValue>& values);

  std::string databaseName_;
  rtl::StringList sql_;
  data::Params params_;
  bool scanDirty_ = true;
  ParamScan scan_;
  Translation translation_;
  bool translated_ = false;
  const data::Database* translatedFor_ = nullptr;
  uint64_t translatedGeneration_ = 0;
  bool prepared_ = false;
  long rowsAffected_ = -1;
  data::DataSource* dataSource_ = nullptr;
  std::unique_ptr<MasterLink> masterLink_;
  std::vector<std::optional<std::string>> masterValues_;  // what the last open took from the master
  data::Database* openedOn_ = nullptr;
  std::unique_ptr<ExecOutcome> ran_;  // run in a pipeline: what the next open reads instead of running
  bool told_ = false;  // the observer heard of the next run already (a pipeline that ran it alone after all)
};

}  // namespace data
