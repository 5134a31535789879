// Several clerks at the DDA window at once: each desk a velor-host process of its own, all of them
// let go together at a gate, then the database checked. One title ends on one item, a ticked item
// has one occurrence whoever ticked it, an untick leaves neither occurrence nor binding, one file is
// imported once; every desk either did what its script asked or met the refusal that says why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/GravacaoItemDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/support/Desks.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::DeskResult;
using testsupport::Exec;
using testsupport::Scalar;

// A bill of Itens() as a message of one row names it: by its item, the bills having no payment number.
std::string Item(const std::string& id) {
  return "DDA do Fornecedor \"IPIRANGA\" (Item: " + id + ", Vencimento: 20/12/2026, Valor: 100,00)";
}

std::string Aviso(const std::string& texto) { return "warning \"" + texto + "\""; }
// A warning that begins with this text and goes on.
std::string AvisoQueComeca(const std::string& texto) { return "warning \"" + texto; }

class MesasDDA : public testsupport::DbTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(conn, kFixtureDDA);
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar_dda; DELETE FROM velor.log_chamada_host;");
    Exec(conn, kParametroComOcorrencias);
  }
  int N() const { return GetParam(); }
  // The warnings `mensagem` gives for each item listed.
  std::set<std::string> Avisos(const std::function<std::string(const std::string& item)>& mensagem) {
    std::set<std::string> avisos;
    const std::string ids = Q("SELECT string_agg(id_importacao_dda_item::text, ' ') FROM velor_fin.importacao_dda_item");
    for (size_t de = 0; de < ids.size();) {
      const size_t ate = std::min(ids.find(' ', de), ids.size());
      avisos.insert(Aviso(mensagem(ids.substr(de, ate - de))));
      de = ate + 1;
    }
    return avisos;
  }
  std::string Q(const std::string& sql) { return Scalar(conn, sql); }

  // Open titles of supplier 1001 from key `de` on, one per item to come, of the given value.
  void Titulos(int de, int quantos, const char* valor) {
    Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
               " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local)"
               " SELECT g, 1001, '2026-12-20', '2026-12-20', " + std::string(valor) + ", 1, 1, 1 FROM generate_series(" +
               std::to_string(de) + ", " + std::to_string(de + quantos - 1) + ") g");
  }
  // Bills of 100.00 of today's file, of the Ipiranga group; linked to the titles from `titulo` on
  // (one each) when it is given.
  void Itens(int quantos, int titulo = 0) {
    Exec(conn, "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
               " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp)");
    Exec(conn, "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
               " nome_fornecedor, data_vencimento, valor_doc, sequencial_titulo_pagar) SELECT 900, 1001, '11222333000181',"
               " 'IPIRANGA', '2026-12-20', 100.00, " + (titulo ? std::to_string(titulo - 1) + " + g" : std::string("NULL")) +
               " FROM generate_series(1, " + std::to_string(quantos) + ") g");
  }

  // Every desk plays its steps on the DDA window at once, after the gate.
  std::vector<DeskResult> Mesas(int quantas, const std::function<std::string(int)>& passos) {
    testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
    for (int i = 0; i < quantas; ++i)
      mesas.Start("window F_IntegracaoDDA\n" + mesas.GateStep() + passos(i) +
                  "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
    EXPECT_TRUE(mesas.AllAtGate(60)) << "a desk did not reach the gate";
    mesas.Open();
    return mesas.Finish(120);
  }
  // Each desk did all its steps or met one of the refusals (a whole message, or the heading of one
  // that goes on with a line per row); how many did all.
  static int Completas(const std::vector<DeskResult>& r, const std::set<std::string>& recusas,
                       const std::vector<std::string>& cabecalhos = {}) {
    int completas = 0;
    for (const DeskResult& d : r) {
      if (d.code == 0) {
        ++completas;
        continue;
      }
      const std::string m = testsupport::UnexpectedMessage(d.output);
      EXPECT_EQ(d.code, 1) << d.output;
      const bool cabecalho = std::any_of(cabecalhos.begin(), cabecalhos.end(),
                                         [&](const std::string& c) { return m.rfind(c, 0) == 0; });
      EXPECT_TRUE(recusas.count(m) || cabecalho) << "the desk met " << (m.empty() ? "no message" : m) << "\n" << d.output;
    }
    return completas;
  }

  // What must hold of every item, whoever saved it: a ticked item is bound and carries its title's
  // occurrence; an unticked one neither; no occurrence without its item.
  void ConfereMarcas() {
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item i"
                " WHERE (i.atualizado = 1) <> EXISTS (SELECT 1 FROM velor_fin.titulo_pagar_dda b"
                "                                      WHERE b.sequencial_titulo_pagar = i.sequencial_titulo_pagar)"
                "    OR (i.atualizado = 1) <> EXISTS (SELECT 1 FROM velor_fin.historico_ocorrencia h"
                "                                      WHERE h.id_historico_ocorrencia = i.id_historico_ocorrencia"
                "                                        AND h.sequencial_titulo_pagar = i.sequencial_titulo_pagar)"),
              "0");
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.historico_ocorrencia h WHERE NOT EXISTS (SELECT 1 FROM"
                " velor_fin.importacao_dda_item i WHERE i.id_historico_ocorrencia = h.id_historico_ocorrencia)"),
              "0");
  }
};

