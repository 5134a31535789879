// Several titles picked in the title list as a person picks them, end to end through velor-host:
// the receipt of the titles picked with Ctrl+click, printed from its preview, and the cheque
// request of those left picked after Ctrl+A and a Ctrl+click, through its print dialog; the
// database and the printed PDFs are checked afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Quote;

// Plays scripts on the title list and checks what it printed by turning the PDF back into text.
// SetUp adds three titles, QZR-1 to QZR-3, to the demo's; Lista puts a test's steps between a
// search that shows those three and the closing of the window, and sends the printer to a PDF that
// Texto reads. The scripts pick by row number, so they rely on the grid showing the titles in that
// order. What the database holds is checked by sql steps within the script, while the title list
// is still open.
class HostReciboCheque : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = testsupport::TestFolder();
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // n runs from 1 to 3, so QZR-2 gets the sequence number 9102, the value 200 and a due date 30
    // days from today. The subquery yields one supplier at most, which keeps the join at three
    // rows; with no supplier there would be no title, and the RowCount step in Lista would fail.
    testsupport::Exec(c, R"SQL(
      UPDATE velor.config_velor SET recibo_titulo_pagar = 1, imprime_recibo_pagar = NULL;
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, origem,
          codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, modalidade_pagamento, tipo_desconto)
      SELECT 9100 + n, f.codigo_fornecedor, current_date, current_date + 30, current_date + 30, 100 * n,
             'QZR-' || n, 1, 'D', 1, 1, 1, 'VELOR_APP', '00', 'P'
        FROM (SELECT codigo_fornecedor FROM velor_mat.fornecedor ORDER BY codigo_fornecedor LIMIT 1) f,
             generate_series(1, 3) n;
    )SQL");
    PQfinish(c);
  }
  // The title list acting as the script says, its printer a PDF of the folder.
  testsupport::CommandRun Lista(const std::string& pdf, const std::string& text) {
    // The steps in text must end with a newline, because the closing click is appended directly to
    // them. The row count is checked before they run, so a pick by row number does not act on some
    // other title unnoticed.
    return testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar",
                                          "window F_Titulo_Pagar\n"
                                          "type F_Titulo_Pagar.Word_Search \"QZR-\"\n"
                                          "click F_Titulo_Pagar.B_Pesquisa\n"
                                          "expect F_Titulo_Pagar.DBGrid1.RowCount \"3\"\n" +
                                              text + "click F_Titulo_Pagar.B_Sair\nclosed F_Titulo_Pagar\n",
                                          "VELOR_PRINTER_PDF=" + Quote(Pdf(pdf)));
  }
  std::string Pdf(const std::string& nome) const { return (pasta_ / nome).string(); }
  // The -layout option keeps the columns of a printed row on one line of text, which the patterns
  // of the listing test need, and the final dash sends the text to standard output. ASSERT_EQ
  // cannot be used in a function that returns a value, so a failed conversion is recorded and the
  // output is returned all the same.
  static std::string Texto(const std::string& pdf) {
    const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout " + Quote(pdf) + " -");
    EXPECT_EQ(lido.code, 0) << lido.output;
    return lido.output;
  }

  testsupport::TestDatabase db;
  std::filesystem::path pasta_;
};

TEST_F(HostReciboCheque, TheReceiptCoversTheTitlesPickedWithCtrl) {
  // The select step picks row 1 and the Ctrl pick adds row 3, which also becomes the current row,
  // hence QZR-3 in the expect step. The sql step must then find 9101 and 9103 in clausula_in, the
  // sequence numbers 9100 + n of those two titles.
  const testsupport::CommandRun run = Lista("recibo.pdf",
                                            "select F_Titulo_Pagar.DBGrid1 1\n"
                                            "pick F_Titulo_Pagar.DBGrid1 3 Ctrl\n"
                                            "expect F_Titulo_Pagar.DBGrid1.NUMERO_TITULO \"QZR-3\"\n"
                                            "screenshot \"" + Pdf("F_Titulo_Pagar.png") + "\"\n"
                                            "click F_Titulo_Pagar.B_Recibo\n"
                                            "window F_Preview\n"
                                            "click F_Preview.B_Imprime\n"
                                            "click F_Preview.B_Sair\n"
                                            "closed F_Preview\n"
                                            "sql \"SELECT string_agg(numero::text, ',' ORDER BY numero) FROM velor.clausula_in "
                                            "WHERE chave = 0\" \"9101,9103\"\n");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::string t = Texto(Pdf("recibo.pdf"));
  // The amounts in words follow from 100 * n: 100 for QZR-1 and 300 for QZR-3.
  for (const char* esperado : {"RECIBO", "QZR-1", "QZR-3", "(cem reais)", "(trezentos reais)"})
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  EXPECT_EQ(t.find("QZR-2"), std::string::npos) << "the title not picked has no receipt\n" << t;
}

