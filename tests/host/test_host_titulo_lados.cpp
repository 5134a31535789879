// The title's side pages end to end: velor-host opens the title list, a script opens a title for
// change and adds a payment row, a cost line, an occurrence and an attachment through their
// dialogs, and saves; sql steps check that the database holds exactly that.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

// Runs one long script through the host against a database holding the demo titles and a few cost
// master rows. SetUp prepares that database and writes the file to be attached, Roda starts the
// host on the same database, and TearDown removes the file. The script does its own checking with
// expect and sql steps, so C++ sees just an exit code and the output. The codes inserted in SetUp,
// the values the script types and the strings its sql steps expect belong together and have to
// change together.
class HostTituloLados : public ::testing::Test {
 protected:
  // gtest calls this on a new fixture object before the test body, so the rows are in place before
  // Roda starts the host.
  void SetUp() override {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // These rows stand behind the codes typed later in the cost dialog: 7 goes into DBEdit3 and 3
    // into DBEdit2, and the stored line is expected as 1520/7/3. The group is inserted first
    // because the empenho row names it.
    testsupport::Exec(c, R"SQL(
      INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D');
      INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho) VALUES (7, 'Material', 1);
      INSERT INTO velor_ger.objeto_custo VALUES (3, 'Manutenção', 1);
      INSERT INTO velor_ger.objeto_custo_funcionario VALUES (3, 1);
      INSERT INTO velor_ger.empenho_conta VALUES (7, 1, 3, NULL);
    )SQL");
    PQfinish(c);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host reads it. Binary mode keeps the bytes as written, since the test later
    // compares the stored content with this same text.
    std::ofstream(anexo_, std::ios::binary) << "conteúdo do anexo";
  }
  // Removing a file that is not there returns false instead of throwing, so this also works when
  // SetUp stopped before writing it.
  void TearDown() override {
    std::filesystem::remove(anexo_);
  }
  // The exit code comes first and the output second, the order in which the test unpacks the pair.
  std::pair<int, std::string> Roda(const std::string& text) {
    const testsupport::CommandRun run =
        testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar", text);
    return {run.code, run.output};
  }

  testsupport::TestDatabase db;
  std::string anexo_ = testsupport::TestFile("recibo.txt");
};

// Each side page has its own dialog with its own B_Grava, and the title window is saved last; the
// sql steps run after that final save. The payment row and the cost line both take the whole
// 1.520,00, and SpeedButton1 is expected to be disabled once the payment row covers that amount.
TEST_F(HostTituloLados, APaymentRowACostLineAnOccurrenceAndAnAttachmentAreAddedAndSaved) {
  // The parentheses let this stand as a scalar subquery after an equals sign in each check. It has
  // to match a single title, because PostgreSQL raises an error when such a subquery returns more
  // than one row.
  const std::string titulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";
  // The stored nome_arquivo is expected to be the bare file name, so the directory is dropped from
  // the path handed to the file step.
  const std::string nome = std::filesystem::path(anexo_).filename().string();
  // Each string_agg check expects one row: a second row for the title would add another entry
  // after a space and change the text. The last check counts the four tables whole, 1/1/1/1, so a
  // row written under another title would show as well.
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "type F_Titulo_Pagar.Word_Search \"000123/1\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "# a payment row of the whole value: a Bradesco DOC to the supplier's account\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"237\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit1 \"1.520,00\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid3.RowCount \"1\"\n"
      "expect F_Titulo_Pagar_Detalhe.SpeedButton1.Enabled \"False\"\n"
      "# a cost line of the whole value\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet2\n"
      "click F_Titulo_Pagar_Detalhe.b_adiciona\n"
      "window F_Titulo_Pagar_Detalhe_Custo\n"
      "expect F_Titulo_Pagar_Detalhe_Custo.DBEdit1.Text \"1.520,00\"\n"
      "type F_Titulo_Pagar_Detalhe_Custo.DBEdit3 \"7\"\n"
      "key F_Titulo_Pagar_Detalhe_Custo.DBEdit3 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Custo.DBEdit2 \"3\"\n"
      "key F_Titulo_Pagar_Detalhe_Custo.DBEdit2 Tab\n"
      "click F_Titulo_Pagar_Detalhe_Custo.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Custo\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid2.RowCount \"1\"\n"
      "# an occurrence without complement\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet5\n"
      "click F_Titulo_Pagar_Detalhe.b_add_ocorrencia\n"
      "window F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"5\"\n"
      "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n"
      "expect F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1.Text \".\"\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBMemo1 \"Conferido com o pedido\"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid4.RowCount \"1\"\n"
      "# an attachment\n"
      "click F_Titulo_Pagar_Detalhe.tabAnexos\n"
      "click F_Titulo_Pagar_Detalhe.B_AdicionaAnexos\n"
      "window F_Titulo_Pagar_Detalhe_Anexos\n"
      "click F_Titulo_Pagar_Detalhe_Anexos.B_Anexo\n"
      "file \"" + anexo_ + "\"\n"
      "type F_Titulo_Pagar_Detalhe_Anexos.edtDescricao \"Recibo\"\n"
      "click F_Titulo_Pagar_Detalhe_Anexos.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Anexos\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg(valor || '/' || codigo_empenho || '/' || codigo_objeto_custo, ' ') FROM "
      "velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " + titulo + "\" \"1520/7/3\"\n"
      "sql \"SELECT string_agg(id_ocorrencia_pagar || '/' || complemento || '/' || observacao || '/' || usuario, ' ') "
      "FROM velor_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = " + titulo +
      "\" \"5/./Conferido com o pedido/VELOR_APP\"\n"
      "sql \"SELECT string_agg(descricao || '/' || nome_arquivo || '/' || convert_from(arquivo, 'UTF8'), ' ') FROM "
      "velor_fin.titulo_pagar_anexos WHERE sequencial_titulo_pagar = " + titulo + "\" \"Recibo/" + nome +
      "/conteúdo do anexo\"\n"
      "sql \"SELECT string_agg(codigo_banco_modalidade || '/' || modalidade_pagamento || '/' || descricao_modalidade || "
      "'/' || valor, ' ') FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " + titulo +
      "\" \"237/03/DOC - Documento Ordem de Crédito/1520\"\n"
      "sql \"SELECT (SELECT count(*) FROM velor_fin.titulo_pagar_modalidade) || '/' || (SELECT count(*) FROM "
      "velor_fin.custo_titulo_pagar) || '/' || (SELECT count(*) FROM velor_fin.historico_ocorrencia) || '/' || "
      "(SELECT count(*) FROM velor_fin.titulo_pagar_anexos)\" \"1/1/1/1\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  // A step that fails inside the script reaches gtest through the exit code, so the output is
  // printed to show which one it was.
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