INSTANTIATE_TEST_SUITE_P(Mesas, MesasDDA, testing::Values(2, 10), [](const auto& p) { return std::to_string(p.param) + "Mesas"; });

TEST_P(MesasDDA, OneTitleTypedIntoTheirOwnItems) {
  Itens(N());
  const auto r = Mesas(N(), [](int i) { return "cell F_IntegracaoDDA.cxGridDDA " + std::to_string(i + 1) + " CHAVE_TIT \"501\"\n"; });
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 501"), "1");
  // Who came after the winner's commit finds the title bound by the title check; who came at once,
  // by the save: either way bound, never not found.
  std::set<std::string> recusas = Avisos([](const std::string& i) { return dda::MsgTituloVinculadoOutroItem("501", Item(i)); });
  recusas.merge(Avisos([](const std::string& i) { return dda::MsgItemAlteradoOutroUsuario(Item(i)); }));
  EXPECT_EQ(Completas(r, recusas), 1);
}

TEST_P(MesasDDA, DifferentTitlesTypedIntoOneItem) {
  Titulos(601, N(), "100.00");
  Itens(1);
  const auto r = Mesas(N(), [](int i) { return "cell F_IntegracaoDDA.cxGridDDA 1 CHAVE_TIT \"" + std::to_string(601 + i) + "\"\n"; });
  ASSERT_EQ(Completas(r, Avisos([](const std::string& i) { return dda::MsgItemAlteradoOutroUsuario(Item(i)); })), 1);
  // The item holds the title of the desk that was told nothing.
  int vencedora = 0;
  while (r[static_cast<size_t>(vencedora)].code != 0) ++vencedora;
  EXPECT_EQ(Q("SELECT sequencial_titulo_pagar FROM velor_fin.importacao_dda_item"), std::to_string(601 + vencedora));
}

const char* const kVincular =
    "click F_IntegracaoDDA.btnVincular\n"
    "message confirmation \"Deseja vincular os registros pendentes? \"\nanswer Yes\n"
    "message warning \"Títulos Vinculados com Sucesso!\"\nanswer OK\n";

// Every desk walks the same pending items: an item another desk linked first is no longer this
// one's to link, and every item ends with a title of its own.
TEST_P(MesasDDA, TheBatchLinkOnEveryDesk) {
  Titulos(601, 4, "100.00");  // with 501 and 502: six titles of the batch rule
  Itens(6);
  const auto r = Mesas(N(), [](int) { return kVincular; });
  EXPECT_GE(Completas(r, {Aviso(dda::kMsgNenhumVinculo)}), 1);
  EXPECT_EQ(Q("SELECT count(sequencial_titulo_pagar) || '/' || count(DISTINCT sequencial_titulo_pagar)"
              " FROM velor_fin.importacao_dda_item"),
            "6/6");
}

