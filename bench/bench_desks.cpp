// Desks saving at once against one server: N velor-host desks, each on the DDA items of a company of
// its own, tick all and untick all over 20 linked bills five times (200 saves of the item-save
// pipeline: the locks, the occurrence, the host's binding or its undo, the item), released together
// at a gate. Reported: the aggregate saves a second, for 8 and 50 desks its ratio to one desk alone
// in the same run, and what a desk itself spends a save; a desk that did not finish its script, or a
// broken invariant afterwards, fails the run.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchDb.h"
#include "tests/support/Desks.h"

namespace {

constexpr int kMaxMesas = 50, kItens = 20, kRodadas = 5;
std::string g_server, g_dbname;
double g_umaMesa = 0;  // saves a second of one desk alone

// CPU seconds of the finished child processes (the desks) so far.
double CpuDosFilhos() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string Admin() { return g_server + " user=velor_admin dbname=postgres"; }
std::string App() { return g_server + " user=velor_app dbname=" + g_dbname; }

std::string Scalar(const std::string& sql) {
  PGconn* c = PQconnectdb(App().c_str());
  PGresult* r = PQexec(c, sql.c_str());
  std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) ? PQgetvalue(r, 0, 0) : "?";
  PQclear(r);
  PQfinish(c);
  return v;
}

// Company d (1..50) holds import d: 20 bills of 100.00, each linked to a title of its own of 110.00
// (a discount of 10 when ticked).
std::string Dados() {
  const std::string m = std::to_string(kMaxMesas), n = std::to_string(kItens);
  return "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) SELECT g, 'Empresa ' || g FROM generate_series(1, " + m +
         ") g ON CONFLICT DO NOTHING;"
         "INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;"
         "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'), (62, 'ACRESCIMO DDA');"
         "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout, utiliza_similaridade, ocorrencia_desconto,"
         "  ocorrencia_acrescimo) VALUES (1, 'BR', 'CNAB240', 0, 61, 62);"
         "INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc) VALUES (1, 'IPIRANGA', '11222333000181');"
         "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, data_vencimento_original,"
         "  valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
         "  SELECT g, 1, current_date, current_date, 110, 'NF-' || g, 1, 1 + (g - 1) / " + n + ", 1 + (g - 1) / " + n +
         "    FROM generate_series(1, " + m + " * " + n + ") g;"
         "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
         "  data_importacao, data_arquivo) SELECT g, g, 237, g, localtimestamp, localtimestamp FROM generate_series(1, " + m + ") g;"
         "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor, nome_fornecedor,"
         "  data_vencimento, valor_doc, sequencial_titulo_pagar)"
         "  SELECT 1 + (g - 1) / " + n + ", 1, '11222333000181', 'IPIRANGA', current_date, 100, g FROM generate_series(1, " + m +
         " * " + n + ") g;"
         "";
}

// "( 07) Empresa 7": the company's row of the window's combo.
std::string Empresa(int d) {
  char s[64];
  std::snprintf(s, sizeof s, "( %02d) Empresa %d", d, d);
  return s;
}

void BM_Mesas(benchmark::State& state) {
  const int mesas = static_cast<int>(state.range(0));
  int falhas = 0;
  double segundos = 0;
  const double cpu0 = CpuDosFilhos();
  for (auto _ : state) {
    testsupport::Desks d(VELOR_HOST_EXE, FINPAYABLES_SO, App());
    for (int i = 1; i <= mesas; ++i) {
      std::string s = "window F_IntegracaoDDA\nchoose F_IntegracaoDDA.Cmb_Empresa \"" + Empresa(i) + "\"\n"
                      "click F_IntegracaoDDA.B_Localiza\nexpect F_IntegracaoDDA.cxGridDDA.RowCount \"" +
                      std::to_string(kItens) + "\"\n" + d.GateStep();
      for (int r = 0; r < kRodadas; ++r)
        s += "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\nclick F_IntegracaoDDA.b_DesmarcarTodosEtqOv\n";
      d.Start(s + "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
    }
    if (!d.AllAtGate(120)) {
      for (const testsupport::DeskResult& r : d.Finish(10)) std::fprintf(stderr, "%s", r.output.c_str());
      state.SkipWithError("a desk did not reach the gate");
      return;
    }
    d.Open();
    for (const testsupport::DeskResult& r : d.Finish(600))
      if (r.code != 0) {
        ++falhas;
        std::fprintf(stderr, "%s", r.output.c_str());
      }
    segundos += d.Seconds();
    state.SetIterationTime(d.Seconds());
  }
  // Every item unticked again, with neither occurrence nor binding left.
  const std::string resto = Scalar(
      "SELECT (SELECT sum(atualizado) FROM velor_fin.importacao_dda_item) || '/' ||"
      " (SELECT count(*) FROM velor_fin.historico_ocorrencia) || '/' || (SELECT count(*) FROM velor_fin.titulo_pagar_dda)");
  if (falhas) state.SkipWithError("a desk did not finish its script");
  if (resto != "0/0/0") state.SkipWithError(("left behind (ticked/occurrences/bindings): " + resto).c_str());
  const double gravacoes = static_cast<double>(mesas) * kItens * 2 * kRodadas * static_cast<double>(state.iterations());
  const double taxa = gravacoes / segundos;
  state.counters["saves"] = gravacoes;
  state.counters["saves_per_s"] = taxa;
  // What a desk itself spends on a save, beside the server's share.
  state.counters["desk_cpu_ms_per_save"] = (CpuDosFilhos() - cpu0) * 1000 / gravacoes;
  if (mesas == 1) g_umaMesa = taxa;
  else if (g_umaMesa > 0) state.counters["x_one_desk"] = taxa / g_umaMesa;
}

}  // namespace

int main(int argc, char** argv) {
  const char* s = std::getenv("VELOR_TEST_PG");
  if (!s || !*s) {
    std::fprintf(stderr, "VELOR_TEST_PG is not set (scripts/db start prints it)\n");
    return 2;
  }
  g_server = s;
  g_dbname = "bench_desks_" + std::to_string(getpid());
  if (!bench::RunSql(Admin(), "CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 2;
  if (!bench::RunSql(App(), Dados())) return 2;
  if (!bench::RunSql(g_server + " user=velor_admin dbname=" + g_dbname, "ANALYZE")) return 2;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_Mesas", BM_Mesas)->Arg(1)->Arg(8)->Arg(kMaxMesas)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::RunSql(Admin(), "DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
