// What a clerk meets in the grids and search boxes end to end, on the demo's data: Esc in a cell of
// the DDA desk drops the edit and only the next Esc closes the desk; the desk shows a bill's amounts
// and currency in one form whatever layout stored them; the title list's search refuses a value its
// column cannot hold, naming the column; the title window greys what changes or deletes a row of
// an empty grid.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"

namespace {

std::string Escapa(std::string s) {
  for (size_t i = 0; (i = s.find('"', i)) != std::string::npos; i += 2) s.insert(i, "\\");
  return s;
}

class HostGradeDDA : public testsupport::DemoScripts {
 protected:
  HostGradeDDA()
      : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "Ex_F_IntegracaoDDA",
                    {"100_demo.sql", "140_demo_titulos.sql", "150_demo_dda.sql", "190_demo_dda_desk.sql"}) {}
};

TEST_F(HostGradeDDA, EscInACellDropsTheEditAndTheNextEscClosesTheDesk) {
  const std::string intactos =
      "sql \"SELECT count(*) || '/' || count(sequencial_titulo_pagar) FROM velor_fin.importacao_dda_item\" \"6/2\"\n";
  auto [code, out] = Roda(
      "window F_IntegracaoDDA\n"
      "expect F_IntegracaoDDA.cxGridDDA.RowCount \"6\"\n" + intactos +
      "select F_IntegracaoDDA.cxGridDDA 1\n"
      "typecell F_IntegracaoDDA.cxGridDDA 1 CHAVE_TIT \"91\"\n"
      "key F_IntegracaoDDA.cxGridDDA Esc\n"
      "window F_IntegracaoDDA\n"
      "expect F_IntegracaoDDA.cxGridDDA.RowCount \"6\"\n"
      "typecell F_IntegracaoDDA.cxGridDDA 1 CHAVE_TIT \"92\"\n"
      "key F_IntegracaoDDA.cxGridDDA Esc\n"
      "window F_IntegracaoDDA\n" + intactos +
      "key F_IntegracaoDDA.cxGridDDA Esc\n"
      "closed F_IntegracaoDDA\n" + intactos);
  EXPECT_EQ(code, 0) << out;
}

// A CNAB 240 file leaves a bill's discount and surcharge out (stored null) and keeps its currency
// as a number; the desk shows them as the other layouts' 0,00 and "09", and stores nothing new.
TEST_F(HostGradeDDA, ABillsAmountsAndCurrencyShowInOneFormWhateverTheLayout) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_fin.importacao_dda_item SET valor_desconto = NULL, valor_acrescimo = NULL, "
                       "moeda = '9' WHERE codigo_banco_fornecedor = 237");
  testsupport::Exec(c, "UPDATE velor_fin.importacao_dda_item SET valor_desconto = 0, valor_acrescimo = 0, "
                       "moeda = '09' WHERE codigo_banco_fornecedor <> 237");
  PQfinish(c);
  std::string linhas;
  for (int linha = 1; linha <= 6; ++linha)
    linhas += "select F_IntegracaoDDA.cxGridDDA " + std::to_string(linha) + "\n"
              "expect F_IntegracaoDDA.cxGridDDA.VALOR_DESCONTO \"0,00\"\n"
              "expect F_IntegracaoDDA.cxGridDDA.VALOR_ACRESCIMO \"0,00\"\n"
              "expect F_IntegracaoDDA.cxGridDDA.MOEDA \"09\"\n";
  auto [code, out] = Roda(
      "window F_IntegracaoDDA\n"
      "expect F_IntegracaoDDA.cxGridDDA.RowCount \"6\"\n" + linhas +
      "click F_IntegracaoDDA.B_Sair\n"
      "closed F_IntegracaoDDA\n"
      "sql \"SELECT count(*) FROM velor_fin.importacao_dda_item WHERE valor_desconto IS NULL AND moeda = '9'\" \"3\"\n");
  EXPECT_EQ(code, 0) << out;
}

// The desk's period is read as every date box reads it: a date between blanks of any kind is the date
// within, and one that is no date is refused when the desk looks for the bills, naming the period.
TEST_F(HostGradeDDA, ThePeriodsDatesReadAsEveryDateBoxNamingThePeriod) {
  PGconn* c = db.Connect();
  const std::string hoje = testsupport::Scalar(c, "SELECT to_char(localtimestamp, 'DD/MM/YYYY')");
  const std::string ontem = testsupport::Scalar(c, "SELECT to_char(localtimestamp - interval '1 day', 'DD/MM/YYYY')");
  PQfinish(c);
  std::string script = "window F_IntegracaoDDA\n"
                       "expect F_IntegracaoDDA.cxGridDDA.RowCount \"6\"\n";
  for (const auto& [caixa, dia] : {std::pair{"AdtInicialInstrucao", ontem}, std::pair{"AdtFinalInstrucao", hoje}})
    for (const char* errada : {"32/01/2027", "ontem"})
      script += std::string("type F_IntegracaoDDA.") + caixa + " \"" + errada + "\"\n"
                "click F_IntegracaoDDA.B_Localiza\n"
                "window F_Erro\n"
                "expect F_Erro.Memo1.Text \"Erro: " +
                Escapa(std::string("'") + errada + "' não é uma data válida para o campo \"Período\"") + "\"\n"
                "click F_Erro.SpeedButton1\n"
                "closed F_Erro\n"
                "type F_IntegracaoDDA." + caixa + " \"\u00A0" + dia + "\u202F\"\n";
  auto [code, out] = Roda(script +
                          "click F_IntegracaoDDA.B_Localiza\n"
                          "expect F_IntegracaoDDA.cxGridDDA.RowCount \"6\"\n"
                          "click F_IntegracaoDDA.B_Sair\n"
                          "closed F_IntegracaoDDA\n");
  EXPECT_EQ(code, 0) << out;
}