// Each desk its own items (a file of its own day, listed alone) over the same titles, which all of
// them pick in the same order: a desk that loses a title to another one takes the next, so every
// desk links all of its items and no title is taken twice.
TEST_P(MesasDDA, TheBatchLinkOfEachDesksOwnItemsOverTheSameTitles) {
  constexpr int kPorMesa = 3;
  Titulos(601, N() * kPorMesa - 2, "100.00");  // with 501 and 502: one title per item
  for (int i = 0; i < N(); ++i) {
    Exec(conn, "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
               " data_importacao, data_arquivo) VALUES (" + std::to_string(900 + i) + ", 1, 237, 1, localtimestamp,"
               " localtimestamp - interval '" + std::to_string(2 * i) + " days')");
    Exec(conn, "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
               " nome_fornecedor, data_vencimento, valor_doc) SELECT " + std::to_string(900 + i) + ", 1001, '11222333000181',"
               " 'IPIRANGA', '2026-12-20', 100.00 FROM generate_series(1, " + std::to_string(kPorMesa) + ")");
  }
  std::vector<std::string> dias;
  for (int i = 0; i < N(); ++i)
    dias.push_back(Q("SELECT to_char(localtimestamp - interval '" + std::to_string(2 * i) + " days', 'DD/MM/YYYY')"));
  const auto r = Mesas(N(), [&](int i) {
    const std::string& dia = dias[static_cast<size_t>(i)];
    return "type F_IntegracaoDDA.AdtInicialInstrucao \"" + dia + "\"\ntype F_IntegracaoDDA.AdtFinalInstrucao \"" + dia +
           "\"\nclick F_IntegracaoDDA.B_Localiza\nexpect F_IntegracaoDDA.cxGridDDA.RowCount \"" + std::to_string(kPorMesa) +
           "\"\n" + kVincular;
  });
  EXPECT_EQ(Completas(r, {}), N());
  EXPECT_EQ(Q("SELECT count(sequencial_titulo_pagar) || '/' || count(DISTINCT sequencial_titulo_pagar)"
              " FROM velor_fin.importacao_dda_item"),
            std::to_string(N() * kPorMesa) + "/" + std::to_string(N() * kPorMesa));
}

TEST_P(MesasDDA, TickAllOnTheSameItems) {
  Titulos(701, 20, "110.00");  // a discount of 10 for each
  Itens(20, 701);
  const auto r = Mesas(N(), [](int) { return "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n"; });
  // A desk that meets rows another desk ticked first leaves them, goes on, and says so once, at the
  // end; between them the desks ticked every row.
  Completas(r, {}, {AvisoQueComeca(dda::kMsgRegistrosNaoGravados)});
  EXPECT_EQ(Q("SELECT sum(atualizado) FROM velor_fin.importacao_dda_item"), "20");
  EXPECT_EQ(Q("SELECT count(*) || '/' || count(DISTINCT sequencial_titulo_pagar) FROM velor_fin.historico_ocorrencia"), "20/20");
  ConfereMarcas();
}

