// The DDA window opened on 10,000 and on 100,000 generated bills (linked to titles, some with
// payment modalities and electronic payments) until its grid shows on the Qt presenter, against
// the list's statement (as the data layer sends it, with its parameter values) run by bare libpq
// and shown in a plain QTableView through a model that reads the result on demand. Each side's peak
// resident memory counts from what the process held when that side started (rss_before_MB). Then
// tick all over 1,000 linked bills, each saved through the item-save pipeline, reported per row
// beside one bare libpq round trip.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchDb.h"
#include "bench/PeakMemory.h"
#include "bench/PgResultModel.h"
#include "dda/U_IntegracaoDDA.h"
#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/data/StatementObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/QtPresenter.h"

namespace {

std::string g_server, g_dbname;

bool Run(const std::string& conninfo, const std::string& sql) { return bench::RunSql(conninfo, sql); }
std::string App() { return g_server + " user=velor_app dbname=" + g_dbname; }

// Company 1: 10,000 bills of today's file; company 2: 90,000 more; company 3: 1,000 for the
// ticks. Every bill is linked to a title of its own; one title in ten has a payment modality and
// an electronic payment; every title of companies 1 and 2 has an occurrence of its history.
const char* kDados = R"SQL(
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) SELECT g, 'Empresa ' || g FROM generate_series(1, 3) g;
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'), (62, 'ACRESCIMO DDA');
INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout, utiliza_similaridade, ocorrencia_desconto,
  ocorrencia_acrescimo) VALUES (1, 'BR', 'CNAB240', 0, 61, 62);
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc)
  SELECT g, 'Fornecedor ' || g, lpad(g::text, 8, '0') || '000100' FROM generate_series(1, 100) g;
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento,
    data_vencimento_original, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)
  SELECT g, 1 + g % 100, current_date - 10, current_date + g % 60, current_date + g % 60, 100 + g % 1000 + 0.5,
         'NF-' || g, 1, CASE WHEN g <= 10000 THEN 1 WHEN g <= 100000 THEN 2 ELSE 3 END,
         CASE WHEN g <= 10000 THEN 1 WHEN g <= 100000 THEN 2 ELSE 3 END
    FROM generate_series(1, 101000) g;
INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, descricao_modalidade)
  SELECT g, g, 100, 'BOLETO' FROM generate_series(10, 100000, 10) g;
INSERT INTO velor_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, data) VALUES (1, 1, localtimestamp);
INSERT INTO velor_fin.item_pagamento_eletronico (sequencial_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno)
  SELECT 1, g, g, 'O' FROM generate_series(10, 100000, 10) g;
INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco, data_importacao, data_arquivo)
  VALUES (1, 1, 237, 1, localtimestamp, localtimestamp), (2, 2, 237, 2, localtimestamp, localtimestamp),
         (3, 3, 237, 3, localtimestamp, localtimestamp);
INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor, nome_fornecedor,
    data_vencimento, valor_doc, valor_pagamento, modalidade_pagamento, sequencial_titulo_pagar)
  SELECT CASE WHEN g <= 10000 THEN 1 WHEN g <= 100000 THEN 2 ELSE 3 END, 1 + g % 100,
         lpad((1 + g % 100)::text, 8, '0') || '000100', 'FORNECEDOR ' || (1 + g % 100),
         current_date + g % 60, 100 + g % 1000, 100 + g % 1000, CASE WHEN g % 2 = 0 THEN '30' ELSE '31' END, g
    FROM generate_series(1, 101000) g;
-- The occurrence history a live database holds, there when the statistics are taken: analysed empty, the table
-- had the item's deferred key check planned once as a scan that grew with every occurrence the ticks recorded.
INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar, data,
    usuario, complemento, observacao)
  SELECT nextval('velor_fin.sq_historico_ocorrencia'), 61 + g % 2, g, localtimestamp(0) - interval '5 days', 'VELOR',
         '0,5', 'INTEGRAÇÃO DDA'
    FROM generate_series(1, 100000) g;
ANALYZE;
)SQL";

struct Ambiente {
  PGconn* conn = nullptr;
  VelorHostDb handle{};
  data::Database* db = nullptr;
  ui::qt::QtPresenter presenter;
  ui::Application app;
  explicit Ambiente(int empresa) {
    conn = PQconnectdb(App().c_str());
    PQclear(PQexec(conn, ("CALL velor__pkg_velor.set_empresa(" + std::to_string(empresa) + ")").c_str()));
    handle = VelorHostDb{"Default", conn};
    db = new data::Database(&app);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    app.SetPresenter(&presenter);
  }
  ~Ambiente() { PQfinish(conn); }
};

struct Enviado {
  std::string sql;
  std::vector<std::optional<std::string>> valores;
};
std::map<int, Enviado> g_enviado;  // by the company the window opened on

// 0 lists every company (100,000 bills), 1 its own 10,000.
int EmpresaDe(const benchmark::State& state) { return state.range(0) == 100000 ? 0 : 1; }

