#pragma once
// The database component: named by an alias ("Data_Base") that queries resolve without regard to
// case through the module-wide registry; bound to the host's handle or connected on its own from
// its parameter list; transactions; the datasets open over it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/DataTypes.h"
#include "platform/data/HostHandle.h"
#include "platform/data/OracleDialect.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StringList.h"

namespace data {

class DataSet;

// How a result column is read.
struct ColumnType {
  FieldType type = FieldType::String;
  int size = 0;       // characters of a varchar/bpchar, 0 when unbounded
  int precision = 0;  // numeric precision, 0 when free
  int scale = 0;      // numeric scale
};

class Database : public rtl::Component {
 public:
  explicit Database(rtl::Component* owner = nullptr);
  ~Database() override;
  std::string ClassName() const override { return "TDatabase"; }

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string name);  // raises while connected
  const std::string& DriverName() const { return driverName_; }
  void SetDriverName(std::string name) { driverName_ = std::move(name); }
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool on) { loginPrompt_ = on; }
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(std::string name);  // raises while connected

  // Lines NAME=VALUE. Keys for a connection of its own (never logged, never in error texts):
  //   CONNINFO     a libpq connection string or URI (other keys override its parts)
  //   SERVER NAME  host[:port][/database]     DATABASE NAME  database     PORT  port
  //   USER NAME    user                       PASSWORD       password
  // Other lines are the session's parameters (LANGUAGE, DEFAULT COMPANY, ...).
  const rtl::StringList& Params() const { return params_; }
  rtl::StringList& Params() { return params_; }
  void SetParams(const rtl::StringList& params);  // the whole list; raises while connected

  // Binds the host's handle (nullptr unbinds). Binding counts as connected and runs no AfterConnect;
  // unbinding never closes the host's connection. A handle of another session is refused.
  void SetHandle(VelorHostDb* handle);
  VelorHostDb* Handle() const { return handle_; }

  bool Connected() const { return conn_ != nullptr; }
  void SetConnected(bool on) { on ? Open() : Close(); }
  void Open();   // a connection of its own from Params (no-op when connected or bound)
  void Close();  // closes the datasets, then the own connection or the binding

  std::function<void(Database&)> AfterConnect;  // only for a connection of its own
  // After a lost connection was made again (its own or the host's handle) with the settings the
  // session had when it was bound: what the system itself set on the session since, it sets again.
  std::function<void(Database&)> AfterReconnect;
  bool Reconnecting() const { return reconnecting_; }  // inside the steps of a reconnection

  int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
  data::DataSet* DataSets(int index) const { return dataSets_.at(static_cast<size_t>(index)); }
  void CloseDataSets();

  void StartTransaction();  // raises when one is active
  void Commit();            // raises when none is active, or when the server rolled it back
  void Rollback();          // raises when none is active
  bool InTransaction() const;
  // Grows with each transaction started, so that what was applied in one is known apart from the next.
  uint64_t TransactionSerial() const { return transactionSerial_; }

  // ---- for the layer ----
  PGconn* Connection() const { return conn_; }
  // Connects on its own when it can, reconnects a lost connection; raises when not connected.
  PGconn* CheckedConnection();
  const PackageRegistry& Packages() const { return packages_; }
  uint64_t PackagesGeneration() const { return packagesGeneration_; }
  ColumnType TypeOf(unsigned int typeOid, int typmod);
  void RegisterDataSet(data::DataSet* ds);
  void UnregisterDataSet(data::DataSet* ds);

 private:
  friend class Pipeline;      // a BEGIN or COMMIT it sent among the statements
  void Attach(PGconn* conn);  // checks and loads what every connection needs, and saves what it carries
  void CheckConnection(PGconn* conn);
  void SetUpSession(PGconn* conn);  // the layer's own setup and the host's packages
  void Reconnect();
  void SetUpAgain();
  void ForgetConnection();
  void Begun();  // a BEGIN passed

  std::string databaseName_;
  std::string driverName_;
  bool loginPrompt_ = false;
  std::string sessionName_ = "Default";
  rtl::StringList params_;
  VelorHostDb* handle_ = nullptr;
  PGconn* conn_ = nullptr;   // the bound or own connection
  bool ownConnection_ = false;
  bool reconnecting_ = false;
  bool transactionOpen_ = false;  // StartTransaction's, until Commit or Rollback
  bool lostUntold_ = false;       // found lost after an action had all its answers: the next action is told
  uint64_t transactionSerial_ = 0;
  std::vector<std::pair<std::string, std::string>> sessionSettings_;
  std::vector<data::DataSet*> dataSets_;
  PackageRegistry packages_;
  uint64_t packagesGeneration_ = 0;
  PGconn* packagesConn_ = nullptr;  // the connection the registry was read from
  int packagesPid_ = 0;             // and its server process
  std::unordered_map<unsigned int, ColumnType> extraTypes_;  // types outside the built-in set, per connection
};

// The database of that name (any letter case) in this module, or nullptr.
Database* FindDatabase(std::string_view name);
// Every database component of this module, in creation order.
const std::vector<Database*>& AllDatabases();

}  // namespace data