class HostGradeTitulos : public testsupport::DemoScripts {
 protected:
  HostGradeTitulos() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// Each value the search cannot read, or that the column cannot hold, is refused naming the column
// and the value as typed, and the list finds nothing for it; one it reads finds the titles.
TEST_F(HostGradeTitulos, TheSearchRefusesAValueItsColumnCannotHoldNamingTheColumn) {
  const struct {
    const char* campo;
    const char* texto;
    std::string mensagem;
  } recusas[] = {
      {"Valor", "1520.00", "'1520.00' não é um número válido para o campo \"Valor\""},
      {"Valor", "1.2.3", "'1.2.3' não é um número válido para o campo \"Valor\""},
      {"Valor", "1520,001", "'1520,001' não é um número válido para o campo \"Valor\""},
      {"Valor", "1 520,00", "'1 520,00' não é um número válido para o campo \"Valor\""},
      {"Valor", "abc", "'abc' não é um número válido para o campo \"Valor\""},
      {"Data_Vencimento", "31/02/2026", "'31/02/2026' não é uma data válida para o campo \"Data_Vencimento\""},
      {"Sequencial_Titulo_Pagar", "12,5",
       "'12,5' não é um número inteiro válido: o campo \"Sequencial_Titulo_Pagar\" aceita só números inteiros"},
  };
  std::string passos = "window F_Titulo_Pagar\n";
  for (const auto& r : recusas)
    passos += std::string("choose F_Titulo_Pagar.ComboBox1 \"") + r.campo + "\"\n"
              "type F_Titulo_Pagar.Word_Search \"" + r.texto + "\"\n"
              "click F_Titulo_Pagar.B_Pesquisa\n"
              "window F_Erro\n"
              "expect F_Erro.Memo1.Text \"Erro: " + Escapa(r.mensagem) + "\"\n"
              "click F_Erro.SpeedButton1\n"
              "closed F_Erro\n"
              "expect F_Titulo_Pagar.DBGrid1.RowCount \"0\"\n";
  passos +=
      "choose F_Titulo_Pagar.ComboBox1 \"Valor\"\n"
      "type F_Titulo_Pagar.Word_Search \"1.520,00\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE valor = 1520 AND data_baixa IS NULL "
      "AND data_vencimento >= current_date\" \"2\"\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"2\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n";
  auto [code, out] = Roda(passos);
  EXPECT_EQ(code, 0) << out;
}

// A demo title with no cost line and no payment data: "Modifica" and "Exclui" of both pages are
// grey, as the attachments' are, while "Adiciona" is not; its discount reads as the money boxes do.
TEST_F(HostGradeTitulos, TheButtonsOfAnEmptyDetailGridAreGrey) {
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "sql \"SELECT count(*) FROM velor_fin.custo_titulo_pagar c JOIN velor_fin.titulo_pagar t "
      "USING (sequencial_titulo_pagar) WHERE t.numero_titulo = '000123/1'\" \"0\"\n" +
      testsupport::AbreTituloDaLista("000123/1", false) +
      "expect F_Titulo_Pagar_Detalhe.ZivudiDBCalcEdit4.Text \"0,00\"\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet2\n"
      "expect F_Titulo_Pagar_Detalhe.b_adiciona.Enabled \"True\"\n"
      "expect F_Titulo_Pagar_Detalhe.b_modifica.Enabled \"False\"\n"
      "expect F_Titulo_Pagar_Detalhe.b_exclui.Enabled \"False\"\n"
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "expect F_Titulo_Pagar_Detalhe.SpeedButton1.Enabled \"True\"\n"
      "expect F_Titulo_Pagar_Detalhe.SpeedButton2.Enabled \"False\"\n"
      "expect F_Titulo_Pagar_Detalhe.SpeedButton3.Enabled \"False\"\n"
      "click F_Titulo_Pagar_Detalhe.tabAnexos\n"
      "expect F_Titulo_Pagar_Detalhe.B_ModificaAnexos.Enabled \"False\"\n"
      "expect F_Titulo_Pagar_Detalhe.B_ExcluiAnexos.Enabled \"False\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
