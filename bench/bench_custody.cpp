// The cheque-custody files through finpayments' entry points on the host's windows: a remittance of
// 10,000 cheques (the host's stored query and the writer) and a return file of 10,000 lines (the
// reader's look-ups, sequence and inserts, rolled back after each run), each against the yardstick
// of writing or reading the same bytes in a plain loop.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchDb.h"
#include "bench/PeakMemory.h"
#include "epayments/U_PagamentoEletronico.h"
#include "host/custody/TF_RemessaCustodiaCheque.h"
#include "host/custody/TF_RetornoCustodiaChequeDetalhe.h"
#include "platform/data/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessPresenter.h"

namespace {

// Must equal the 10000 written out twice in kDados: the return file and the record count check
// follow this constant, while the SQL keeps its own literals.
constexpr int kCheques = 10000;

// PQexec runs the whole text as one implicit transaction, so an error in one statement leaves none
// of the rows. Batch 50 and return 60 are the keys the benchmarks open, and item ids run from
// 100001 to 110000, the same numbers WriteReturnFile puts in its lines. Only even cheques get an
// issuing client; the CASE yields NULL for the odd ones. The closing ANALYZE gives the planner
// statistics for the rows just loaded.
const char* kDados = R"SQL(
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) VALUES (5, 237, '123', 'Centro');
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, digito, nome,
  codigo_empresa_custodia, codigo_filial_custodia) VALUES (1, 5, '4567', '8', 'Conta Movimento', 4321, 12);
INSERT INTO velor_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa) VALUES (10, 'Alfa', '12345678000195', 'J');
INSERT INTO velor_fin.cheque_pre (sequencial_cheque_pre, codigo_barra, valor, data, vencimento, codigo_cliente_emitente)
  SELECT g, '23712345018' || lpad(g::text, 6, '0') || '57' || lpad(g::text, 10, '0') || '3', 100 + g / 100.0,
         '2024-01-05', '2024-03-15', CASE WHEN g % 2 = 0 THEN 10 END
    FROM generate_series(1, 10000) g;
INSERT INTO velor_fin.custodia_cheque VALUES (50, 1, '2024-02-01 14:05:09', NULL, 'A');
INSERT INTO velor_fin.custodia_cheque_item SELECT 100000 + g, 50, g, NULL FROM generate_series(1, 10000) g;
INSERT INTO velor_fin.custodia_cheque_retorno VALUES (60, 1, NULL, NULL, NULL);
ANALYZE;
)SQL";

// Set once in main before a benchmark runs. g_server carries no user or dbname, because Admin and
// AppConninfo append their own.
std::string g_server, g_dbname, g_dir;

bool Exec(const std::string& conninfo, const std::string& sql) { return bench::RunSql(conninfo, sql); }
// Connects to the postgres database, since a session cannot drop the database it is in. Pass one
// statement per call: CREATE and DROP DATABASE are refused inside the implicit transaction of a
// multi-statement text.
bool Admin(const std::string& sql) { return Exec(g_server + " user=velor_admin dbname=postgres", sql); }
std::string AppConninfo() { return g_server + " user=velor_app dbname=" + g_dbname; }

// The host's side of one process: its connection, "Data_Base" and application object.
struct Host {
  Host() {
    conn = PQconnectdb(AppConninfo().c_str());
    // The Database is given this member's address, so the handle has to stay in place for as long
    // as db exists.
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>();
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    app = std::make_unique<ui::Application>();
    app->SetPresenter(&presenter);
  }
  ~Host() {
    // Members are destroyed only after this body, which would be after PQfinish; the explicit
    // resets take down the application and then the database while the connection is still open.
    app.reset();
    db.reset();
    PQfinish(conn);
  }
  PGconn* conn;
  VelorHostDb handle{};
  ui::HeadlessPresenter presenter;
  std::unique_ptr<data::Database> db;
  std::unique_ptr<ui::Application> app;
};

