#include "platform/data/AdvisoryLock.h"

#include "platform/data/Database.h"
#include "platform/data/PgDriver.h"

namespace data {

// The key is hashed by the server: two keys that share a hash only take turns needlessly.
AdvisoryLock::AdvisoryLock(Database& db, int kind, const std::string& key)
    : db_(db), kind_(std::to_string(kind)), key_(key) {
  ExecInternalParams(db_.CheckedConnection(), "SELECT pg_advisory_lock($1::int4, hashtext($2::text))", {kind_, key_});
  held_ = true;
}

AdvisoryLock::AdvisoryLock(Database& db, int kind, const std::string& key, Taken)
    : db_(db), kind_(std::to_string(kind)), key_(key), held_(true) {}

// Never waits on the server: a session blocked in a lock wait could not be called back to the person who is
// waiting, so the caller asks again on its own clock.
std::unique_ptr<AdvisoryLock> AdvisoryLock::Try(Database& db, int kind, const std::string& key) {
  const PgResult r = ExecInternalParams(
      db.CheckedConnection(), "SELECT pg_try_advisory_lock($1::int4, hashtext($2::text))", {std::to_string(kind), key});
  if (std::string(PQgetvalue(r.get(), 0, 0)) != "t") return nullptr;
  return std::unique_ptr<AdvisoryLock>(new AdvisoryLock(db, kind, key, Taken{}));
}

void AdvisoryLock::ForTransaction(Database& db, int kind, const std::string& key) {
  ExecInternalParams(db.CheckedConnection(), "SELECT pg_advisory_xact_lock($1::int4, hashtext($2::text))",
                     {std::to_string(kind), key});
}

void AdvisoryLock::Release() noexcept {
  if (!held_) return;
  held_ = false;
  PGconn* conn = db_.Connection();
  if (!conn || PQstatus(conn) != CONNECTION_OK) return;
  try {
    ExecInternalParams(conn, "SELECT pg_advisory_unlock($1::int4, hashtext($2::text))", {kind_, key_});
  } catch (...) {
    // Only a broken session refuses, and its locks went with it.
  }
}

}  // namespace data