// Rows that another desk changed after every desk listed them: each desk goes on past them, ticks
// the rest, and ends with one message naming them; no row is left unticked for their sake.
TEST_P(MesasDDA, TickAllGoesOnPastTheRowsAnotherDeskChanged) {
  Titulos(701, 20, "110.00");
  Titulos(801, 2, "100.00");
  Itens(20, 701);
  // Two rows of one supplier, due date and value: their bills' numbers tell them apart.
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET data_vencimento = '2026-12-21', numero_pagamento = 'NP-' ||"
             " sequencial_titulo_pagar WHERE sequencial_titulo_pagar IN (701, 702)");
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  for (int i = 0; i < N(); ++i)
    mesas.Start("window F_IntegracaoDDA\n" + mesas.GateStep() +
                "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\nclick F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(mesas.AllAtGate(60));
  // Another desk's links of two rows, after every desk listed them.
  Exec(conn, "UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = sequencial_titulo_pagar + 100"
             " WHERE sequencial_titulo_pagar IN (701, 702)");
  mesas.Open();
  auto deixada = [](const char* numero) {
    return std::string("DDA do Fornecedor \"IPIRANGA\" (Número Pagamento: ") + numero +
           ", Vencimento: 21/12/2026, Valor: 100,00): alterado por outro usuário depois de listado; a linha mostra o que"
           " está gravado agora";
  };
  const std::string deixada1 = deixada("NP-701"), deixada2 = deixada("NP-702");
  for (const DeskResult& d : mesas.Finish(120)) {
    const std::string m = testsupport::UnexpectedMessage(d.output);
    EXPECT_EQ(m.rfind(AvisoQueComeca(dda::kMsgRegistrosNaoGravados) + "\r\n", 0), 0u) << d.output;
    EXPECT_NE(m.find("\r\n" + deixada1), std::string::npos) << m;
    EXPECT_NE(m.find("\r\n" + deixada2), std::string::npos) << m;
  }
  EXPECT_EQ(Q("SELECT string_agg(sequencial_titulo_pagar || ':' || atualizado, ' ' ORDER BY sequencial_titulo_pagar)"
              " FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar > 800"),
            "801:0 802:0");
  EXPECT_EQ(Q("SELECT sum(atualizado) FROM velor_fin.importacao_dda_item"), "18");
  ConfereMarcas();
}

TEST_P(MesasDDA, TickAndUntickAtOnce) {
  Titulos(701, 20, "110.00");
  Itens(20, 701);
  const auto r = Mesas(N(), [](int i) {
    return i % 2 ? "click F_IntegracaoDDA.b_DesmarcarTodosEtqOv\n" : "click F_IntegracaoDDA.b_SelecionarTodosEtqOV\n";
  });
  Completas(r, {}, {AvisoQueComeca(dda::kMsgRegistrosNaoGravados)});
  ConfereMarcas();
}

// ------------------------------------------------------------------------------ one file, many desks

class ArquivoMesasDDA : public MesasDDA {
 protected:
  void SetUp() override {
    MesasDDA::SetUp();
    arquivo_ = Arquivo(1);
  }
  void TearDown() override {
    for (const std::string& a : arquivos_) std::filesystem::remove(a);
    MesasDDA::TearDown();
  }
  // Today's file of that sequence number: five bills of 100.00 of the Ipiranga group.
  std::string Arquivo(int sequencia) {
    dda::ArquivoGerado a;
    a.data = Q("SELECT to_char(localtimestamp, 'YYYY-MM-DD')");
    a.sequencia = sequencia;
    dda::BoletoGerado b;
    b.nome = "IPIRANGA";
    a.boletos.assign(5, b);
    arquivos_.push_back(testsupport::TestFile("dda-mesas-" + std::to_string(sequencia) + ".ret"));
    dda::GravaArquivo(arquivos_.back(), dda::GeraCNAB240(a, 237));
    return arquivos_.back();
  }
  static std::string Pergunta(const char* texto, const char* antes = "") {
    return std::string(antes) + "confirmation \"" + texto + "\"";
  }
  std::string Importa(bool sobrepor, const std::string& arquivo = "") const {
    return "click F_IntegracaoDDA.b_imprime\nfile \"" + (arquivo.empty() ? arquivo_ : arquivo) + "\"\n" +
           (sobrepor ? "message confirmation \"" + std::string(dda::kMsgJaImportado) + "\"\nanswer Yes\n" : "") +
           "message information \"Importação do Arquivo Concluída.\"\nanswer OK\n";
  }
  // One import of the file, its five bills, and no title pre-linked twice (501 and 502 fit).
  void UmaImportacao() {
    EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "1");
    EXPECT_EQ(Q("SELECT count(*) || '/' || count(sequencial_titulo_pagar) || '/' || count(DISTINCT sequencial_titulo_pagar)"
                " FROM velor_fin.importacao_dda_item"),
              "5/2/2");
  }
  std::string arquivo_;
  std::vector<std::string> arquivos_;
};