std::string Remessa() { return g_dir + "/CUSTODIA50.TXT"; }
std::string Retorno() { return g_dir + "/RETORNO.RET"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_RemittanceThroughTheEntryPoint(benchmark::State& state) {
  Host host;
  for (auto _ : state) {
    auto* w = new host::custody::TF_RemessaCustodiaCheque(host.app.get());
    w->AbreLote("50");
    w->E_Arquivo->SetText(Remessa());
    // The entry point takes the address of a base-class pointer, and the address of w, a pointer
    // to the derived window, does not convert to that.
    custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = w;
    epayments::ex_remessa_custodia_cheque_bradesco(&F_RemessaCustodiaCheque);
    delete w;
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Remessa()));
}

// The writer alone: the host's window opened once, its dataset already fetched.
void BM_RemittanceWriterAlone(benchmark::State& state) {
  Host host;
  auto* w = new host::custody::TF_RemessaCustodiaCheque(host.app.get());
  w->AbreLote("50");
  w->E_Arquivo->SetText(Remessa());
  custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = w;
  for (auto _ : state) epayments::ex_remessa_custodia_cheque_bradesco(&F_RemessaCustodiaCheque);
}

// The yardstick: the same 10,002 records written one by one with stdio.
void BM_RemittancePlainLoop(benchmark::State& state) {
  // Reads the file left by the remittance benchmarks, which are registered earlier and so run
  // first.
  const std::string bytes = ReadAll(Remessa());
  const std::string path = g_dir + "/PLAIN.TXT";
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Each call writes a full 252 bytes, so the file's size has to be a multiple of 252; 10,002
    // records make 2,520,504 bytes.
    for (size_t i = 0; i < bytes.size(); i += 252) std::fwrite(bytes.data() + i, 1, 252, f);
    // fflush hands stdio's buffer to the kernel and fsync then forces it to disk; in the other
    // order the buffered tail would miss the sync.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
}

void BM_ReturnThroughTheEntryPoint(benchmark::State& state) {
  Host host;
  // Taken once the host is connected, so held_before_MB covers the connection and application. The
  // peak includes that amount too and spans all the iterations.
  const double before = bench::ResetPeakMemory();
  for (auto _ : state) {
    auto* w = new host::custody::TF_RetornoCustodiaChequeDetalhe(host.app.get());
    w->AbreRetorno("60");
    w->Q_Retorno->FieldByName("NOME_ARQUIVO").SetAsString(Retorno());
    // Opened before the import so that the rollback undoes its rows and the next iteration finds
    // return 60 as it was. The count below is read before that rollback.
    host.db->StartTransaction();
    custody::RetornoCustodiaChequeDetalhe* F_RetornoCustodiaChequeDetalhe = w;
    epayments::ex_retorno_custodia_cheque_bradesco(&F_RetornoCustodiaChequeDetalhe);
    if (w->Q_Itens->RecordCount() != kCheques) state.SkipWithError("not every line was read");
    host.db->Rollback();
    delete w;
  }
  state.counters["peak_MB"] = bench::PeakMemoryMb();
  state.counters["held_before_MB"] = before;
}

// The database's yardstick: the same 10,000 return rows sent as one COPY, plus one set-based update
// over them joined with their custody items (what the look-ups read), rolled back as above.
void BM_ReturnRowsAsOneCopyAndOneUpdate(benchmark::State& state) {
  PGconn* c = PQconnectdb(AppConninfo().c_str());
  std::string rows;
  // COPY's text form, tab between columns and newline after each row: g = 1 gives ids 900001, 60
  // and 100001. Built ahead of the loop, so its cost is not timed.
  for (int g = 1; g <= kCheques; ++g) rows += std::to_string(900000 + g) + "\t60\t" + std::to_string(100000 + g) + "\n";
  auto run = [&](const char* sql) {
    PGresult* r = PQexec(c, sql);
    // COPY ... FROM STDIN answers with PGRES_COPY_IN instead of PGRES_COMMAND_OK, so both count as
    // success. The error text belongs to the result and is read before PQclear frees it.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_COPY_IN;
    if (!ok) state.SkipWithError(PQresultErrorMessage(r));
    PQclear(r);
  };
  for (auto _ : state) {
    run("BEGIN");
    run("COPY velor_fin.custodia_cheque_retorno_item (id_custodia_retorno_item, id_custodia_cheque_retorno,"
        " id_custodia_cheque_item) FROM STDIN");
    PQputCopyData(c, rows.data(), static_cast<int>(rows.size()));
    PQputCopyEnd(c, nullptr);
    // Waits for the server to finish the COPY. Its status is not looked at here, but a failed COPY
    // aborts the transaction, so the UPDATE after it fails and run reports that.
    PQclear(PQgetResult(c));
    run("UPDATE velor_fin.custodia_cheque_retorno_item r SET id_custodia_cheque_item = i.id_custodia_cheque_item"
        "  FROM velor_fin.custodia_cheque_item i"
        " WHERE r.id_custodia_cheque_retorno = 60 AND i.id_custodia_cheque_item = r.id_custodia_cheque_item");
    run("ROLLBACK");
  }
  PQfinish(c);
}

