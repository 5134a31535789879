// Fetching 100,000 rows of 10 columns through the data layer (open, then every value read as its
// field type) against bare libpq (PQexec, then every value read). Counters: bytes held per cell
// once the rows are in (the layer's rows; libpq's PGresult).
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/data/Database.h"
#include "platform/data/Query.h"

namespace {

// Tied to kSql: kRows is the upper limit of its generate_series and kCols the length of its select
// list. Both benchmarks fail the run when the row count differs.
constexpr int kRows = 100000, kCols = 10;
// The order of the columns is fixed by the typed reads f[0] to f[9] in BM_DataLayerFetch. Row g =
// 7, for example, gives id 7, qty 14, amount 0.875, price 7.00, kind '0', flag false and big 7000.
const char* kSql =
    "select g id, g * 2 qty, g * 0.125 amount, cast(g % 1000 as numeric(15,2)) price, 'item ' || g name, "
    "'descricao ' || (g % 97) descr, timestamp '2024-01-01' + g * interval '1 minute' moment, "
    "cast(g % 7 as varchar(1)) kind, g % 3 = 0 flag, cast(g as bigint) * 1000 big from generate_series(1, 100000) g";

std::string g_server, g_dbname;

// On failure prints the reason and returns null with nothing left to close; otherwise the caller
// owns the connection and must call PQfinish.
PGconn* Connect() {
  PGconn* c = PQconnectdb((g_server + " user=velor_app dbname=" + g_dbname).c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(c));
    PQfinish(c);
    return nullptr;
  }
  return c;
}

// Succeeds only on PGRES_COMMAND_OK, so a statement that returns rows would count as failed. It
// connects to the postgres database because a database cannot be dropped from a session of its
// own.
bool Admin(const std::string& sql) {
  PGconn* c = PQconnectdb((g_server + " user=velor_admin dbname=postgres").c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
  }
  PQfinish(c);
  return ok;
}

// Counts the whole process, so only the difference between two readings means something.
size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_BareLibpqFetch(benchmark::State& state) {
  PGconn* conn = Connect();
  if (!conn) return state.SkipWithError("no connection");
  double perCell = 0;
  for (auto _ : state) {
    PGresult* r = PQexec(conn, kSql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != kRows) {
      PQclear(r);
      state.SkipWithError("query failed");
      break;
    }
    // Every value is touched, as in the data layer's run, but PQgetvalue only points into the
    // result and converts nothing.
    for (int i = 0; i < kRows; ++i)
      for (int c = 0; c < kCols; ++c) benchmark::DoNotOptimize(PQgetvalue(r, i, c));
    perCell = static_cast<double>(PQresultMemorySize(r)) / (kRows * kCols);
    PQclear(r);
  }
  state.counters["bytes_per_cell"] = perCell;
  PQfinish(conn);
}

void BM_DataLayerFetch(benchmark::State& state) {
  PGconn* conn = Connect();
  if (!conn) return state.SkipWithError("no connection");
  // Declared outside the inner block so that it outlives the Database that holds its address.
  VelorHostDb handle{"Default", conn};
  double perCell = 0;
  {
    // The block ends the query and the database before PQfinish closes the connection they use.
    data::Database db(nullptr);
    db.SetDatabaseName("Data_Base");
    db.SetHandle(&handle);
    data::Query q(nullptr);
    q.SetDatabaseName("data_base");
    q.SetSQL(kSql);
    for (auto _ : state) {
      // Lets go of the previous iteration's rows before the heap is read; otherwise they would be
      // part of the starting figure and the growth would come out too small.
      q.Close();
      const size_t before = HeapInUse();
      q.Open();
      perCell = static_cast<double>(HeapInUse() - before) / (kRows * kCols);
      data::Field* f[kCols];
      // The fields are looked up once after each opening, so the row loop pays for reading values
      // and not for finding columns.
      for (int c = 0; c < kCols; ++c) f[c] = q.Fields(c);
      for (q.First(); !q.Eof(); q.Next()) {
        benchmark::DoNotOptimize(f[0]->AsInteger());
        benchmark::DoNotOptimize(f[1]->AsInteger());
        benchmark::DoNotOptimize(f[2]->AsFloat());
        benchmark::DoNotOptimize(f[3]->AsCurrency());
        benchmark::DoNotOptimize(f[4]->AsString());
        benchmark::DoNotOptimize(f[5]->AsString());
        benchmark::DoNotOptimize(f[6]->AsDateTime());
        benchmark::DoNotOptimize(f[7]->AsString());
        benchmark::DoNotOptimize(f[8]->AsBoolean());
        benchmark::DoNotOptimize(f[9]->AsLargeInt());
      }
      if (q.RecordCount() != kRows) {
        state.SkipWithError("query failed");
        break;
      }
    }
  }
  state.counters["bytes_per_cell"] = perCell;
  PQfinish(conn);
}

}  // namespace

BENCHMARK(BM_BareLibpqFetch)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DataLayerFetch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Without a server the run is skipped with exit code 0, not reported as a failure. Otherwise it
// works in a database named after the process id, copied from the template and dropped at the end;
// FORCE ends sessions still connected to it.
int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  if (!server || !*server) {
    std::printf("bench_fetch: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  g_server = server;
  g_dbname = "bench_f_" + std::to_string(getpid());
  if (!Admin("CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Admin("DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