INSTANTIATE_TEST_SUITE_P(Mesas, ArquivoMesasDDA, testing::Values(2, 10), [](const auto& p) { return std::to_string(p.param) + "Mesas"; });

TEST_P(ArquivoMesasDDA, OneFileImportedByEveryDesk) {
  const auto r = Mesas(N(), [&](int) { return Importa(false); });
  // The first desk imports it; every other one is told that it is being imported, or asked, after
  // that import, whether to overwrite it (and, not expecting either, says no).
  EXPECT_EQ(Completas(r, {Pergunta(dda::kMsgJaImportado), Pergunta(dda::kMsgImportacaoEmCurso)}), 1);
  UmaImportacao();
}

// Every desk agreed to overwrite the import that was there; under the file's lock each one finds
// whether another desk overwrote it meanwhile, and is then asked again about that newer import.
TEST_P(ArquivoMesasDDA, OverwrittenByEveryDesk) {
  ASSERT_EQ(Completas(Mesas(1, [&](int) { return Importa(false); }), {}), 1);
  const auto r = Mesas(N(), [&](int) { return Importa(true); });
  EXPECT_GE(Completas(r, {Pergunta(dda::kMsgJaImportado), Pergunta(dda::kMsgImportacaoEmCurso)}), 1);
  UmaImportacao();
}

