/*
 * Opens the PostgreSQL connection a module works on and loads the module with dlopen. A connection
 * is handed out only once its session settings have succeeded; session rows and a shifted clock
 * can be added afterwards. Attaching a loaded module fills the callback table that the state query
 * and the closing steps go through. Failures are raised as EHostFailure.
 */
#include "host/HostSession.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace host {

void PrepareHostSession(PGconn* conn) {
  PGresult* r = PQexec(conn, "CALL velor.set_nls_parameters()");
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // The text is copied before PQclear, because libpq frees it with the result.
  std::string e = PQresultErrorMessage(r);
  PQclear(r);
  while (!e.empty() && e.back() == '\n') e.pop_back();
  if (!ok) throw EHostFailure("cannot set the session's national-language settings: " + e);
}

HostConnection::HostConnection(const std::string& conninfo) {
  conn_ = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    // A failed PQconnectdb still returns an object that PQfinish must free, and the message goes
    // with it, so it is copied first.
    std::string e = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
    throw EHostFailure("cannot connect to the database: " + e);
  }
  handle_.session_name = "Default";
  handle_.conn = conn_;
  // A constructor that throws gets no destructor call, so the connection is closed here before the
  // error goes on.
  try {
    PrepareHostSession(conn_);
  } catch (...) {
    PQfinish(conn_);
    conn_ = nullptr;
    throw;
  }
}

HostConnection::~HostConnection() {
  if (conn_) PQfinish(conn_);
}

void HostConnection::Exec(const std::string& sql) {
  PGresult* r = PQexec(conn_, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  std::string e = PQresultErrorMessage(r);
  PQclear(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    while (!e.empty() && e.back() == '\n') e.pop_back();
    throw EHostFailure(e);
  }
}

void HostConnection::LeaveSessionParams(const std::vector<std::pair<std::string, std::string>>& params) {
  int n = 0;
  for (const auto& [name, value] : params) {
    const std::string nome = "*BDE*" + name;
    // The first pair gets n_value 1; the number travels as text and the server converts it.
    const std::string ordem = std::to_string(++n);
    const char* values[3] = {nome.c_str(), ordem.c_str(), value.c_str()};
    PGresult* r = PQexecParams(conn_, "INSERT INTO velor.velor_session (name, n_value, c_value) VALUES ($1, $2, $3)", 3,
                               nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    std::string e = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw EHostFailure("cannot leave the session row " + nome + ": " + e);
  }
}

void HostConnection::SetClockOffset(long seconds) {
  // Ahead of this workstation's clock: the server's local time is taken in the workstation's zone.
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  const long off = local.tm_gmtoff;
  char zone[32];
  // An offset of -10800 seconds gives "-03:00" and 19800 gives "+05:30"; the sign is written apart
  // so that -1800 still gives "-00:30".
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", off < 0 ? '-' : '+', std::labs(off) / 3600,
                std::labs(off) % 3600 / 60);
  Exec(std::string("SET TIME ZONE INTERVAL '") + zone + "' HOUR TO MINUTE");
  Exec("SET compat.clock_offset = '" + std::to_string(seconds) + "'");
}

LoadedModule::LoadedModule(const std::string& path) : path_(path) {
  // RTLD_NOW makes an unresolved function fail here instead of at a later call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    throw EHostFailure("cannot load the module " + path + ": " + (e ? e : "?"));
  }
  DBSync = reinterpret_cast<DBSyncFn>(Require("DBSync"));
  LibExit = reinterpret_cast<LibExitFn>(Require("LibExit"));
}

LoadedModule::~LoadedModule() { Close(); }

// After Close the handle is null, and dlsym on a null handle would search the whole program on
// Linux.
void* LoadedModule::Symbol(const std::string& name) const { return handle_ ? dlsym(handle_, name.c_str()) : nullptr; }

void* LoadedModule::Require(const std::string& name) const {
  void* p = Symbol(name);
  if (!p) throw EHostFailure("the module " + path_ + " has no export " + name);
  return p;
}

void LoadedModule::Attach(const VelorHostOptions& options) {
  auto attach = reinterpret_cast<VelorHostAttachFn>(Require("velor_host_attach"));
  const int r = attach(&options, &module_);
  if (r == -2) throw EHostReported("the module " + path_ + " refused the script");
  if (r != 0) throw EHostFailure("the module " + path_ + " refused the presenter");
}

std::string LoadedModule::State(const std::string& key) const {
  return module_.state ? module_.state(key.c_str()) : "";
}

void LoadedModule::Close() {
  if (!handle_) return;
  // The unload callback is code inside the library, so it must run before dlclose; the null handle
  // then makes the destructor's second call do nothing.
  if (module_.unload) module_.unload();
  module_ = {};
  dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace host