void BM_JanelaDDA(benchmark::State& state) {
  const int empresa = EmpresaDe(state);
  Ambiente amb(empresa);
  int linhas = 0;
  const double antes = bench::ResetPeakMemory();
  for (auto _ : state) {
    data::SetStatementObserver([&](const data::StatementEvent& e) {
      if (e.systemText.find("FROM VELOR_FIN.IMPORTACAO_DDA I") == std::string::npos || e.pgStatements.empty()) return;
      Enviado& x = g_enviado[empresa];
      x.sql = e.pgStatements.back();
      x.valores.clear();
      for (const data::StatementParam& p : e.params) x.valores.push_back(p.wire);
    });
    auto* f = ui::CreateForm<dda::TF_IntegracaoDDA>(&amb.app);
    f->Show();
    QCoreApplication::processEvents();
    linhas = f->Q_IntegracaoDDA->RecordCount();
    data::SetStatementObserver({});
    f->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = linhas;
  state.counters["peak_rss_MB"] = bench::PeakMemoryMb();
  state.counters["rss_before_MB"] = antes;
}

void BM_LibpqNumaQTableView(benchmark::State& state) {
  const Enviado& e = g_enviado[EmpresaDe(state)];
  if (e.sql.empty()) return state.SkipWithError("run together with BM_JanelaDDA (it records the statement)");
  PGconn* conn = PQconnectdb(App().c_str());
  PQclear(PQexec(conn, "SET search_path = compat_oracle, compat, oracle, pg_catalog, public"));
  int linhas = 0;
  const double antes = bench::ResetPeakMemory();
  for (auto _ : state) {
    std::vector<const char*> v;
    for (auto& x : e.valores) v.push_back(x ? x->c_str() : nullptr);
    PGresult* r = PQexecParams(conn, e.sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      state.SkipWithError(PQresultErrorMessage(r));
      PQclear(r);
      break;
    }
    bench::PgResultModel model(r);
    QTableView view;
    view.setModel(&model);
    view.resize(1100, 600);
    view.show();
    QCoreApplication::processEvents();
    linhas = model.rowCount();
  }
  PQfinish(conn);
  state.counters["rows"] = linhas;
  state.counters["peak_rss_MB"] = bench::PeakMemoryMb();
  state.counters["rss_before_MB"] = antes;
}

// One bare libpq round trip on the connection the window uses, in microseconds: the yardstick of
// a row's save, taken in the same run as the ticks.
double IdaEVoltaUs(PGconn* conn) {
  constexpr int kVezes = 2000;
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < kVezes; ++i) PQclear(PQexec(conn, "SELECT 1"));
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count() / kVezes;
}

// Tick all, then untick all, over the 1,000 bills of company 3: each row ticked records a discount
// occurrence and binds its title; each row unticked undoes both. Wall time: a save mostly waits on
// the server, which CPU time would hide. The round trips counted are the statements the window sends that do not ride
// with the one before (savepoints, and the transaction's BEGIN and COMMIT, travel with the statements they frame).
void BM_MarcarTodos(benchmark::State& state) {
  Ambiente amb(3);
  auto* f = ui::CreateForm<dda::TF_IntegracaoDDA>(&amb.app);
  f->Show();
  QCoreApplication::processEvents();
  const int linhas = f->Q_IntegracaoDDA->RecordCount();
  long enviados = 0;
  std::chrono::duration<double, std::micro> marcando{};
  for (auto _ : state) {
    data::SetStatementObserver([&](const data::StatementEvent& e) { enviados += e.withPrevious ? 0 : 1; });
    const auto inicio = std::chrono::steady_clock::now();
    f->b_SelecionarTodosEtqOVClick(f);
    marcando += std::chrono::steady_clock::now() - inicio;
    data::SetStatementObserver({});
    state.PauseTiming();
    f->b_DesmarcarTodosEtqOvClick(f);
    state.ResumeTiming();
  }
  const double idaEVolta = IdaEVoltaUs(amb.conn);
  f->Free();
  const double marcadas = static_cast<double>(linhas) * static_cast<double>(state.iterations());
  const double porLinhaUs = marcando.count() / marcadas;
  state.counters["rows"] = linhas;
  state.counters["per_row_us"] = porLinhaUs;
  state.counters["round_trip_us"] = idaEVolta;
  state.counters["per_row_in_round_trips"] = porLinhaUs / idaEVolta;
  state.counters["round_trips_per_row"] = static_cast<double>(enviados) / marcadas;
}

// One round trip of bare libpq: the yardstick of a row's save.
void BM_IdaEVolta(benchmark::State& state) {
  PGconn* conn = PQconnectdb(App().c_str());
  for (auto _ : state) PQclear(PQexec(conn, "SELECT 1"));
  PQfinish(conn);
}

}  // namespace

BENCHMARK(BM_JanelaDDA)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibpqNumaQTableView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MarcarTodos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_IdaEVolta)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  if (!server || !*server) {
    std::printf("bench_dda_window: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  g_server = server;
  g_dbname = "bench_dda_" + std::to_string(getpid());
  const std::string admin = g_server + " user=velor_admin dbname=postgres";
  if (!Run(admin, "CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  if (!Run(g_server + " user=velor_admin dbname=" + g_dbname, kDados)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Run(admin, "DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