// One desk's import of the file is held up inside its transaction; every other desk importing the
// same file is told so at once and gives up, with nothing written; the held one then completes.
TEST_P(ArquivoMesasDDA, ADeskThatWaitsForAnotherDesksImportSaysSoAndCanGiveUp) {
  PGconn* outra = Db().Connect();
  Exec(outra, "BEGIN; LOCK TABLE velor_fin.importacao_dda IN SHARE MODE");
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  for (int i = 0; i < N(); ++i)
    mesas.Start("window F_IntegracaoDDA\n" + mesas.GateStep() + "click F_IntegracaoDDA.b_imprime\nfile \"" + arquivo_ +
                "\"\n" + Pergunta(dda::kMsgImportacaoEmCurso, "message ") + "\nanswer No\n"
                "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(mesas.AllAtGate(60));
  mesas.Open();
  const bool desistiram = mesas.Ended(N() - 1, 60);
  EXPECT_TRUE(desistiram);
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
  Exec(outra, "ROLLBACK");
  PQfinish(outra);
  // The held desk met the completion instead of the wait its script expected.
  EXPECT_EQ(Completas(mesas.Finish(120), {"information \"" + std::string(dda::kMsgConcluida) + "\""}), N() - 1);
  UmaImportacao();
}

// One desk's import of the file is held up inside its transaction. The other desks are told so and
// say to wait: the first one waits in its wait window, asked nothing more, until that import is in,
// and is then asked about it; the others give up from the wait window, with nothing written.
TEST_P(ArquivoMesasDDA, ADeskThatWaitsForAnotherDesksImportWaitsUntilItEndsOrGivesUp) {
  PGconn* outra = Db().Connect();
  Exec(outra, "BEGIN; LOCK TABLE velor_fin.importacao_dda IN SHARE MODE");
  testsupport::Desks primeira(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  primeira.Start("window F_IntegracaoDDA\n" + primeira.GateStep() + Importa(false) +
                 "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(primeira.AllAtGate(60));
  primeira.Open();
  ASSERT_TRUE(AlguemEsperaTrava(conn, "relation"));
  const std::string aguardar = "click F_IntegracaoDDA.b_imprime\nfile \"" + arquivo_ + "\"\n" +
                               Pergunta(dda::kMsgImportacaoEmCurso, "message ") + "\nanswer Yes\nwindow F_Aguarda\n";
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  for (int i = 0; i < N(); ++i)
    mesas.Start("window F_IntegracaoDDA\n" + mesas.GateStep() + aguardar +
                (i == 0 ? "wait F_Aguarda\n" + Pergunta(dda::kMsgJaImportado, "message ") + "\nanswer No\n"
                        : std::string("click F_Aguarda.B_Cancela\nclosed F_Aguarda\n")) +
                "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(mesas.AllAtGate(60));
  mesas.Open();
  // Those that gave up are done; the one that waits waits on.
  EXPECT_TRUE(mesas.Ended(N() - 1, 60));
  usleep(300000);
  EXPECT_FALSE(mesas.Ended(N(), 0));
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda"), "0");
  Exec(outra, "ROLLBACK");
  PQfinish(outra);
  EXPECT_EQ(Completas(primeira.Finish(120), {}), 1);
  EXPECT_EQ(Completas(mesas.Finish(120), {}), N());
  UmaImportacao();
}

// Each desk its own file of the same bills, while another desk's save holds title 501: the
// pre-links leave 501 to that desk without waiting for it, and share out 502 once; no import fails
// on a title another one took.
TEST_P(ArquivoMesasDDA, DifferentFilesImportedAtOnce) {
  std::vector<std::string> arquivos;
  for (int i = 0; i < N(); ++i) arquivos.push_back(Arquivo(10 + i));
  PGconn* outra = Db().Connect();
  Exec(outra, "BEGIN; SELECT 1 FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501 FOR UPDATE");
  const auto r = Mesas(N(), [&](int i) { return Importa(false, arquivos[static_cast<size_t>(i)]); });
  Exec(outra, "ROLLBACK");
  PQfinish(outra);
  EXPECT_EQ(Completas(r, {}), N());
  EXPECT_EQ(Q("SELECT count(*) || '/' || string_agg(DISTINCT sequencial_titulo_pagar::text, ' ') || '/' ||"
              " count(sequencial_titulo_pagar) FROM velor_fin.importacao_dda_item"),
            std::to_string(5 * N()) + "/502/1");
}

}  // namespace

// The overwrite of an import while another desk's tick of one of its items is being saved: the
// undo waits for that save and undoes it too, leaving no occurrence and no binding behind.
class UmaMesaDDA : public ArquivoMesasDDA {};
INSTANTIATE_TEST_SUITE_P(Mesas, UmaMesaDDA, testing::Values(1), [](const auto& p) { return std::to_string(p.param) + "Mesa"; });

TEST_P(UmaMesaDDA, OverwrittenWhileAnotherDeskTicksOneOfItsItems) {
  ASSERT_EQ(Completas(Mesas(1, [&](int) { return Importa(false); }), {}), 1);
  PGconn* outra = Db().Connect();
  Exec(outra, "BEGIN;"
              "SELECT 1 FROM velor_fin.importacao_dda_item WHERE sequencial_titulo_pagar = 501 FOR UPDATE;"
              "SELECT 1 FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501 FOR UPDATE;"
              "INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar)"
              " VALUES (777, 61, 501);"
              "INSERT INTO velor_fin.titulo_pagar_dda (sequencial_titulo_pagar, id_importacao_dda, codigo_banco)"
              " SELECT 501, id_importacao_dda, 237 FROM velor_fin.importacao_dda;"
              "UPDATE velor_fin.importacao_dda_item SET atualizado = 1, id_historico_ocorrencia = 777 WHERE sequencial_titulo_pagar = 501");
  testsupport::Desks mesa(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  mesa.Start("window F_IntegracaoDDA\n" + mesa.GateStep() + Importa(true) + "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
  ASSERT_TRUE(mesa.AllAtGate(60));
  mesa.Open();
  // The tick commits only once the overwrite waits for it.
  EXPECT_TRUE(AlguemEsperaTrava(conn, "transactionid"));
  Exec(outra, "COMMIT");
  PQfinish(outra);
  EXPECT_EQ(Completas(mesa.Finish(120), {}), 1);
  UmaImportacao();
  EXPECT_EQ(Q("SELECT (SELECT count(*) FROM velor_fin.historico_ocorrencia) || '/' || (SELECT count(*) FROM velor_fin.titulo_pagar_dda)"),
            "0/0");
}
