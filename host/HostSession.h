#pragma once
// What the host stand-in does around a module: its connection with the session rows left on it, and
// the module loaded with RTLD_LOCAL and attached to a presenter. Shared by velor-host, its tests and
// the load benchmark.

#include <libpq-fe.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/HostHandle.h"
#include "platform/ui/script/VelorHostAttach.h"

namespace host {

// A failure of the host itself (no database, no module, no such export): exit code 2.
class EHostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One whose reason the module has already reported.
class EHostReported : public EHostFailure {
 public:
  using EHostFailure::EHostFailure;
};

// What the host runs on every connection it opens, before any module sees it: the installation's
// national-language settings (numbers written and read with ',' and '.', dates day first). A module
// bound to such a handle runs no NLS procedure of its own. Raises EHostFailure.
void PrepareHostSession(PGconn* conn);

// The connection the host hands to the module; prepared as above.
class HostConnection {
 public:
  explicit HostConnection(const std::string& conninfo);  // raises EHostFailure
  ~HostConnection();
  HostConnection(const HostConnection&) = delete;
  HostConnection& operator=(const HostConnection&) = delete;

  PGconn* Conn() const { return conn_; }
  VelorHostDb* Handle() { return &handle_; }
  // The session rows "*BDE*NAME" = VALUE, numbered in this order (n_value 1, 2, ...).
  void LeaveSessionParams(const std::vector<std::pair<std::string, std::string>>& params);
  // The server's clock, for this connection, runs that many seconds ahead of the workstation's
  // (negative: behind); the connection's time zone becomes the workstation's for that.
  void SetClockOffset(long seconds);
  void Exec(const std::string& sql);

 private:
  PGconn* conn_ = nullptr;
  VelorHostDb handle_{};
};

using DBSyncFn = void (*)(void*, VelorHostDb*, void*);
using LibExitFn = void (*)();
using WindowEntryFn = void (*)(void*, int);

// A module loaded with dlopen(RTLD_NOW | RTLD_LOCAL); closed (after its unload steps) when the object goes.
class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path);  // raises EHostFailure
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  void* Symbol(const std::string& name) const;   // nullptr when absent
  void* Require(const std::string& name) const;  // raises EHostFailure when absent
  // Raises EHostFailure when the module refuses the options, EHostReported when it refuses the
  // script (its reason went to options.report).
  void Attach(const VelorHostOptions& options);
  const VelorHostModule& Attached() const { return module_; }
  int Finish() const { return module_.finish ? module_.finish() : 0; }
  std::string State(const std::string& key) const;
  void Close();  // unload steps, then dlclose; also done by the destructor

  DBSyncFn DBSync = nullptr;
  LibExitFn LibExit = nullptr;

 private:
  void* handle_ = nullptr;
  VelorHostModule module_{};
  std::string path_;
};

}  // namespace host
