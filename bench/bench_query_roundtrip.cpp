// One-row query through the whole data layer (alias, parameters, translation cache, wire, fetch,
// typed fields) against the bare libpq PQexecParams of the same statement.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/data/Database.h"
#include "platform/data/Query.h"

namespace {

// Times one-row reads three ways against a database that main creates from a template and drops
// after the run. Each benchmark opens its own connection through Connect, repeats the read and
// closes it. main must fill g_server and g_dbname before Admin or Connect is called. The two
// statements differ only in the parameter's spelling and must be edited together, or the timings
// stop being comparable.
const char* kOracleSql =
    "select c.oid id, c.relname name, c.relpages pages, c.reltuples tuples from pg_catalog.pg_class c "
    "where c.oid = :ID";
const char* kPgSql =
    "select c.oid id, c.relname name, c.relpages pages, c.reltuples tuples from pg_catalog.pg_class c "
    "where c.oid = $1";

std::string g_server, g_dbname;

// Runs one statement on a connection of its own to the postgres database, since a database cannot
// be dropped from a session inside it. Only PGRES_COMMAND_OK counts as success, so a statement
// that returns rows would report false.
bool Admin(const std::string& sql) {
  PGconn* c = PQconnectdb((g_server + " user=velor_admin dbname=postgres").c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) std::fprintf(stderr, "%s: %s", sql.c_str(), PQresultErrorMessage(r));
    PQclear(r);
  } else {
    std::fprintf(stderr, "test server: %s", PQerrorMessage(c));
  }
  PQfinish(c);
  return ok;
}

// The caller owns the connection and must PQfinish it. A failed PGconn is still an allocated
// object, so it is finished here before nullptr is returned.
PGconn* Connect() {
  PGconn* c = PQconnectdb((g_server + " user=velor_app dbname=" + g_dbname).c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(c));
    PQfinish(c);
    return nullptr;
  }
  return c;
}

// state.range(0): 1 runs the statements inside a transaction (BEGIN once before the loop).
void BM_BareLibpq(benchmark::State& state) {
  PGconn* conn = Connect();
  if (!conn) return state.SkipWithError("no connection");
  // With 0 every statement commits by itself. With 1 the transaction is left open and the server
  // rolls it back when PQfinish ends the session.
  if (state.range(0)) PQclear(PQexec(conn, "BEGIN"));
  const char* values[1] = {"1259"};
  for (auto _ : state) {
    // Null types let the server infer the parameter's type, null formats send it as text, and the
    // final 0 asks for text results.
    PGresult* r = PQexecParams(conn, kPgSql, 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
      PQclear(r);
      state.SkipWithError("query failed");
      break;
    }
    for (int c = 0; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
    PQclear(r);
  }
  PQfinish(conn);
}

// The floor of Oracle's statement-level atomicity: savepoint, statement and release in one
// pipelined round trip, by hand.
void BM_BareLibpqSavepointPipeline(benchmark::State& state) {
  PGconn* conn = Connect();
  if (!conn) return state.SkipWithError("no connection");
  // SAVEPOINT is only allowed inside a transaction block.
  PQclear(PQexec(conn, "BEGIN"));
  const char* values[1] = {"1259"};
  for (auto _ : state) {
    PQenterPipelineMode(conn);
    PQsendQueryParams(conn, "SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryParams(conn, kPgSql, 1, nullptr, values, nullptr, nullptr, 0);
    PQsendQueryParams(conn, "RELEASE SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn);
    // In pipeline mode each statement's results end with a null, so the inner loop stops three
    // times, once per statement.
    for (int k = 0; k < 3; ++k)
      while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
          for (int c = 0; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
        PQclear(r);
      }
    // The sync result has no null after it. It must be read before PQexitPipelineMode, which fails
    // while results are pending.
    PQclear(PQgetResult(conn));  // the sync
    PQexitPipelineMode(conn);
  }
  PQfinish(conn);
}

void BM_DataLayerQuery(benchmark::State& state) {
  PGconn* conn = Connect();
  if (!conn) return state.SkipWithError("no connection");
  VelorHostDb handle{"Default", conn};
  {
    // The inner block destroys q and then db before PQfinish closes the connection they work on.
    data::Database db(nullptr);
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&handle);
    data::Query q(nullptr);
    q.SetDatabaseName("data_base");
    q.SetSQL(kOracleSql);
    if (state.range(0)) db.StartTransaction();
    for (auto _ : state) {
      q.Close();
      q.ParamByName("ID").SetAsInteger(1259);
      q.Open();
      if (q.RecordCount() != 1) {
        state.SkipWithError("query failed");
        break;
      }
      // The typed getters put text conversion into the measured time, which the bare libpq loops
      // do not have.
      benchmark::DoNotOptimize(q.FieldByName("ID").AsLargeInt());
      benchmark::DoNotOptimize(q.FieldByName("NAME").AsString());
      benchmark::DoNotOptimize(q.FieldByName("PAGES").AsInteger());
      benchmark::DoNotOptimize(q.FieldByName("TUPLES").AsFloat());
    }
  }
  PQfinish(conn);
}

}  // namespace

BENCHMARK(BM_BareLibpq)->ArgName("in_transaction")->Arg(0)->Arg(1)->MinTime(2.0);
BENCHMARK(BM_BareLibpqSavepointPipeline)->MinTime(2.0);
BENCHMARK(BM_DataLayerQuery)->ArgName("in_transaction")->Arg(0)->Arg(1)->MinTime(2.0);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  // Exit code 0 makes a run without a server count as skipped, not failed.
  if (!server || !*server) {
    std::printf("bench_query_roundtrip: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  g_server = server;
  // The process id keeps simultaneous runs apart: process 4242 uses bench_q_4242.
  g_dbname = "bench_q_" + std::to_string(getpid());
  if (!Admin("CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // FORCE ends sessions still connected to the database, which would otherwise make the drop fail.
  Admin("DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
