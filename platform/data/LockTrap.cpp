#include "platform/data/LockTrap.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/PgDriver.h"
#include "platform/data/Trap.h"
#include "platform/rtl/ModalWatch.h"

namespace data {

namespace {

// What the session holds beyond a plain read's share locks on what it read and its transaction's own virtual id:
// rows it wrote or locked (its transaction id), a table lock, an advisory lock.
constexpr const char* kHeldLocks =
    "SELECT locktype || ' ' || mode || ' ' || CASE locktype"
    " WHEN 'relation' THEN relation::regclass::text"
    " WHEN 'advisory' THEN 'key ' || CASE objsubid WHEN 1 THEN ((classid::int8 << 32) | objid::int8)::text"
    "   ELSE '(' || classid || ', ' || (objid::int8 - CASE WHEN objid::int8 > 2147483647 THEN 4294967296 ELSE 0 END)"
    "   || ')' END"
    " WHEN 'transactionid' THEN 'of rows written or locked'"
    " ELSE concat_ws(' ', relation::regclass::text, page, tuple, classid, objid, objsubid) END"
    " FROM pg_catalog.pg_locks"
    " WHERE pid = pg_catalog.pg_backend_pid() AND granted AND locktype <> 'virtualxid'"
    " AND NOT (locktype = 'relation' AND mode = 'AccessShareLock')"
    " ORDER BY 1";

// The trap's setting (Trap.h), read at each box, so that a test can list what it shows.
const char* Setting() { return TrapSetting("VELOR_LOCK_TRAP"); }

void Read(PGconn* conn, std::vector<std::string>& out) {
  const PgResult r(PQexec(conn, kHeldLocks));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) return;
  for (int i = 0; i < PQntuples(r.get()); ++i) out.emplace_back(PQgetvalue(r.get(), i, 0));
}

// Read without disturbing the session: inside a transaction under a savepoint of its own, rolled back, so that what
// the look-up takes goes with it and a refusal leaves the transaction as it was.
void HeldLocks(PGconn* conn, std::vector<std::string>& out) {
  if (PQstatus(conn) != CONNECTION_OK || PQpipelineStatus(conn) != PQ_PIPELINE_OFF) return;
  switch (PQtransactionStatus(conn)) {
    case PQTRANS_IDLE: return Read(conn, out);
    case PQTRANS_INTRANS:
      if (PQresultStatus(PgResult(PQexec(conn, "SAVEPOINT velor_lock_trap")).get()) != PGRES_COMMAND_OK) return;
      Read(conn, out);
      PgResult(PQexec(conn, "ROLLBACK TO SAVEPOINT velor_lock_trap; RELEASE SAVEPOINT velor_lock_trap"));
      return;
    case PQTRANS_INERROR:
      out.emplace_back("a transaction the server failed, whose locks stand until it is rolled back");
      return;
    default: return;
  }
}

void Watch(std::string_view what) {
  const char* setting = Setting();
  if (!setting) return;
  std::vector<std::string> locks;
  std::vector<PGconn*> asked;
  for (Database* db : AllDatabases()) {
    PGconn* conn = db->Connection();
    if (!conn || std::find(asked.begin(), asked.end(), conn) != asked.end()) continue;
    asked.push_back(conn);
    HeldLocks(conn, locks);
  }
  if (locks.empty()) return;
  std::string held;
  for (const std::string& l : locks) held += (held.empty() ? "" : "; ") + l;
  Spring(setting, "Lock trap: '" + std::string(what) + "' is shown while the session holds " + held +
                      ": a desk that needs it waits on the person (end the transaction first, then speak)");
}

}  // namespace

void ArmLockTrap() {
  static const bool armed = [] {
    if (Setting()) rtl::SetModalWatch(&Watch);
    return true;
  }();
  (void)armed;
}

}  // namespace data
