// A DDA return file of 100,000 bills imported through the DDA window's "&Importar" (every bill
// stored, pre-linked, the file's text stored, committed) against PostgreSQL's COPY of the same item
// rows into the same table; each side's peak memory from a reset high-water mark, beside what the
// process held before; and a 1,000-bill file, the daily size, imported by one whole call of the host
// program. BM_ImportaContraCopia100k gives the ratio: it runs the two sides in turn, so that both see
// the same load of a shared machine; the two benchmarks before it run each side on its own, at
// different moments.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/PeakMemory.h"
#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDABradescoCNAB240.h"
#include "dda/U_IntegracaoDDA.h"
#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/ui/Application.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/User.h"

namespace {

std::string g_server, g_dbname;

bool Admin(const std::string& sql) {
  PGconn* c = PQconnectdb((g_server + " user=velor_admin dbname=postgres").c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) std::fprintf(stderr, "%s: %s", sql.c_str(), PQresultErrorMessage(r));
    PQclear(r);
  }
  PQfinish(c);
  return ok;
}

std::string Conninfo() { return g_server + " user=velor_app dbname=" + g_dbname; }

void Exec(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
    std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
  PQclear(r);
}

// 1,000 suppliers, and for every bill an open title of its supplier with its value and due date.
std::vector<std::string> Arquivo(int bills) {
  dda::ArquivoGerado a;
  a.sequencia = bills;
  a.boletos.reserve(static_cast<size_t>(bills));
  for (int i = 0; i < bills; ++i) {
    dda::BoletoGerado b;
    char cnpj[16];
    std::snprintf(cnpj, sizeof cnpj, "%08d000100", 10000000 + i % 1000);
    b.cnpj = cnpj;
    b.nome = "Fornecedor " + std::to_string(i % 1000) + " Ltda";
    b.valor = 1000 + i;
    b.banco = i % 3 == 0 ? 341 : 237;
    b.numero = "NF" + std::to_string(i);
    b.comH = i % 10 == 0;
    b.codigoDesconto2 = '2';
    b.desconto2 = 150;
    a.boletos.push_back(b);
  }
  return dda::GeraCNAB240(a, 237);
}

void Fixture(PGconn* c, int bills) {
  Exec(c, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (1, 'Empresa', '12345678000195')"
          " ON CONFLICT DO NOTHING;"
          "INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;"
          "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout) VALUES (1, 'BR', 'CNAB240');"
          "INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc)"
          " SELECT 10000 + g, 'Fornecedor ' || g, lpad((10000000 + g)::text, 8, '0') || '000100'"
          "   FROM generate_series(0, 999) g;");
  Exec(c, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
          " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
          " SELECT 100000 + g, 10000 + g % 1000, '2026-12-20', '2026-12-20', (1000 + g) / 100.0, 1, 1, 1"
          "   FROM generate_series(0, " + std::to_string(bills - 1) + ") g;"
          "ANALYZE;");
}

struct Janela {
  ui::HeadlessPresenter presenter;
  std::unique_ptr<ui::Application> app;
  VelorHostDb handle{};
  std::unique_ptr<data::Database> db;
  PGconn* conn;
  dda::TF_IntegracaoDDA* janela;
  ui::User user;
  explicit Janela(PGconn* c) : conn(c) {
    app = std::make_unique<ui::Application>();
    app->SetPresenter(&presenter);
    handle = VelorHostDb{"Default", conn};
    db = std::make_unique<data::Database>();
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    janela = ui::CreateForm<dda::TF_IntegracaoDDA>(app.get());
    janela->Show();
  }
  ~Janela() {
    app.reset();
    db.reset();
  }
  // The importer that "&Importar" calls for these parameters, on the window as the click leaves it
  // (the list's reading afterwards is the list window's own cost).
  void Importador(const std::string& arquivo) {
    janela->OpenDialog1->FileName = arquivo;
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Importação do Arquivo Concluída.");
    dda::ImportaDDABradescoCNAB240(*janela);
  }
  void Importa(const std::string& arquivo) {
    presenter.ExpectFile(arquivo);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Importação do Arquivo Concluída.");
    user.Click(*janela->b_imprime);
  }
};

const char* kLimpa = "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda";

// The tables' owner vacuums them: the dead rows of one iteration must not slow the next one down
// (the unique title index would check every dead entry of a key).
void Vacuum(const char* tabelas) {
  PGconn* c = PQconnectdb((g_server + " user=velor_admin dbname=" + g_dbname).c_str());
  Exec(c, std::string("VACUUM ANALYZE ") + tabelas);
  PQfinish(c);
}

