#include "platform/data/Database.h"

#include "platform/data/PgDriver.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/data/DataSet.h"
#include "platform/data/LockTrap.h"
#include "platform/data/ServerErrors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace data {

namespace {

std::vector<Database*>& Registry() {
  static std::vector<Database*> all;
  return all;
}

// What a session set for itself that a reconnection must set again (time zone, the test clock).
// pg_settings lists no placeholder setting: the host's own ones are read by name. The national-language ones are the
// host's procedure's (kHostNls): the one the layer reads numbers by tells that the session had them.
constexpr const char* kSessionSettings =
    "SELECT name, setting FROM pg_catalog.pg_settings WHERE source = 'session' "
    "AND name NOT IN ('search_path', 'DateStyle', 'IntervalStyle') "
    "UNION ALL SELECT n, current_setting(n, true) FROM unnest(ARRAY['compat.clock_offset', 'velor.empresa', "
    "'velor.nls_numeric_characters']) n "
    "WHERE coalesce(current_setting(n, true), '') <> ''";

// The host's national-language settings, all of them whatever they are, from the procedure that gave them.
constexpr const char* kHostNls = "CALL velor.set_nls_parameters()";
constexpr const char* kHostNlsMark = "velor.nls_numeric_characters";

uint64_t NextGeneration() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// libpq keywords and values from the parameter list; the caller must not log them.
struct ConnParams {
  std::vector<std::string> keys, values;
  void Set(const std::string& k, const std::string& v) {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == k) {
        values[i] = v;
        return;
      }
    keys.push_back(k);
    values.push_back(v);
  }
};

ConnParams MapParams(const rtl::StringList& params) {
  ConnParams out;
  std::string conninfo = params.Value("CONNINFO");
  if (!conninfo.empty()) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
    if (!opts) {
      if (err) PQfreemem(err);
      // The text may hold a password: say only which line is wrong.
      throw rtl::EDatabaseError("The CONNINFO parameter is not a valid connection string");
    }
    for (PQconninfoOption* o = opts; o->keyword; ++o)
      if (o->val && *o->val) out.Set(o->keyword, o->val);
    PQconninfoFree(opts);
  }
  std::string server = params.Value("SERVER NAME");
  if (!server.empty()) {
    std::string host = server;
    if (size_t slash = host.find('/'); slash != std::string::npos) {
      out.Set("dbname", host.substr(slash + 1));
      host.erase(slash);
    }
    // A socket directory has no port after a colon; "host:5432" has.
    if (size_t colon = host.rfind(':'); colon != std::string::npos && host.find('/') == std::string::npos) {
      out.Set("port", host.substr(colon + 1));
      host.erase(colon);
    }
    if (!host.empty()) out.Set("host", host);
  }
  if (std::string v = params.Value("DATABASE NAME"); !v.empty()) out.Set("dbname", v);
  if (std::string v = params.Value("PORT"); !v.empty()) out.Set("port", v);
  if (std::string v = params.Value("USER NAME"); !v.empty()) out.Set("user", v);
  if (std::string v = params.Value("PASSWORD"); !v.empty()) out.Set("password", v);
  out.Set("client_encoding", "UTF8");
  return out;
}

bool HasConnectionKeys(const rtl::StringList& params) {
  for (const char* k : {"CONNINFO", "SERVER NAME", "DATABASE NAME", "USER NAME"})
    if (!params.Value(k).empty()) return true;
  return false;
}

}  // namespace

Database* FindDatabase(std::string_view name) {
  if (name.empty()) return nullptr;
  for (Database* db : Registry())
    if (rtl::SameText(db->DatabaseName(), name)) return db;
  return nullptr;
}

const std::vector<Database*>& AllDatabases() { return Registry(); }

Database::Database(rtl::Component* owner) : rtl::Component(owner) {
  ArmLockTrap();
  Registry().push_back(this);
}