// The yardstick: the same file read line by line, each line's key cut out.
void BM_ReturnPlainLoop(benchmark::State& state) {
  for (auto _ : state) {
    FILE* f = std::fopen(Retorno().c_str(), "rb");
    char line[512];
    long keys = 0;
    // The key fills columns 132 to 144, hence the minimum length and the offset 131. Header and
    // trailer are long enough too, but blank there, so strtol gives 0 and they are not counted.
    // Base 10 keeps the leading zeros from meaning octal: 0000000100001 reads as 100001.
    while (std::fgets(line, sizeof line, f))
      if (std::strlen(line) >= 144) keys += std::strtol(std::string(line + 131, 13).c_str(), nullptr, 10) != 0;
    std::fclose(f);
    benchmark::DoNotOptimize(keys);
  }
}

void WriteReturnFile() {
  // Columns count from 1, and each text overwrites as many blanks as it is long, so a line stays
  // at 250 characters plus CR LF as long as its fields end by column 250.
  auto line = [](std::initializer_list<std::pair<int, std::string>> fields) {
    std::string l(250, ' ');
    for (const auto& [col, text] : fields) l.replace(static_cast<size_t>(col - 1), text.size(), text);
    return l + "\r\n";
  };
  std::ofstream out(Retorno(), std::ios::binary);
  // The digits at columns 48 and 56 are the zero-padded agency 123 and account 4567 that kDados
  // inserts.
  out << line({{48, "0123"}, {56, "0000004567"}, {78, "COMPE"}});
  for (int g = 1; g <= kCheques; ++g) {
    char key[16];
    // Thirteen digits and the terminator fit the 16 bytes; g = 1 gives 0000000100001, the first
    // custody item's id.
    std::snprintf(key, sizeof key, "%013d", 100000 + g);
    out << line({{1, "01823712345000000456789700012330"}, {51, "5"}, {132, key}});
  }
  out << line({{1, std::string(47, '9')}});
}

}  // namespace

// Registration order is run order, and the plain loop needs the remittance file. With MinTime the
// library may call a function again with more iterations, repeating its setup; Iterations(5) fixes
// the count.
BENCHMARK(BM_RemittanceThroughTheEntryPoint)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RemittanceWriterAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RemittancePlainLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReturnThroughTheEntryPoint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReturnRowsAsOneCopyAndOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReturnPlainLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  // Without a server the program exits with 0, so a run lacking one counts as skipped; a database
  // that cannot be created or filled exits with 1.
  if (!server || !*server) {
    std::printf("bench_custody: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  g_server = server;
  // The process id keeps the database and the directory of simultaneous runs apart.
  g_dbname = "bench_custody_" + std::to_string(getpid());
  g_dir = (std::filesystem::temp_directory_path() / g_dbname).string();
  std::filesystem::create_directories(g_dir);
  // PostgreSQL refuses to copy a template database while other sessions are connected to it.
  if (!Admin("CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  if (!Exec(AppConninfo(), kDados)) return 1;
  WriteReturnFile();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // FORCE ends sessions still connected to the database, which would otherwise make the drop fail.
  Admin("DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  std::filesystem::remove_all(g_dir);
  return 0;
}
