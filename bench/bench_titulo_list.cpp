// The payable-title list opened with its default filters on 10,000 and on 100,000 generated titles
// and shown by the Qt presenter, against the same statement (as the data layer sends it, with the
// same parameter values) run by bare libpq and shown in a plain QTableView through a model that
// reads the result on demand. Each side's peak resident memory counts from what the process held
// when that side started (rss_before_MB).
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchDb.h"
#include "bench/PeakMemory.h"
#include "bench/PgResultModel.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/data/StatementObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/QtPresenter.h"

namespace {

std::string g_server, g_dbname;

bool Run(const std::string& conninfo, const std::string& sql) { return bench::RunSql(conninfo, sql); }
std::string App() { return g_server + " user=velor_app dbname=" + g_dbname; }

// Three companies, ten suppliers and 100,000 open titles due within a year, which the default
// filters list: 10,000 of species DUP, 90,000 of species TIT. Which species the user may see
// (Especies) sets the size of the list.
const char* kDados = R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice)
  SELECT g, 'Empresa ' || g, 1 FROM generate_series(1, 3) g;
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO');
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia)
  SELECT g, 'Fornecedor ' || g || ' Ltda', 'Forn ' || g FROM generate_series(1, 10) g;
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento,
    data_vencimento_original, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice,
    codigo_empresa_local, usuario_criacao, data_baixa, valor_pago)
  SELECT g, 1 + g % 10, current_date - 400 + g % 30, current_date + 1 + g % 365, current_date + 1 + g % 365,
         100 + g % 1000, 'NF-' || g, CASE WHEN g <= 10000 THEN 1 ELSE 2 END, 1 + g % 3, 1, 1 + g % 3, 'VELOR_APP',
         NULL, 0
    FROM generate_series(1, 100000) g;
ANALYZE;
)SQL";

// The species the user may see: DUP alone lists 10,000 titles, with TIT all 100,000.
bool Especies(int linhas) {
  return Run(g_server + " user=velor_admin dbname=" + g_dbname,
             std::string("DELETE FROM velor_fin.especie_titulo_usuario;"
                         "INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP')") +
                 (linhas > 10000 ? ", (2, 'VELOR_APP')" : ""));
}

struct Ambiente {
  PGconn* conn = nullptr;
  VelorHostDb handle{};
  data::Database* db = nullptr;
  ui::qt::QtPresenter presenter;
  ui::Application app;
  Ambiente() {
    conn = PQconnectdb(App().c_str());
    handle = VelorHostDb{"Default", conn};
    db = new data::Database(&app);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    app.SetPresenter(&presenter);
  }
  ~Ambiente() { PQfinish(conn); }
};

// The list statement as the layer sends it, and its parameter values, seen on the list's first open.
struct Enviado {
  std::string sql;
  std::vector<std::optional<std::string>> valores;
};
std::map<int64_t, Enviado> g_enviados;  // by the number of titles listed

void BM_ListaDeTitulos(benchmark::State& state) {
  if (!Especies(static_cast<int>(state.range(0)))) return state.SkipWithError("species not set");
  Enviado& enviado = g_enviados[state.range(0)];
  Ambiente amb;
  int linhas = 0, envios = 0;
  const double antes = bench::ResetPeakMemory();
  for (auto _ : state) {
    data::SetStatementObserver([&](const data::StatementEvent& e) {
      if (e.systemText.find("FROM VELOR_FIN.TITULO_PAGAR T") == std::string::npos || e.pgStatements.empty()) return;
      ++envios;
      enviado.sql = e.pgStatements.back();
      enviado.valores.clear();
      for (const data::StatementParam& p : e.params) enviado.valores.push_back(p.wire);
    });
    auto* f = ui::CreateForm<payables::TF_Titulo_Pagar>(&amb.app);
    f->Show();
    QCoreApplication::processEvents();
    linhas = f->Q_TituloPagar->RecordCount();
    data::SetStatementObserver({});
    f->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = linhas;
  state.counters["statements"] = benchmark::Counter(envios, benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MB"] = bench::PeakMemoryMb();
  state.counters["rss_before_MB"] = antes;
}

// The same opening without showing: what the data layer alone costs.
void BM_ConsultaSemJanela(benchmark::State& state) {
  if (!Especies(static_cast<int>(state.range(0)))) return state.SkipWithError("species not set");
  Ambiente amb;
  int linhas = 0;
  for (auto _ : state) {
    auto* f = ui::CreateForm<payables::TF_Titulo_Pagar>(&amb.app);
    f->Q_TituloPagar->Open();
    linhas = f->Q_TituloPagar->RecordCount();
    f->Free();
  }
  state.counters["rows"] = linhas;
}

void BM_LibpqNumaQTableView(benchmark::State& state) {
  if (!Especies(static_cast<int>(state.range(0)))) return state.SkipWithError("species not set");
  const Enviado& enviado = g_enviados[state.range(0)];
  if (enviado.sql.empty()) return state.SkipWithError("run together with BM_ListaDeTitulos (it records the statement)");
  PGconn* conn = PQconnectdb(App().c_str());
  PQexec(conn, "SET search_path = compat_oracle, compat, oracle, pg_catalog, public");
  int linhas = 0;
  const double antes = bench::ResetPeakMemory();
  for (auto _ : state) {
    std::vector<const char*> v;
    for (auto& x : enviado.valores) v.push_back(x ? x->c_str() : nullptr);
    PGresult* r = PQexecParams(conn, enviado.sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                               nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      state.SkipWithError(PQresultErrorMessage(r));
      PQclear(r);
      break;
    }
    bench::PgResultModel model(r, 25);  // as many columns as the list's grid
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 560);
    view.show();
    QCoreApplication::processEvents();
    linhas = model.rowCount();
  }
  PQfinish(conn);
  state.counters["rows"] = linhas;
  state.counters["peak_rss_MB"] = bench::PeakMemoryMb();
  state.counters["rss_before_MB"] = antes;
}

}  // namespace

BENCHMARK(BM_ListaDeTitulos)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConsultaSemJanela)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibpqNumaQTableView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  if (!server || !*server) {
    std::printf("bench_titulo_list: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  g_server = server;
  g_dbname = "bench_tit_" + std::to_string(getpid());
  const std::string admin = g_server + " user=velor_admin dbname=postgres";
  if (!Run(admin, "CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  if (!Run(g_server + " user=velor_admin dbname=" + g_dbname, kDados)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Run(admin, "DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
