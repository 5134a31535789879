// The title's payment history end to end: velor-host opens the title list, a script opens a title
// with payments for change, prints its history from the preview, and the database and the printed
// PDF are checked afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestDb.h"

namespace {

using testsupport::Quote;

// Each test gets its own fixture object, so SetUp fills a new database with the demo titles and
// three payment rows. Lista then runs the host on that database, and the test reads the PDF
// through the same pdf_ that gave the host its printer environment.
class HostHistoricoPagamento : public ::testing::Test {
 protected:
  // The payments hang on the demo title 000123/1 found by number, so the demo load must come
  // first; without that title the INSERT ... SELECT adds no row and raises no error. Movement 901
  // is 520, the payment of 500 plus 20 of increase. The 300 paid two days ago returns a day later
  // as type 902 with estorno 1.
  void SetUp() override {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // Two payments of the title, the second reversed the next day, each with its bank movement.
    testsupport::Exec(c, R"SQL(
      INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo)
        VALUES (901, 'PAGAMENTO', 1, 'B'), (902, 'ESTORNO', 1, 'E');
      INSERT INTO velor_fin.agencia VALUES (901, 237, '3030', 'Centro');
      INSERT INTO velor_fin.conta_corrente VALUES (901, 901, '44556-7', 'Movimento', 1);
      INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, especie,
          documento, valor, conciliado)
        VALUES (901, 901, current_date - 3, 'CH', 'CH-901', 520, 1), (902, 901, current_date - 2, 'TED', 'TED-17', 300, 0),
               (903, 901, current_date - 1, 'EST', 'TED-17', 300, 0);
      INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, acrescimo,
          codigo_tipo_baixa, sequencial_movimento_bancario, moeda_pagamento, estorno, usuario)
      SELECT t.sequencial_titulo_pagar, current_date - p.dias, p.valor, p.acrescimo, p.tipo, p.movimento, 1, p.estorno,
             'VELOR_APP'
        FROM velor_fin.titulo_pagar t
       CROSS JOIN (VALUES (3, 500, 20, 901, 901, 0), (2, 300, 0, 901, 902, 0), (1, 300, 0, 902, 903, 1))
             AS p(dias, valor, acrescimo, tipo, movimento, estorno)
       WHERE t.numero_titulo = '000123/1';
    )SQL");
    PQfinish(c);
  }
  // Runs the script on the title list's window and returns the host's exit code with its output,
  // which the caller needs to tell which step failed.
  std::pair<int, std::string> Lista(const std::string& text) {
    const testsupport::CommandRun run =
        testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar", text,
                                       pdf_.PrinterEnv());
    return {run.code, run.output};
  }

  testsupport::TestDatabase db;
  // One object serves both ends: its environment goes to the host, and its path is read after the
  // run.
  testsupport::TempPdf pdf_{"velor-historico"};
};

TEST_F(HostHistoricoPagamento, ATitlesPaymentHistoryIsPrintedFromItsPage) {
  // The title's key is looked up by number inside each query, so the script depends on no
  // generated value. The parentheses make it a scalar subquery, which must yield one row at most.
  const std::string titulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";
  // The paid caption of 500,00 is 500 + 300 - 300, leaving out the 20 of increase. The first query
  // orders by payment date, hence the reversal last, and the final count of 3 shows that printing
  // and leaving changed no row count.
  auto [code, out] = Lista(
      "window F_Titulo_Pagar\n"
      "type F_Titulo_Pagar.Word_Search \"000123/1\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet3\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid1.RowCount \"3\"\n"
      "expect F_Titulo_Pagar_Detalhe.DBText10.Caption \"500,00\"\n"
      "sql \"SELECT string_agg(p.valor_pago || '/' || p.estorno || '/' || m.documento, ' ' ORDER BY p.data_pagamento) "
      "FROM velor_fin.pagamento_titulo p JOIN velor_fin.movimento_bancario m USING (sequencial_movimento_bancario) "
      "WHERE p.sequencial_titulo_pagar = " + titulo + "\" \"500/0/CH-901 300/0/TED-17 300/1/TED-17\"\n"
      "click F_Titulo_Pagar_Detalhe.b_imprimir\n"
      "window F_Preview\n"
      "click F_Preview.B_Imprime\n"
      "click F_Preview.B_Sair\n"
      "closed F_Preview\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.pagamento_titulo WHERE sequencial_titulo_pagar = " + titulo + "\" \"3\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
  // The final dash sends the extracted text to standard output, where the run's output picks it
  // up.
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout " + Quote(pdf_.Path()) + " -");
  // Stops here if the PDF could not be read, since every search below would then fail for the same
  // reason.
  ASSERT_EQ(lido.code, 0) << lido.output;
  // Each text is searched for on its own, so order and position on the page don't matter. The
  // 1.020,00 is 1.520,00 less the net 500 paid.
  for (const char* esperado : {"Histórico Pagamento", "000123/1", "Metalúrgica Ipiranga Ltda", "1.520,00", "Acréscimos",
                               "PAGAMENTO", "ESTORNO", "(CH) CH-901", "(TED) TED-17", "44556-7", "520,00",
                               "VELOR_APP", "Original", "Liquidado", "Em Aberto", "1.020,00", "Emissão :"})
    EXPECT_NE(lido.output.find(esperado), std::string::npos) << esperado << "\n" << lido.output;
}

}  // namespace
