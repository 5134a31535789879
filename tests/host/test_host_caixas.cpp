// Boxes of numbers and texts end to end: velor-host opens the title list on the demo data, a script
// types what clerks type (an amount under a cent, whole numbers with separators, a decimal part, zero
// and negatives in codes, blanks around texts), answers each refusal, and sql steps check that what
// was stored is what was taken.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"

namespace {

const char* const kTitulo =
    "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

// The module's error window tells the refusal; the clerk closes it and stays on the box.
std::string Recusa(const std::string& mensagem) {
  return "window F_Erro\n"
         "expect F_Erro.Memo1.Text \"Erro: " + mensagem + "\"\n"
         "click F_Erro.SpeedButton1\n"
         "closed F_Erro\n";
}
std::string Escapa(std::string s) {
  for (size_t i = 0; (i = s.find('"', i)) != std::string::npos; i += 2) s.insert(i, "\\");
  return s;
}
std::string NaoInteiro(const std::string& v, const std::string& caixa) {
  return Escapa("'" + v + "' não é um número inteiro válido: o campo \"" + caixa + "\" aceita só números inteiros");
}
std::string AbaixoDeUm(const std::string& v, const std::string& caixa) {
  return Escapa("'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele aceita só números a partir de 1");
}
// Typed into the box and left with Tab.
std::string Digita(const std::string& caixa, const std::string& texto) {
  return "type " + caixa + " \"" + texto + "\"\nkey " + caixa + " Tab\n";
}

class HostCaixas : public testsupport::DemoScripts {
 protected:
  HostCaixas() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// A title of 0,001 is a title of nothing: refused with the title's own message, nothing stored.
TEST_F(HostCaixas, ATitleUnderACentIsRefusedAsZero) {
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "click F_Titulo_Pagar.B_Novo\n"
      "window F_Titulo_Pagar_Detalhe\n" +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit2", "1001") + Digita("F_Titulo_Pagar_Detalhe.DBEdit1", "NF 77002") +
      Digita("F_Titulo_Pagar_Detalhe.DBDateEdit2", rtl::DateToStr(rtl::IncDay(rtl::Date(), 30))) +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "0,001") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message error \"O valor do título deve ser maior que zero! Por favor, verifique!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77002'\" \"0\"\n" +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "0,005") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT valor FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77002'\" \"0.01\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A payment row's favoured account: whole numbers with the separators they are shown with, no
// decimal part, nothing below 1, check digits without signs, names without blanks around.
TEST_F(HostCaixas, APaymentRowsAccountIsStoredAsTakenAndNeverRounded) {
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n" +
      Digita(m + "DBEdit2", "237") +
      "choose " + m + "DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n" +
      Digita(m + "DBEdit19", "0") + Recusa(AbaixoDeUm("0", "Banco")) +
      Digita(m + "DBEdit19", "341") +
      Digita(m + "dbeAgenciaPagFor", "12,5") + Recusa(NaoInteiro("12,5", "Agência")) +
      Digita(m + "dbeAgenciaPagFor", "-1234") + Recusa(AbaixoDeUm("-1234", "Agência")) +
      Digita(m + "dbeAgenciaPagFor", "1.234") +
      Digita(m + "dbeContaPagFor", "98.765") +
      Digita(m + "dbeDigContaPagFor", " 4 ") +
      Digita(m + "DBEdit32", " Oficina Central ") +
      Digita(m + "DBEdit1", "0,001") +
      "click " + m + "B_Grava\n"
      "message warning \"O valor a pagar deve ser maior que zero!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " +
      kTitulo + "\" \"0\"\n" +
      Digita(m + "DBEdit1", "100,00") +
      "click " + m + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT concat_ws('|', valor, codigo_banco_fornecedor, codigo_agencia_fornecedor, "
      "conta_corrente_fornecedor, digito_conta_fornecedor, razao_social_favorecido) FROM "
      "velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " +
      kTitulo + "\" \"100.00|341|1234|98765|4|Oficina Central\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

class HostCaixasBanco : public testsupport::DemoScripts {
 protected:
  HostCaixasBanco()
      : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Banco",
                    {"100_demo.sql", "160_demo_custodia.sql", "200_demo_banco.sql"}) {}
};

// A new bank's number is a whole number from 1; its name loses its blanks around and is kept in
// capitals.
TEST_F(HostCaixasBanco, ANewBanksNumberFromOneAndItsNameWithoutBlanks) {
  auto [code, out] = Roda(
      "window F_Banco\n"
      "click F_Banco.B_Novo\n"
      "window F_BancoDetalhe\n" +
      Digita("F_BancoDetalhe.DBEdit1", "1,5") + Recusa(NaoInteiro("1,5", "Banco")) +
      Digita("F_BancoDetalhe.DBEdit1", "-1") + Recusa(AbaixoDeUm("-1", "Banco")) +
      Digita("F_BancoDetalhe.DBEdit1", " 422 ") + Digita("F_BancoDetalhe.DBEdit2", " Banco Safra ") +
      "click F_BancoDetalhe.B_Grava\n"
      "closed F_BancoDetalhe\n"
      "sql \"SELECT string_agg(codigo_banco || ':' || nome, ',') FROM velor_fin.banco WHERE codigo_banco IN (0, 1, "
      "2, 422) OR nome LIKE '%SAFRA%'\" \"1:BANCO DO BRASIL S.A.,422:BANCO SAFRA\"\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
