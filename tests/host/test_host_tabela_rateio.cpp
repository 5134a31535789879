// The cost page's apportionment table end to end: velor-host opens the title list, a script opens a
// title for change, finds a table by F3 on the table field or types its number, applies it and saves;
// sql steps check the cost lines the host's package added.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestDb.h"

namespace {

// Title 000123/1 found by the number typed in the list's search, opened, on its cost page with no line.
std::string AbrePaginaDeCusto(const std::string& busca) {
  // The row count of 1 makes sure that row 1 is the wanted title before it is opened, and the
  // count of 0 on the cost grid is the baseline: lines counted later were added by the test. The
  // search text goes between the script's quotes as it is, blanks included.
  return "window F_Titulo_Pagar\n"
         "type F_Titulo_Pagar.Word_Search \"" + busca + "\"\n"
         "click F_Titulo_Pagar.B_Pesquisa\n"
         "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
         "select F_Titulo_Pagar.DBGrid1 1\n"
         "click F_Titulo_Pagar.B_Altera\n"
         "window F_Titulo_Pagar_Detalhe\n"
         "click F_Titulo_Pagar_Detalhe.TabSheet2\n"
         "expect F_Titulo_Pagar_Detalhe.DBGrid2.RowCount \"0\"\n";
}

// Gives each test the demo titles plus four apportionment tables whose percentages each add up to
// 100, so applying one leaves nothing of the title's value to distribute. The tests drive the
// window by script and check the cost lines and the call log through sql steps in the same script.
class HostTabelaRateio : public ::testing::Test {
 protected:
  void SetUp() override {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // Table 1 is there as the wrong answer for "1.000": read with '.' as the decimal sign, that
    // text would find "Rateio Um" and put the whole value on one line. Tables 5 and 1000 each have
    // one item with a cost object and one without, so both cases reach the cost lines. "Obras"
    // occurs in a single description, which the F3 search relies on.
    testsupport::Exec(c, R"SQL(
      UPDATE velor.config_velor SET plano_contas_unificado = 1;
      INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D');
      INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho)
        VALUES (7, 'Material', 1), (8, 'Serviços', 1), (9, 'Aluguel', 1);
      INSERT INTO velor_ger.objeto_custo VALUES (3, 'Manutenção', 1);
      INSERT INTO velor_ger.tabela_rateio VALUES (5, 'Obras e Manutenção'), (6, 'Administrativo'), (1000, 'Rateio Mil'),
        (1, 'Rateio Um');
      INSERT INTO velor_ger.tabela_rateio_item (id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual,
          sequencia) VALUES (5, 7, 3, 70, 1), (5, 8, NULL, 30, 2), (6, 9, NULL, 100, 1), (1000, 7, 3, 25, 1),
          (1000, 8, NULL, 75, 2), (1, 8, NULL, 100, 1);
    )SQL");
    PQfinish(c);
  }

  testsupport::TestDatabase db;
};