Database::~Database() {
  BeginDestroy();
  try {
    Close();
  } catch (...) {
  }
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Database::SetDatabaseName(std::string name) {
  if (Connected()) throw rtl::EDatabaseError("Cannot change the name of a connected database");
  databaseName_ = std::move(name);
}

void Database::SetSessionName(std::string name) {
  if (Connected()) throw rtl::EDatabaseError("Cannot change the session of a connected database");
  sessionName_ = std::move(name);
}

void Database::SetParams(const rtl::StringList& params) {
  if (Connected()) throw rtl::EDatabaseError("Cannot change the parameters of a connected database");
  params_.Assign(params);
}

void Database::SetHandle(VelorHostDb* handle) {
  if (handle == handle_ && handle) return;
  if (handle) {
    const char* session = handle->session_name ? handle->session_name : "";
    if (!rtl::SameText(session, sessionName_))
      throw rtl::EDatabaseError("The database handle belongs to session '" + std::string(session) +
                                "', not to session '" + sessionName_ + "'");
    if (!handle->conn || PQstatus(handle->conn) != CONNECTION_OK)
      throw rtl::EDatabaseError("The database handle has no open connection");
  }
  Close();
  if (!handle) return;
  Attach(handle->conn);  // raises before anything is bound
  handle_ = handle;
  conn_ = handle->conn;
  ownConnection_ = false;
}

void Database::Attach(PGconn* conn) {
  CheckConnection(conn);
  extraTypes_.clear();
  // Once per session: DBSync binds the same handle twice. Its server process tells it from another connection that
  // libpq made where a closed one was.
  if (conn == packagesConn_ && PQbackendPID(conn) == packagesPid_) return;
  PgResult settings = ExecInternal(conn, kSessionSettings);
  std::vector<std::pair<std::string, std::string>> saved;
  for (int i = 0; i < PQntuples(settings.get()); ++i)
    saved.emplace_back(PQgetvalue(settings.get(), i, 0), PQgetvalue(settings.get(), i, 1));
  SetUpSession(conn);
  sessionSettings_ = std::move(saved);
}

void Database::CheckConnection(PGconn* conn) {
  // The quoting the system's texts rely on (quotes doubled, backslashes literal).
  const char* scs = PQparameterStatus(conn, "standard_conforming_strings");
  if (!scs || std::string_view(scs) != "on")
    throw rtl::EDatabaseError("The connection must have standard_conforming_strings on");
}

void Database::SetUpSession(PGconn* conn) {
  ExecInternal(conn, std::string(SessionSetup()).c_str());
  PackageRegistry packages;
  PgResult r = ExecInternal(conn, std::string(PackageRegistry::LoadQuery()).c_str());
  for (int i = 0; i < PQntuples(r.get()); ++i) packages.Add(PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1));
  packages_ = std::move(packages);
  packagesGeneration_ = NextGeneration();
  packagesConn_ = conn;
  packagesPid_ = PQbackendPID(conn);
}