// What the listing and the receipt print, read back from the PDFs: dates, times and amounts in the
// session's formats (day first, ',' for decimals, '.' for thousands), a 13-digit amount whole.
TEST_F(HostReciboCheque, TheListingAndTheReceiptPrintInTheSessionsFormats) {
  PGconn* c = db.Connect();
  // Day and month differ in this date, so a month-first print, 01/05/2026, would not match the
  // 05/01/2026 expected below.
  testsupport::Exec(c, "UPDATE velor_fin.titulo_pagar SET valor = 1234567890123.45, data_emissao = DATE '2026-01-05' "
                       "WHERE numero_titulo = 'QZR-3'");
  const std::string hoje = testsupport::Scalar(c, "SELECT to_char(current_date, 'DD/MM/YYYY')");
  PQfinish(c);
  const testsupport::CommandRun listagem = Lista("listagem.pdf",
                                                 "click F_Titulo_Pagar.B_Print\n"
                                                 "window F_Preview\n"
                                                 "click F_Preview.B_Imprime\n"
                                                 "click F_Preview.B_Sair\n"
                                                 "closed F_Preview\n");
  // The test stops here if the run failed, since the checks on the PDF's text would only bury the
  // cause.
  ASSERT_EQ(listagem.code, 0) << listagem.output;
  const std::string l = Texto(Pdf("listagem.pdf"));
  // The date can go into the pattern as it is, since digits and slashes have no special meaning
  // there. The time is matched by its form alone, because the moment of printing is not known.
  EXPECT_TRUE(std::regex_search(l, std::regex("Emissão: +" + hoje + " \\d\\d:\\d\\d:\\d\\d"))) << hoje << "\n" << l;
  // The dot does not match a line break, so number, date and amount must stand on the same row.
  // The escaped dots match only real ones, and the space at the end rules out further digits after
  // the cents.
  EXPECT_TRUE(std::regex_search(l, std::regex("QZR-3 .* 05/01/2026 .* 1\\.234\\.567\\.890\\.123,45 "))) << l;
  EXPECT_TRUE(std::regex_search(l, std::regex("QZR-1 .* 100,00 "))) << l;

  const testsupport::CommandRun recibo = Lista("recibo.pdf",
                                               "select F_Titulo_Pagar.DBGrid1 1\n"
                                               "click F_Titulo_Pagar.B_Recibo\n"
                                               "window F_Preview\n"
                                               "click F_Preview.B_Imprime\n"
                                               "click F_Preview.B_Sair\n"
                                               "closed F_Preview\n");
  ASSERT_EQ(recibo.code, 0) << recibo.output;
  const std::string r = Texto(Pdf("recibo.pdf"));
  EXPECT_TRUE(std::regex_search(r, std::regex("VALOR \\.+ +R\\$ +100,00"))) << r;
  // An amount printed without the session's format would have a decimal point, so that form must
  // not appear anywhere on the receipt.
  EXPECT_EQ(r.find("100.00"), std::string::npos) << r;
}

TEST_F(HostReciboCheque, TheChequeRequestAsksForCopiesAndMarksThePickedTitles) {
  // The step stops short of its expected value, which each use below adds in quotes. string_agg
  // gives NULL when no row matches, and coalesce turns that into a dash, so "-" stands for no
  // title marked.
  const std::string marcados =
      "sql \"SELECT coalesce(string_agg(numero_titulo, ',' ORDER BY numero_titulo), '-') FROM velor_fin.titulo_pagar "
      "WHERE pedido_cheque = 1\" ";
  // Ctrl+A picks all three rows and the Ctrl pick on row 2 takes that one out again, leaving QZR-1
  // and QZR-3. The request is then run twice on the same picks: cancelling the print dialog must
  // mark nothing, while print 2 asks for two copies and marks both titles.
  const testsupport::CommandRun run = Lista("cheque.pdf",
                                            "select F_Titulo_Pagar.DBGrid1 1\n"
                                            "key F_Titulo_Pagar.DBGrid1 Ctrl+A\n"
                                            "pick F_Titulo_Pagar.DBGrid1 2 Ctrl\n"
                                            "run F_Titulo_Pagar.b_solicitacao\n"
                                            "print cancel\n" +
                                                marcados + "\"-\"\n"
                                            "run F_Titulo_Pagar.b_solicitacao\n"
                                            "screenshot \"" + Pdf("print_dialog.png") + "\"\n"
                                            "print 2\n" +
                                                marcados + "\"QZR-1,QZR-3\"\n");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::string t = Texto(Pdf("cheque.pdf"));
  for (const char* esperado : {"Solicitação de Cheque", "QZR-1", "QZR-3"})
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  EXPECT_EQ(t.find("QZR-2"), std::string::npos) << t;
  const testsupport::CommandRun paginas = testsupport::RunCommand("pdfinfo " + Quote(Pdf("cheque.pdf")));
  // pdfinfo lines its values up in a column, so the run of spaces is part of the text to find. The
  // request takes one page, and two copies make two.
  EXPECT_NE(paginas.output.find("Pages:           2"), std::string::npos) << "two copies\n" << paginas.output;
}

}  // namespace