TEST_F(HostTabelaRateio, ATableFoundByF3IsAppliedToTheTitlesCostSplit) {
  // The key is looked up by title number, not written in. The parentheses make it a scalar
  // subquery, so the same text fits after "=" and after "||" in the steps below.
  const std::string titulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";
  // The search for "obras" has one hit, so Enter closes the search window with it and 5 lands in
  // the field. The title is worth 1520: 70 % is 1064 on 7 with cost object 3, and 30 % is 456 on 8
  // with none, shown as '-'. The lines are in the database before B_Grava, and the count over the
  // whole table shows that no other title got any. The log is read after saving, so a second call
  // of the package made by the save would fail the step.
  const testsupport::CommandRun run = testsupport::RunHostScriptText(
      VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar",
      AbrePaginaDeCusto("000123/1") +
      "key F_Titulo_Pagar_Detalhe.Edit2 F3\n"
      "window F_PesquisaGlobal5\n"
      "type F_PesquisaGlobal5.Word_Search \"obras\"\n"
      "key F_PesquisaGlobal5.Word_Search Enter\n"
      "closed F_PesquisaGlobal5\n"
      "expect F_Titulo_Pagar_Detalhe.Edit2.Text \"5\"\n"
      "expect F_Titulo_Pagar_Detalhe.Label44.Caption \"Obras e Manutenção\"\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton5\n"
      "message confirmation \"Deseja incluir a Distribuição Financeira com base na Tabela Obras e Manutenção?\"\n"
      "answer Yes\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid2.RowCount \"2\"\n"
      "expect F_Titulo_Pagar_Detalhe.DBText37.Caption \"0,00\"\n"
      "sql \"SELECT string_agg(valor || '/' || codigo_empenho || '/' || coalesce(codigo_objeto_custo::text, '-'), ' ' "
      "ORDER BY id_custo_titulo_pagar) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " + titulo +
      "\" \"1064/7/3 456/8/-\"\n"
      "sql \"SELECT count(*) FROM velor_fin.custo_titulo_pagar\" \"2\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " + titulo + "\" \"2\"\n"
      "sql \"SELECT count(*) FROM velor.log_chamada_host WHERE rotina = "
      "'velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar' AND argumentos = "
      "'p_id_tabela_rateio=5, p_sequencial_titulo_pagar=' || " + titulo + "\" \"1\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  // The script's checks come back through the exit code; the output is printed just to show which
  // step failed.
  EXPECT_EQ(run.code, 0) << run.output;
}

// The table typed as a person writes a thousand, after the title was found with blanks around the
// number typed: table 1000 is applied, not table 1.
TEST_F(HostTabelaRateio, TableOneThousandTypedWithItsThousandsSeparatorIsApplied) {
  const std::string titulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";
  // The typed text stays "1.000" in the field after Tab, while the caption proves which table it
  // was read as. Of 1520, 25 % is 380 and 75 % is 1140; table 1 would have given a single line.
  // The log is checked twice: the joined first arguments must be exactly one
  // "p_id_tabela_rateio=1000", so an extra call for any table would lengthen the text, and the
  // last count ties that call to this title.
  const testsupport::CommandRun run = testsupport::RunHostScriptText(
      VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar",
      AbrePaginaDeCusto("  000123/1  ") +
      "type F_Titulo_Pagar_Detalhe.Edit2 \"1.000\"\n"
      "key F_Titulo_Pagar_Detalhe.Edit2 Tab\n"
      "expect F_Titulo_Pagar_Detalhe.Edit2.Text \"1.000\"\n"
      "expect F_Titulo_Pagar_Detalhe.Label44.Caption \"Rateio Mil\"\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton5\n"
      "message confirmation \"Deseja incluir a Distribuição Financeira com base na Tabela Rateio Mil?\"\n"
      "answer Yes\n"
      "expect F_Titulo_Pagar_Detalhe.DBGrid2.RowCount \"2\"\n"
      "expect F_Titulo_Pagar_Detalhe.DBText37.Caption \"0,00\"\n"
      "sql \"SELECT string_agg(valor || '/' || codigo_empenho || '/' || coalesce(codigo_objeto_custo::text, '-'), ' ' "
      "ORDER BY id_custo_titulo_pagar) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " + titulo +
      "\" \"380/7/3 1140/8/-\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = " + titulo + "\" \"2\"\n"
      "sql \"SELECT string_agg(split_part(argumentos, ',', 1), ' ') FROM velor.log_chamada_host WHERE rotina = "
      "'velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar'\" \"p_id_tabela_rateio=1000\"\n"
      "sql \"SELECT count(*) FROM velor.log_chamada_host WHERE rotina = "
      "'velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar' AND argumentos = "
      "'p_id_tabela_rateio=1000, p_sequencial_titulo_pagar=' || " + titulo + "\" \"1\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
