// The instalment generator and the payment receipt end to end: velor-host opens the title list, a
// script generates three instalments of a title from its edit window and prints the receipt of
// one of them from the preview; the database and the printed PDF are checked afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "tests/support/TestDb.h"

namespace {

using testsupport::Quote;

// The title PARC-1/4 of the fixture opened from the list, and its instalment window opened from it.
const std::string kAbreTitulo =
    "window F_Titulo_Pagar\n"
    "type F_Titulo_Pagar.Word_Search \"PARC-\"\n"
    "click F_Titulo_Pagar.B_Pesquisa\n"
    "select F_Titulo_Pagar.DBGrid1 1\n"
    "click F_Titulo_Pagar.B_Altera\n"
    "window F_Titulo_Pagar_Detalhe\n";
const std::string kAbreParcelas = kAbreTitulo +
                                  "click F_Titulo_Pagar_Detalhe.b_parcela\n"
                                  "window F_GerarParcelasContasPagar\n";

class HostParcelasRecibo : public ::testing::Test {
 protected:
  void SetUp() override {
    PGconn* c = db.Connect();
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // A title of two cost rows, to be split into instalments.
    testsupport::Exec(c, R"SQL(
      UPDATE velor.config_velor SET recibo_titulo_pagar = 1, imprime_recibo_pagar = NULL;
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, origem,
          codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, modalidade_pagamento, tipo_desconto)
      SELECT 9001, f.codigo_fornecedor, current_date, current_date + 30, current_date + 30, 750, 'PARC-1/4', 1, 'D',
             1, 1, 1, 'VELOR_APP', '00', 'P'
        FROM velor_mat.fornecedor f ORDER BY f.codigo_fornecedor LIMIT 1;
      INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
          codigo_objeto_custo, valor, origem) VALUES (9001, 9001, 310, 12, 500, 'M'), (9002, 9001, 311, 13, 250, 'M');
    )SQL");
    PQfinish(c);
  }
  std::pair<int, std::string> Lista(const std::string& text) {
    const testsupport::CommandRun run =
        testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar", text,
                                   pdf_.PrinterEnv());
    return {run.code, run.output};
  }

  testsupport::TestDatabase db;
  testsupport::TempPdf pdf_{"velor-recibo"};
};

TEST_F(HostParcelasRecibo, ThreeInstalmentsOfATitleAndTheReceiptOfOne) {
  auto [code, out] = Lista(
      "window F_Titulo_Pagar\n"
      "type F_Titulo_Pagar.Word_Search \"PARC-\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Altera\n"
      "window F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar_Detalhe.b_parcela\n"
      "window F_GerarParcelasContasPagar\n"
      "expect F_GerarParcelasContasPagar.Label7.Caption \"750,00\"\n"
      "type F_GerarParcelasContasPagar.Edit1 \"3\"\n"
      "choose F_GerarParcelasContasPagar.ZivudiRadioGroup1 \"Projeção Dias\"\n"
      "click F_GerarParcelasContasPagar.B_OK\n"
      "message confirmation \"Confirma a criação das parcelas?\"\n"
      "answer Yes\n"
      "message information \"Parcelas geradas com sucesso !\"\n"
      "answer OK\n"
      "click F_GerarParcelasContasPagar.B_Sair\n"
      "closed F_GerarParcelasContasPagar\n"
      "# the edit window holds the last instalment now\n"
      "expect F_Titulo_Pagar.Q_TituloPagar.NUMERO_TITULO \"PARC-4/4\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg(numero_titulo || ' ' || valor || ' ' || (data_vencimento::date - current_date), ', ' "
      "ORDER BY numero_titulo) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%'\" "
      "\"PARC-1/4 750 30, PARC-2/4 750 60, PARC-3/4 750 90, PARC-4/4 750 120\"\n"
      "sql \"SELECT string_agg(t.numero_titulo || ':' || c.codigo_empenho || '=' || c.valor, ' ' ORDER BY t.numero_titulo, "
      "c.codigo_empenho) FROM velor_fin.custo_titulo_pagar c JOIN velor_fin.titulo_pagar t USING (sequencial_titulo_pagar) "
      "WHERE t.numero_titulo LIKE 'PARC-%' AND t.sequencial_titulo_pagar <> 9001\" "
      "\"PARC-2/4:310=500 PARC-2/4:311=250 PARC-3/4:310=500 PARC-3/4:311=250 PARC-4/4:310=500 "
      "PARC-4/4:311=250\"\n"
      "# the receipt of the second one, printed from the preview\n"
      "type F_Titulo_Pagar.Word_Search \"PARC-2\"\n"
      "click F_Titulo_Pagar.B_Pesquisa\n"
      "expect F_Titulo_Pagar.DBGrid1.RowCount \"1\"\n"
      "select F_Titulo_Pagar.DBGrid1 1\n"
      "click F_Titulo_Pagar.B_Recibo\n"
      "window F_Preview\n"
      "click F_Preview.B_Imprime\n"
      "click F_Preview.B_Sair\n"
      "closed F_Preview\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%'\" \"4\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout " + Quote(pdf_.Path()) + " -");
  ASSERT_EQ(lido.code, 0) << lido.output;
  for (const char* esperado : {"RECIBO", "PARC-2/4", "(setecentos e cinquenta reais)", "750,00"})
    EXPECT_NE(lido.output.find(esperado), std::string::npos) << esperado << "\n" << lido.output;
}