// Every dirty buffer written out, so that a timed side starts as clean as the other and pays for
// its own writes only.
void Checkpoint() {
  PGconn* c = PQconnectdb((g_server + " user=velor_admin dbname=" + g_dbname).c_str());
  Exec(c, "CHECKPOINT");
  PQfinish(c);
}

void Limpa(PGconn* c) {
  Exec(c, kLimpa);
  Vacuum("velor_fin.importacao_dda_item, velor_fin.importacao_dda, velor_fin.titulo_pagar");
}

double Ms(std::chrono::steady_clock::time_point de) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - de).count();
}

void BM_ImportaArquivo100k(benchmark::State& state) {
  const int bills = static_cast<int>(state.range(0));
  const std::string arquivo = "/tmp/bench-dda-" + std::to_string(getpid()) + ".ret";
  dda::GravaArquivo(arquivo, Arquivo(bills));
  PGconn* c = PQconnectdb(Conninfo().c_str());
  Limpa(c);
  const double before = bench::ResetPeakMemory();
  dda::TemposImportacao soma;
  double primeira = 0;
  {
    Janela j(c);
    // One import first, untimed, as the yardstick below imports once before it copies: neither side
    // is timed on a server session that has not done the work yet. Its time is first_ms.
    {
      const auto t = std::chrono::steady_clock::now();
      j.Importador(arquivo);
      primeira = Ms(t);
      PGconn* o = PQconnectdb(Conninfo().c_str());
      Limpa(o);
      PQfinish(o);
    }
    for (auto _ : state) {
      j.Importador(arquivo);
      state.PauseTiming();
      const dda::TemposImportacao t = dda::TemposDaUltimaImportacao();
      soma.leitura += t.leitura;
      soma.texto += t.texto;
      soma.preVinculo += t.preVinculo;
      soma.copia += t.copia;
      soma.commit += t.commit;
      PGconn* o = PQconnectdb(Conninfo().c_str());
      Limpa(o);
      PQfinish(o);
      state.ResumeTiming();
    }
    if (!j.presenter.Verify()) state.SkipWithError("the import did not end as expected");
  }
  state.counters["peak_MB"] = bench::PeakMemoryMb();
  state.counters["held_before_MB"] = before;
  state.counters["bills"] = bills;
  state.counters["first_ms"] = primeira;
  // Each step's mean (ms); the parse runs beside the text's upload, the rest one after another.
  const double n = static_cast<double>(state.iterations()) / 1000.0;
  state.counters["parse_ms"] = soma.leitura / n;
  state.counters["text_ms"] = soma.texto / n;
  state.counters["prelink_ms"] = soma.preVinculo / n;
  state.counters["copy_ms"] = soma.copia / n;
  state.counters["commit_ms"] = soma.commit / n;
  PQfinish(c);
  std::filesystem::remove(arquivo);
}

const char* kColunasItem =
    "id_importacao_dda, sequencial_titulo_pagar, tipo_inscricao_fornecedor, codigo_fornecedor, cnpj_fornecedor,"
    " nome_fornecedor, cnpj_filial, codigo_banco_fornecedor, agencia_fornecedor, digito_agencia_fornecedor,"
    " numero_conta_fornecedor, digito_conta_fornecedor, numero_pagamento, carteira, nosso_numero, seu_numero,"
    " data_vencimento, data_emissao_doc, valor_doc, valor_pagamento, valor_desconto, valor_acrescimo, tipo_documento,"
    " numero_nota_fiscal, serie_nota_fiscal, modalidade_pagamento, data_efetivacao_pag, moeda, situacao_agendamento,"
    " tipo_movimento, codigo_movimento, finalidade_doc, tipo_conta, reconhecimento_divida, codigo_motivo_alegacao,"
    " digito_codigo_barra, campo_livre, codigo_barra_boleto, id_tipo_codbar, fator_vencimento";

// The item rows the last import stored, in COPY's text, in the order of their keys.
std::string ItensGravados(PGconn* c) {
  std::string dados;
  PGresult* r = PQexec(c, (std::string("COPY (SELECT ") + kColunasItem +
                           " FROM velor_fin.importacao_dda_item ORDER BY id_importacao_dda_item) TO STDOUT").c_str());
  PQclear(r);
  char* buf;
  int n;
  while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
    dados.append(buf, static_cast<size_t>(n));
    PQfreemem(buf);
  }
  PQclear(PQgetResult(c));
  return dados;
}

