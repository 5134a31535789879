// Through the host program, what a DDA desk does when another desk's work meets its own: a batch link leaves an item
// that changed after the listing, and an import that waited for the file's turn and finds the earlier import gone
// goes on without asking again; checked with sql steps and in the database afterwards.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/support/Desks.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

class HostMesasDDA : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(conn, kFixtureDDA);
    Exec(conn, kParametroComOcorrencias);
  }
  std::string Q(const std::string& sql) { return Scalar(conn, sql); }
  // Starts a desk on the DDA window with the steps, past the gate.
  void Inicia(testsupport::Desks& mesas, const std::string& passos) {
    mesas.Start("window F_IntegracaoDDA\n" + mesas.GateStep() + passos +
                "click F_IntegracaoDDA.B_Sair\nclosed F_IntegracaoDDA\n");
    ASSERT_TRUE(mesas.AllAtGate(60));
    mesas.Open();
  }
  // Waits until the server shows a row of `onde`, at most ten seconds.
  bool Espera(const std::string& onde) {
    for (int i = 0; i < 200; ++i) {
      if (Q("SELECT count(*) FROM " + onde) != "0") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static std::string Mensagem(const char* tipo, const char* texto, const char* resposta) {
    return std::string("message ") + tipo + " \"" + texto + "\"\nanswer " + resposta + "\n";
  }
};

// The other desk linked the pending bill to title 506 after this desk listed it: the batch link is refused on that
// bill and leaves it as the other desk saved it, instead of taking the next title that fits.
TEST_F(HostMesasDDA, ABatchLinkLeavesAnItemAnotherDeskChangedSinceTheListing) {
  Exec(conn,
       "INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, numero_retorno_banco,"
       " data_importacao, data_arquivo) VALUES (900, 1, 237, 1, localtimestamp, localtimestamp);"
       "INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda, codigo_fornecedor, cnpj_fornecedor,"
       " nome_fornecedor, data_vencimento, valor_doc) VALUES (900, 1001, '11222333000181', 'IPIRANGA',"
       " '2026-12-20', 100.00)");
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  Inicia(mesas,
         "sql \"UPDATE velor_fin.importacao_dda_item SET sequencial_titulo_pagar = 506 RETURNING 'feito'\" \"feito\"\n"
         "click F_IntegracaoDDA.btnVincular\n" +
             Mensagem("confirmation", dda::kMsgVincularPendentes, "Yes") +
             Mensagem("warning", dda::kMsgNenhumVinculo, "OK") +
             "sql \"SELECT coalesce(string_agg(sequencial_titulo_pagar::text, ' '), '-') FROM"
             " velor_fin.importacao_dda_item\" \"506\"\n");
  for (const testsupport::DeskResult& r : mesas.Finish(60)) EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(Q("SELECT string_agg(sequencial_titulo_pagar::text, ' ') FROM velor_fin.importacao_dda_item"), "506");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.titulo_pagar_dda"), "0");
}

// A desk agreed to overwrite the file's earlier import and waits for the file's turn, which this test holds; the
// earlier import is removed meanwhile. Once the turn is free the desk imports the file without a second question.
TEST_F(HostMesasDDA, AnImportThatWaitedAndFindsTheEarlierImportGoneAsksNothingAgain) {
  dda::ArquivoGerado a;
  a.data = Q("SELECT to_char(localtimestamp, 'YYYY-MM-DD')");
  a.sequencia = 1;
  dda::BoletoGerado b;
  b.nome = "IPIRANGA";
  a.boletos.assign(5, b);
  const std::string arquivo = testsupport::TestFile("espera.ret");
  dda::GravaArquivo(arquivo, dda::GeraCNAB240(a, 237));
  const std::string importa = "click F_IntegracaoDDA.b_imprime\nfile \"" + arquivo + "\"\n";
  const std::string concluida = Mensagem("information", dda::kMsgConcluida, "OK");
  // The files' turns taken in this test's database; another test's import, on the same server, is not this one.
  const char* trava =
      "pg_locks WHERE locktype = 'advisory' AND classid = 3546"
      " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())";

  // The first import, held inside its transaction long enough to read the file's lock.
  PGconn* outra = Db().Connect();
  Exec(outra, "BEGIN; LOCK TABLE velor_fin.importacao_dda IN SHARE MODE");
  std::string chave;
  {
    testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
    Inicia(mesas, importa + concluida);
    ASSERT_TRUE(Espera(trava));
    chave = Q("SELECT objid::bigint FROM " + std::string(trava));
    Exec(outra, "ROLLBACK");
    for (const testsupport::DeskResult& r : mesas.Finish(60)) ASSERT_EQ(r.code, 0) << r.output;
  }
  ASSERT_NE(chave, "");
  const std::string primeira = Q("SELECT id_importacao_dda FROM velor_fin.importacao_dda");
  Exec(outra, "SELECT pg_advisory_lock(3546, (" + chave + " - CASE WHEN " + chave +
                  " > 2147483647 THEN 4294967296 ELSE 0 END)::int4)");

  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  Inicia(mesas, importa + Mensagem("confirmation", dda::kMsgJaImportado, "Yes") +
                    Mensagem("confirmation", dda::kMsgImportacaoEmCurso, "Yes") +
                    "window F_Aguarda\n"
                    // Its session says so where this test sees it.
                    "sql \"SELECT set_config('application_name', 'esperando a vez', false)\" \"esperando a vez\"\n"
                    "wait F_Aguarda\n" + concluida);
  // Past the question about the earlier import: the desk waits for the file's turn in its window, asking nothing.
  ASSERT_TRUE(Espera("pg_stat_activity WHERE application_name = 'esperando a vez' AND datname = current_database()"));
  Exec(outra, "DELETE FROM velor_fin.importacao_dda_item WHERE id_importacao_dda = " + primeira +
                  "; DELETE FROM velor_fin.importacao_dda WHERE id_importacao_dda = " + primeira);
  Exec(outra, "SELECT pg_advisory_unlock_all()");
  PQfinish(outra);
  for (const testsupport::DeskResult& r : mesas.Finish(60)) EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(
      Q("SELECT count(*) || '/' || bool_and(id_importacao_dda <> " + primeira + ") FROM velor_fin.importacao_dda"),
      "1/true");
  EXPECT_EQ(Q("SELECT count(*) FROM velor_fin.importacao_dda_item"), "5");
}

}  // namespace