void Database::Open() {
  if (Connected()) return;
  if (!HasConnectionKeys(params_))
    throw rtl::EDatabaseError("Database '" + databaseName_ + "' has no connection parameters");
  ConnParams cp = MapParams(params_);
  std::vector<const char*> keys, values;
  for (size_t i = 0; i < cp.keys.size(); ++i) {
    keys.push_back(cp.keys[i].c_str());
    values.push_back(cp.values[i].c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (conn) PQfinish(conn);
    std::vector<std::string> secrets;
    for (size_t i = 0; i < cp.keys.size(); ++i)
      if (cp.keys[i] == "password") secrets.push_back(cp.values[i]);
    throw rtl::EDBEngineError(ScrubSecrets(message, secrets), "08001");
  }
  try {
    Attach(conn);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  conn_ = conn;
  ownConnection_ = true;
  if (AfterConnect) {
    try {
      AfterConnect(*this);
    } catch (...) {
      Close();
      throw;
    }
  }
}

void Database::Close() {
  CloseDataSets();
  ForgetConnection();
}

void Database::ForgetConnection() {
  if (ownConnection_ && conn_) {
    ForgetPreparedStatements(conn_);
    PQfinish(conn_);
    packagesConn_ = nullptr;
  }
  conn_ = nullptr;
  handle_ = nullptr;
  ownConnection_ = false;
  transactionOpen_ = false;
  lostUntold_ = false;
  extraTypes_.clear();
}

void Database::CloseDataSets() {
  // Closing unregisters: work on a copy.
  std::vector<data::DataSet*> sets = dataSets_;
  for (data::DataSet* ds : sets) ds->Close();
  dataSets_.clear();
}

void Database::RegisterDataSet(data::DataSet* ds) {
  if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end()) dataSets_.push_back(ds);
}

void Database::UnregisterDataSet(data::DataSet* ds) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

PGconn* Database::CheckedConnection() {
  if (!conn_) {
    if (!HasConnectionKeys(params_)) throw rtl::EDatabaseError("Database '" + databaseName_ + "' is not connected");
    Open();
  }
  if (std::exchange(lostUntold_, false))
    throw rtl::EDBEngineError(ConnectionLostMessage(), "08006", "the connection was lost after the last action's answers");
  if (PQstatus(conn_) != CONNECTION_OK || !LeavePipeline(conn_)) {
    // Lost again while it is being set up: that reconnection fails, and the next action makes it again.
    if (reconnecting_)
      throw rtl::EDBEngineError(ConnectionLostMessage(), "08006", "the connection was lost while it was set up again");
    Reconnect();
  }
  else if (transactionOpen_ && !data::InTransaction(conn_)) transactionOpen_ = false;  // ended by a statement
  return conn_;
}

// The connection went away. A transaction still open was lost as a whole, so its frame gets the
// lost-connection error until it ends; after that the next action resets the same connection
// object (the host's as well: it is the handle the host handed over) and sets the session up again,
// leaving the datasets and their pending edits as they are.
void Database::Reconnect() {
  if (transactionOpen_) throw rtl::EDBEngineError(ConnectionLostMessage(), "08006", "the connection was lost during a transaction");
  ForgetPreparedStatements(conn_);
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string reason = PQerrorMessage(conn_);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    throw rtl::EDBEngineError(ReconnectFailedMessage(), "08001", reason);
  }
  reconnecting_ = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{reconnecting_};
  std::string reason;
  try {
    SetUpAgain();
    return;
  } catch (const rtl::EDBEngineError& e) {
    reason = e.Details().empty() ? e.Message() : e.Details();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // Never a session without all it carried: this one counts as lost, the settings are kept as they were, and the next
  // action makes the session again with all of them.
  ForgetPreparedStatements(conn_);
  Cut(conn_);
  throw rtl::EDBEngineError(ReconnectFailedMessage(), "08001", reason);
}

// The new session gets what the lost one carried: the layer's own setup, the host's national-language procedure, the
// settings saved when it was bound (time zone, test clock, company), then the system's own steps.
void Database::SetUpAgain() {
  packagesConn_ = nullptr;
  extraTypes_.clear();
  CheckConnection(conn_);
  SetUpSession(conn_);
  // A connection of its own sets them in AfterConnect, as it did the first time.
  const bool hostNls = std::any_of(sessionSettings_.begin(), sessionSettings_.end(),
                                   [](const auto& s) { return s.first == kHostNlsMark; });
  if (hostNls && !(ownConnection_ && AfterConnect)) ExecInternal(conn_, kHostNls);
  for (const auto& [name, value] : sessionSettings_)
    ExecInternalParams(conn_, "SELECT pg_catalog.set_config($1, $2, false)", {name, value});
  if (ownConnection_ && AfterConnect) AfterConnect(*this);
  if (AfterReconnect) AfterReconnect(*this);
}

bool Database::InTransaction() const {
  return conn_ && (data::InTransaction(conn_) || (transactionOpen_ && PQstatus(conn_) != CONNECTION_OK));
}

void Database::StartTransaction() {
  PGconn* conn = CheckedConnection();
  if (data::InTransaction(conn)) throw rtl::EDatabaseError("A transaction is already active");
  ExecInternal(conn, "BEGIN");
  Begun();
}

void Database::Begun() {
  transactionOpen_ = true;
  ++transactionSerial_;
}

void Database::Commit() {
  if (conn_ && PQstatus(conn_) != CONNECTION_OK) {
    transactionOpen_ = false;
    throw rtl::EDBEngineError(ConnectionLostMessage(), "08006", "the connection was lost before the commit was sent");
  }
  if (!InTransaction()) throw rtl::EDatabaseError("No transaction is active");
  transactionOpen_ = false;
  CommitTransaction(conn_);
}

void Database::Rollback() {
  if (!InTransaction()) throw rtl::EDatabaseError("No transaction is active");
  transactionOpen_ = false;
  ExecInternal(conn_, "ROLLBACK");
}

ColumnType Database::TypeOf(Oid type, int typmod) {
  ColumnType c;
  switch (type) {
    case oid::kInt2: c.type = FieldType::SmallInt; return c;
    case oid::kInt4: c.type = FieldType::Integer; return c;
    case oid::kInt8: c.type = FieldType::LargeInt; return c;
    case oid::kOid: c.type = FieldType::LargeInt; return c;
    case oid::kFloat4:
    case oid::kFloat8: c.type = FieldType::Float; return c;
    case oid::kNumeric:
      c.type = FieldType::Float;
      if (typmod >= 4) {
        c.precision = ((typmod - 4) >> 16) & 0xffff;
        c.scale = (typmod - 4) & 0xffff;
        if (c.scale >= 1 && c.scale <= 4 && c.precision <= 18) c.type = FieldType::BCD;
      }
      return c;
    case oid::kBool: c.type = FieldType::Boolean; return c;
    case oid::kDate:
    case oid::kTimestamp:
    case oid::kTimestamptz: c.type = FieldType::DateTime; return c;
    case oid::kTime: c.type = FieldType::Time; return c;
    case oid::kVarchar:
    case oid::kBpchar:
      c.type = FieldType::String;
      c.size = typmod >= 4 ? typmod - 4 : 0;
      return c;
    case oid::kChar: c.type = FieldType::String; c.size = 1; return c;
    case oid::kName:
    case oid::kUnknown: c.type = FieldType::String; return c;
    case oid::kText: c.type = FieldType::Memo; return c;
    case oid::kBytea: c.type = FieldType::Blob; return c;
    default: break;
  }
  // orafce's varchar2 and other extension types: read by their category, once per connection.
  if (auto it = extraTypes_.find(type); it != extraTypes_.end()) {
    c = it->second;
    if (c.type == FieldType::String) c.size = typmod >= 4 ? typmod - 4 : 0;
    return c;
  }
  c.type = FieldType::String;
  if (conn_) {
    PgResult r = ExecInternalParams(conn_, "SELECT typcategory, typlen FROM pg_catalog.pg_type WHERE oid = $1",
                                    {std::to_string(type)});
    if (PQntuples(r.get()) == 1) {
      switch (PQgetvalue(r.get(), 0, 0)[0]) {
        case 'N': c.type = FieldType::Float; break;
        case 'D': c.type = FieldType::DateTime; break;
        case 'B': c.type = FieldType::Boolean; break;
        default: c.type = FieldType::String; break;
      }
    }
  }
  extraTypes_[type] = c;
  if (c.type == FieldType::String) c.size = typmod >= 4 ? typmod - 4 : 0;
  return c;
}

}  // namespace data