// The yardstick's work: the rows copied into the item table in one transaction, committed.
void CopiaItens(PGconn* c, const std::string& dados) {
  Exec(c, "BEGIN");
  PGresult* r = PQexec(c, (std::string("COPY velor_fin.importacao_dda_item (") + kColunasItem + ") FROM STDIN").c_str());
  PQclear(r);
  for (size_t i = 0; i < dados.size(); i += 1 << 20)
    PQputCopyData(c, dados.data() + i, static_cast<int>(std::min<size_t>(1 << 20, dados.size() - i)));
  PQputCopyEnd(c, nullptr);
  PQclear(PQgetResult(c));
  Exec(c, "COMMIT");
}

// The yardstick: the same item rows, as the import wrote them, copied into the same table in one
// transaction.
void BM_CopyDosItens100k(benchmark::State& state) {
  const int bills = static_cast<int>(state.range(0));
  const std::string arquivo = "/tmp/bench-dda-c-" + std::to_string(getpid()) + ".ret";
  dda::GravaArquivo(arquivo, Arquivo(bills));
  PGconn* c = PQconnectdb(Conninfo().c_str());
  Limpa(c);
  {
    Janela j(c);
    j.Importa(arquivo);
  }
  const std::string dados = ItensGravados(c);
  Exec(c, "DELETE FROM velor_fin.importacao_dda_item");
  Vacuum("velor_fin.importacao_dda_item");
  const double before = bench::ResetPeakMemory();
  for (auto _ : state) {
    CopiaItens(c, dados);
    state.PauseTiming();
    Exec(c, "DELETE FROM velor_fin.importacao_dda_item");
    Vacuum("velor_fin.importacao_dda_item");
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = bench::PeakMemoryMb();
  state.counters["held_before_MB"] = before;
  Limpa(c);
  PQfinish(c);
  std::filesystem::remove(arquivo);
}

// The ratio, measured so that both sides see the same machine: every iteration imports the file
// (timed), then copies the rows that import stored into the same table, emptied and vacuumed as
// before the import, in one committed transaction (timed); each side starts after a checkpoint,
// with no dirty buffer of the other. One round of both first, untimed, so that neither side is
// measured cold (the server's and the process's first touch of their memory) while the other is
// not; that round's import is reported as cold_import_ms.
void BM_ImportaContraCopia100k(benchmark::State& state) {
  const int bills = static_cast<int>(state.range(0));
  const std::string arquivo = "/tmp/bench-dda-r-" + std::to_string(getpid()) + ".ret";
  dda::GravaArquivo(arquivo, Arquivo(bills));
  PGconn* c = PQconnectdb(Conninfo().c_str());
  Limpa(c);
  double importa = 0, copia = 0, picoImporta = 0, picoCopia = 0, frio = 0, copiaFria = 0, pegadaImporta = 0,
         pegadaCopia = 0;
  dda::TemposImportacao soma, passosFrio;
  std::vector<double> razoes;  // each iteration's import over its copy
  const double before = bench::ResetPeakMemory();
  {
    Janela j(c);
    auto rodada = [&](bool medida) {
      Checkpoint();
      const double antesImporta = bench::ResetPeakMemory();
      auto t = std::chrono::steady_clock::now();
      j.Importador(arquivo);
      const double ti = Ms(t);
      const double pi = bench::PeakMemoryMb();
      const dda::TemposImportacao passos = dda::TemposDaUltimaImportacao();
      std::string dados = ItensGravados(c);
      Exec(c, "DELETE FROM velor_fin.importacao_dda_item");
      Vacuum("velor_fin.importacao_dda_item, velor_fin.titulo_pagar");
      Checkpoint();
      const double antesCopia = bench::ResetPeakMemory();
      t = std::chrono::steady_clock::now();
      CopiaItens(c, dados);
      const double tc = Ms(t);
      const double pc = bench::PeakMemoryMb();
      Limpa(c);
      if (!medida) {
        frio = ti;
        copiaFria = tc;
        passosFrio = passos;
        // In a process that has not imported yet: what the import itself needs, and what the copy
        // needs beside the rows it is given.
        pegadaImporta = pi - antesImporta;
        pegadaCopia = pc - antesCopia + static_cast<double>(dados.size()) / (1 << 20);
        return;
      }
      importa += ti;
      copia += tc;
      razoes.push_back(ti / tc);
      picoImporta = std::max(picoImporta, pi);
      picoCopia = std::max(picoCopia, pc);
      soma.leitura += passos.leitura;
      soma.texto += passos.texto;
      soma.preVinculo += passos.preVinculo;
      soma.copia += passos.copia;
      soma.commit += passos.commit;
      state.SetIterationTime(ti / 1000.0);
    };
    rodada(false);
    for (auto _ : state) rodada(true);
    if (!j.presenter.Verify()) state.SkipWithError("the import did not end as expected");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["import_ms"] = importa / n;
  state.counters["copy_ms"] = copia / n;
  state.counters["ratio"] = importa / copia;
  // The middle one of the iterations' ratios: a burst of another load during one side of one
  // iteration moves it less.
  std::sort(razoes.begin(), razoes.end());
  if (!razoes.empty())
    state.counters["ratio_median"] = razoes.size() % 2 ? razoes[razoes.size() / 2]
                                                       : (razoes[razoes.size() / 2 - 1] + razoes[razoes.size() / 2]) / 2;
  // The untimed first round: the process's first import, then the first copy of the same rows.
  state.counters["cold_import_ms"] = frio;
  state.counters["cold_copy_ms"] = copiaFria;
  // Each side's high-water mark of the process (what one side freed stays with the process, so the
  // other's includes it), and each side's own need, from the first round: the import's rise above
  // what the process held before it, the copy's rise with the rows it is given.
  state.counters["peak_import_MB"] = picoImporta;
  state.counters["peak_copy_MB"] = picoCopia;
  state.counters["import_needs_MB"] = pegadaImporta;
  state.counters["copy_needs_MB"] = pegadaCopia;
  state.counters["held_before_MB"] = before;
  // The import's steps (ms): the parse runs beside the text's upload, the rest one after another.
  state.counters["parse_ms"] = soma.leitura * 1000 / n;
  state.counters["text_ms"] = soma.texto * 1000 / n;
  state.counters["prelink_ms"] = soma.preVinculo * 1000 / n;
  state.counters["item_copy_ms"] = soma.copia * 1000 / n;
  state.counters["commit_ms"] = soma.commit * 1000 / n;
  state.counters["cold_parse_ms"] = passosFrio.leitura * 1000;
  state.counters["cold_text_ms"] = passosFrio.texto * 1000;
  state.counters["cold_prelink_ms"] = passosFrio.preVinculo * 1000;
  state.counters["cold_item_copy_ms"] = passosFrio.copia * 1000;
  PQfinish(c);
  std::filesystem::remove(arquivo);
}

// The daily file through the host program: start, module load, window, import, close.
void BM_HostComArquivo1000(benchmark::State& state) {
  const std::string base = "/tmp/bench-dda-h-" + std::to_string(getpid());
  dda::GravaArquivo(base + ".ret", Arquivo(1000));
  std::ofstream(base + ".txt") << "click F_IntegracaoDDA.b_imprime\nfile \"" << base
                               << ".ret\"\nmessage information \"Importação do Arquivo Concluída.\"\nanswer OK\n"
                                  "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n";
  const std::string cmd = std::string(VELOR_HOST_EXE) + " --db '" + Conninfo() + "' --module " + FINPAYABLES_SO +
                          " --call Ex_F_IntegracaoDDA --modal --script " + base + ".txt >/dev/null 2>&1";
  PGconn* c = PQconnectdb(Conninfo().c_str());
  Limpa(c);
  int falhas = 0;
  for (auto _ : state) {
    falhas += std::system(cmd.c_str()) != 0;
    state.PauseTiming();
    Limpa(c);
    state.ResumeTiming();
  }
  if (falhas) state.SkipWithError("the host call failed");
  PQfinish(c);
  for (const char* s : {".ret", ".txt"}) std::filesystem::remove(base + s);
}

// First, so that its untimed round is the process's first import (cold_import_ms).
BENCHMARK(BM_ImportaContraCopia100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();
BENCHMARK(BM_ImportaArquivo100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CopyDosItens100k)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostComArquivo1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const char* s = std::getenv("VELOR_TEST_PG");
  if (!s || !*s) {
    std::fprintf(stderr, "VELOR_TEST_PG is not set (scripts/db start prints it)\n");
    return 2;
  }
  g_server = s;
  g_dbname = "bench_dda_" + std::to_string(getpid());
  if (!Admin("CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 2;
  {
    PGconn* c = PQconnectdb(Conninfo().c_str());
    Fixture(c, 100000);
    PQfinish(c);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Admin("DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