// A forecast's "Local" box takes a company's code as the reader reads it: a decimal part is refused
// naming the box, on leaving it and on OK, and nothing is created; " 3 " is company 3.
TEST_F(HostParcelasRecibo, AForecastsLocalCompanyIsReadAsACompanyCode) {
  const std::string recusa =
      "message error \"'1,5' não é um número inteiro válido: o campo \\\"Local\\\" aceita só números inteiros\"\n"
      "answer OK\n";
  auto [code, out] = Lista(
      kAbreParcelas +
      "type F_GerarParcelasContasPagar.Edit1 \"1\"\n"
      "choose F_GerarParcelasContasPagar.cxRadioGroup1 \"Previsão\"\n"
      "type F_GerarParcelasContasPagar.EditEmpresaLocal \"1,5\"\n"
      "key F_GerarParcelasContasPagar.EditEmpresaLocal Tab\n" + recusa +
      "click F_GerarParcelasContasPagar.B_OK\n"
      "message confirmation \"Confirma a criação das parcelas?\"\n"
      "answer Yes\n" + recusa +
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%'\" \"1\"\n"
      "type F_GerarParcelasContasPagar.EditEmpresaLocal \" 3 \"\n"
      "key F_GerarParcelasContasPagar.EditEmpresaLocal Tab\n"
      "expect F_GerarParcelasContasPagar.Label10.Caption \"Frigorífico Vale do Araguaia Ltda\"\n"
      "click F_GerarParcelasContasPagar.B_OK\n"
      "message confirmation \"Confirma a criação das parcelas?\"\n"
      "answer Yes\n"
      "message information \"Parcelas geradas com sucesso !\"\n"
      "answer OK\n"
      "click F_GerarParcelasContasPagar.B_Sair\n"
      "closed F_GerarParcelasContasPagar\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg(numero_titulo || ' ' || origem || ' ' || codigo_empresa_local, ', ' ORDER BY numero_titulo) "
      "FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%'\" \"PARC-1/4 D 1, PARC-2/4 P 3\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A forecast's "Local" of 0 or below is a company code not registered, as any other no company has:
// it shows no company's name, and the instalment it would make is refused in the database's words;
// the box reads the code as every company box does.
TEST_F(HostParcelasRecibo, AForecastsLocalCompanyOfZeroOrBelowIsOneNotRegistered) {
  const std::string d = "F_GerarParcelasContasPagar.";
  std::string script = kAbreParcelas +
      "type " + d + "Edit1 \"1\"\n"
      "choose " + d + "cxRadioGroup1 \"Previsão\"\n";
  for (const char* codigo : {"0", "-1", " -2 ", "999"}) {
    const std::string lido = rtl::Trim(codigo);
    script += "type " + d + "EditEmpresaLocal \"" + codigo + "\"\n"
              "key " + d + "EditEmpresaLocal Tab\n"
              "expect " + d + "Label10.Caption \"\"\n"
              "click " + d + "B_OK\n"
              "message confirmation \"Confirma a criação das parcelas?\"\n"
              "answer Yes\n"
              "window F_Erro\n"
              "expect F_Erro.Memo1.Text \"Erro: O valor " + lido +
              " informado em \\\"Local\\\" não está cadastrado.\"\n"
              "click F_Erro.SpeedButton1\n"
              "closed F_Erro\n";
  }
  auto [code, out] = Lista(
      script + "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%'\" \"1\"\n"
      "click " + d + "B_Sair\n"
      "closed F_GerarParcelasContasPagar\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The instalments' "Data Fixa" and the forecast's "Emissão" read their dates as every date box does: a
// date between blanks of any kind is the date within; what is no date is refused naming its box, and
// nothing is created until it is right.
TEST_F(HostParcelasRecibo, TheInstalmentDatesReadAsEveryDateBoxNamingTheirBox) {
  const std::string d = "F_GerarParcelasContasPagar.";
  const std::string fixa = rtl::DateToStr(rtl::IncDay(rtl::Date(), 45));
  const std::string emissao = rtl::DateToStr(rtl::IncDay(rtl::Date(), -3));
  const std::string pergunta = "message confirmation \"Confirma a criação das parcelas?\"\nanswer Yes\n";
  auto gera = [&](const std::string& antes, bool perguntada) {
    return antes + "click " + d + "B_OK\n" + (perguntada ? pergunta : "");
  };
  auto recusa = [](const std::string& texto, const std::string& caixa) {
    return "window F_Erro\n"
           "expect F_Erro.Memo1.Text \"Erro: '" + texto + "' não é uma data válida para o campo \\\"" + caixa +
           "\\\"\"\n"
           "click F_Erro.SpeedButton1\n"
           "closed F_Erro\n";
  };
  // The start date is read before the question, the forecast's emission as each instalment is made.
  const struct {
    const char* modo;
    const char* caixa;
    const char* nome;
    std::string data;
    bool lidaDepois;
  } caixas[] = {{"Data Fixa", "cxDateEdit1", "Data Fixa", fixa, false},
                {"Projeção Dias", "cxDateEdit2", "Emissão", emissao, true}};
  std::string script = kAbreTitulo;
  for (const auto& c : caixas) {
    // Each generation from the instalment the one before left in the edit window.
    script += "click F_Titulo_Pagar_Detalhe.b_parcela\n"
              "window F_GerarParcelasContasPagar\n"
              "type " + d + "Edit1 \"1\"\n"
              "choose " + d + "ZivudiRadioGroup1 \"" + c.modo + "\"\n";
    if (std::string(c.caixa) == "cxDateEdit2") script += "choose " + d + "cxRadioGroup1 \"Previsão\"\n";
    for (const std::string& errada : {std::string("32/01/2027"), c.data + " 10h", std::string("amanhã")})
      script += gera("type " + d + c.caixa + " \"" + errada + "\"\n", c.lidaDepois) + recusa(errada, c.nome);
    script += std::string("sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'PARC-%' ") +
              "AND origem = '" + (c.lidaDepois ? "P" : "D") + "'\" \"" + (c.lidaDepois ? "0" : "1") + "\"\n" +
              gera("type " + d + c.caixa + " \"\u00A0" + c.data + "\u2007\u202F\"\n", true) +
              "message information \"Parcelas geradas com sucesso !\"\n"
              "answer OK\n"
              "click " + d + "B_Sair\n"
              "closed F_GerarParcelasContasPagar\n";
  }
  auto [code, out] = Lista(
      script + "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg(numero_titulo || ' ' || origem || ' ' || to_char(data_vencimento, 'DD/MM/YYYY') || ' ' "
      "|| to_char(data_emissao, 'DD/MM/YYYY'), ', ' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo LIKE 'PARC-%' AND sequencial_titulo_pagar <> 9001\" "
      "\"PARC-2/4 D " + fixa + " " + rtl::DateToStr(rtl::Date()) + ", PARC-3/4 P " +
      rtl::DateToStr(rtl::IncDay(rtl::Date(), 75)) + " " + emissao + "\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
