// Values chosen outside their boxes end to end through velor-host: an occurrence picked in the DDA
// tab's search that its column cannot hold is refused as the box refuses it typed, and the one picked
// next is stored; a barcode keyed in with blanks around, as a reader wedged in the keyboard sends it, is
// cut on Enter and stored by its digits.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"

namespace {

// Drives the host executable through text scripts against a test database, then lets the script's
// own "sql" steps prove what was stored. The first test takes this fixture's database and demo
// data, adds rows over its own connection and passes the script to Roda. The barcode test stands
// apart, with its own TestDatabase and a direct RunHostScriptText call. In both, seeding comes
// before the run, and a non-zero exit code fails the test with the host's output as the message.
class HostEscolhaOcorrencia : public testsupport::DemoScripts {
 protected:
  HostEscolhaOcorrencia()
      : DemoScripts(VELOR_HOST_EXE, FINPAYMENTS_SO, VELOR_SOURCE_DIR, "ex_parametro_pagamento_eletronico",
                    {"100_demo.sql", "140_demo_titulos.sql", "150_demo_dda.sql"}) {}
};

TEST_F(HostEscolhaOcorrencia, AnOccurrenceTheColumnCannotHoldIsRefusedAndTheNextPickIsStored) {
  PGconn* c = db.Connect();
  // The id has 13 digits, one more than the 12 the refusal message allows, so this row can be
  // found by the search but not stored in the discount column.
  testsupport::Exec(c, "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, "
                       "tipo_complemento, campo_modificacao, tipo_modificacao, atualiza_titulo) "
                       "VALUES (1234567890123, 'DESCONTO LONGO', 1, 'N', 'A', 'A', 1);"
                       "UPDATE velor_fin.parametro_eletronico_dda SET utiliza_similaridade = 1, ocorrencia_acrescimo = 4");
  PQfinish(c);
  const std::string j = "F_Parametro_Pagamento_Eletronico.";
  // Steps shared by both picks: they work in the search window, so an F3 on the box must come just
  // before them. The word has to lead to the wanted row, since OK is clicked without selecting
  // one.
  auto escolhe = [](const char* palavra) {
    return std::string("window F_PesquisaGlobal\n") + "type F_PesquisaGlobal.Word_Search \"" + palavra + "\"\n" +
           "click F_PesquisaGlobal.B_Pesquisa\n"
           "click F_PesquisaGlobal.B_OK\n";
  };
  // The error window is closed before the second F3, and the empty OCORRENCIA_DESCONTO in between
  // shows the refused id left nothing behind. The table is read only after the save question is
  // answered Yes and the window has closed; 3 is then the id of "DESCONTO DDA".
  auto [code, out] = Roda(
      "window F_Parametro_Pagamento_Eletronico\n"
      "click " + j + "TabSheet4\n"
      "key " + j + "edt_OcorrenciaDesconto F3\n" + escolhe("LONGO") +
      // the module's error window tells the refusal
      "window F_Erro\n"
      "expect F_Erro.Memo1.Text \"Erro: Valor numérico grande demais para o campo \\\"Ocorrência Desconto\\\": ele "
      "aceita até 12 dígitos antes da vírgula.\"\n"
      "click F_Erro.SpeedButton1\n"
      "closed F_Erro\n"
      "expect " + j + "Q_ParametrosDDA.OCORRENCIA_DESCONTO \"\"\n"
      "key " + j + "edt_OcorrenciaDesconto F3\n" + escolhe("DESCONTO DDA") +
      "expect " + j + "DBT_OrorrenciaDesconto.Caption \"DESCONTO DDA\"\n"
      "click " + j + "B_Sair\n"
      "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
      "answer Yes\n"
      "closed F_Parametro_Pagamento_Eletronico\n"
      "sql \"SELECT coalesce(ocorrencia_desconto::text, '-') FROM velor_fin.parametro_eletronico_dda\" \"3\"\n");
  EXPECT_EQ(code, 0) << out;
}

// A Bradesco slip of 1.520,00 (title 000123/1's value) on a Banco do Brasil row.
const char* const kCodigo = "23792200000001520000912345678900000678900001";

TEST(HostCodigoDeBarras, ACodeKeyedInWithBlanksAroundIsCutOnEnterAndStoredByItsDigits) {
  testsupport::TestDatabase db;
  // Declared outside the block because the script needs it after the connection is closed.
  std::string tipo;
  {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    testsupport::Exec(c, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 1");
    // Looked up by bank 237, the code's first three digits, so the script does not depend on the
    // id the demo data gives this type.
    tipo = testsupport::Scalar(c, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 237");
    PQfinish(c);
  }
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  // The expected row is the code cut by position: 237 bank, 9 and 2 skipped, 2000 due factor,
  // 0000152000 as 1520,00, and the last 25 digits as the free field. It is queried after the
  // payment window's B_Grava but before the title window's, so the first save alone must have
  // written it.
  const std::string script =
      "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "type " + m + "DBEdit2 \"1\"\n"
      "key " + m + "DBEdit2 Tab\n"
      "choose " + m + "dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
      "type " + m + "dbtTipoCodBarBB \"" + tipo + "\"\n"
      "key " + m + "dbtTipoCodBarBB Tab\n"
      "keys " + m + "edtCodBarBB \"  " + kCodigo + "  \"\n"
      "key " + m + "edtCodBarBB Enter\n"
      "expect " + m + "edtCodBarBB.Text \"" + kCodigo + "\"\n"
      "click " + m + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT codigo_banco || '/' || fator_vencimento || '/' || valor_documento || '/' || campo_livre "
      "FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = (SELECT sequencial_titulo_pagar "
      "FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')\" \"237/2000/1520/0912345678900000678900001\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n";
  const testsupport::CommandRun run =
      testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar", script);
  EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
