// A title's number, discount, instalments, payment rows and the INSS codes end to end: velor-host on
// the demo data, a script types what clerks type (a number in another case or with a tab, a discount
// above what its type takes, a fixed-day instalment past the last date, a check digit of another bank,
// an INSS code with zeros before it), answers each refusal, and sql steps read back what was stored.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"

namespace {

std::string DiaDaqui(int dias) { return rtl::DateToStr(rtl::IncDay(rtl::Date(), dias)); }

// Typed into the box and left with Tab.
std::string Digita(const std::string& caixa, const std::string& texto) {
  return "type " + caixa + " \"" + texto + "\"\nkey " + caixa + " Tab\n";
}

// From the list: a new title of supplier 1001 for that invoice number, due in 30 days, of R$ 870,00.
std::string NotaNova(const std::string& numero) {
  return "click F_Titulo_Pagar.B_Novo\n"
         "window F_Titulo_Pagar_Detalhe\n" +
         Digita("F_Titulo_Pagar_Detalhe.DBEdit2", "1001") + Digita("F_Titulo_Pagar_Detalhe.DBEdit1", numero) +
         Digita("F_Titulo_Pagar_Detalhe.DBDateEdit2", DiaDaqui(30)) +
         Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "870,00");
}

const std::string kGrava =
    "click F_Titulo_Pagar_Detalhe.B_Grava\n"
    "closed F_Titulo_Pagar_Detalhe\n";
const std::string kDuplicado = testsupport::TituloDuplicado();
const std::string kSai =
    "click F_Titulo_Pagar.B_Sair\n"
    "closed F_Titulo_Pagar\n";

// The list searched for the title of that key, opened for change.
std::string AbrePelaChave(const std::string& chave) {
  return "choose F_Titulo_Pagar.ComboBox1 \"Sequencial_Titulo_Pagar\"\n"
         "choose F_Titulo_Pagar.ComboBox2 \"=\"\n"
         "type F_Titulo_Pagar.Word_Search \"" + chave + "\"\n"
         "click F_Titulo_Pagar.B_Pesquisa\n"
         "select F_Titulo_Pagar.DBGrid1 1\n"
         "click F_Titulo_Pagar.B_Altera\n"
         "window F_Titulo_Pagar_Detalhe\n";
}

// Title 000123/1 opened from the list, and a new payment row of it.
const std::string kNovaLinha = "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) +
                               "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
                               "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
                               "window F_Titulo_Pagar_Detalhe_Modalidade\n";

// The row paid through Bradesco by DOC.
std::string DocBradesco() {
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  return Digita(m + "DBEdit2", "237") + "choose " + m + "DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n";
}

class HostRegrasTitulo : public testsupport::DemoScripts {
 protected:
  HostRegrasTitulo() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
  // A title of supplier 1001 like the demo's 000123/1, of that key and number (an SQL literal).
  void Guarda(int chave, const std::string& numero) {
    PGconn* c = db.Connect();
    testsupport::Exec(c, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, "
                         "data_emissao, data_vencimento_original, data_vencimento, valor, numero_titulo, "
                         "sequencial_especie_titulo, origem, codigo_empresa, codigo_indice, codigo_empresa_local, "
                         "usuario_criacao) SELECT " + std::to_string(chave) + ", codigo_fornecedor, data_emissao, "
                         "data_vencimento, data_vencimento, 10, " + numero + ", sequencial_especie_titulo, origem, "
                         "codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao "
                         "FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1'");
    PQfinish(c);
  }
};

// A number typed with a tab (pasted from a spreadsheet) is stored with a blank; the same invoice in
// another case or with two blanks is refused, also against one stored so before.
TEST_F(HostRegrasTitulo, ANumberIsOneInvoiceWhateverItsCaseAndBlanksAndNoTabIsStored) {
  Guarda(99001, "E'nf\\t\\t77009'");
  auto [code, out] = Roda("window F_Titulo_Pagar\n" + NotaNova("NF\\t77001") + kGrava + NotaNova("nf  77001") +
                          kDuplicado + NotaNova("NF 77009") + kDuplicado +
                          "sql \"SELECT string_agg('[' || replace(numero_titulo, chr(9), '<tab>') || ']', ' ' "
                          "ORDER BY sequencial_titulo_pagar) FROM velor_fin.titulo_pagar WHERE upper(numero_titulo) "
                          "LIKE 'NF%770%'\" \"[NF 77001] [nf<tab><tab>77009]\"\n" +
                          kSai);
  EXPECT_EQ(code, 0) << out;
}

// A title stored with blanks around its number, or in another case and with a tab inside, beside one
// that holds the number: opened and saved, which drops the blanks around (and keeps a tab as a
// blank), it is not renamed and is saved.
TEST_F(HostRegrasTitulo, AStoredNumberThatOnlyLosesItsBlanksOrChangesItsCaseIsNoRenaming) {
  Guarda(99001, "'NF 1'");
  Guarda(99002, "' NF 1 '");
  Guarda(99003, "E' nf \\t 1 '");
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + AbrePelaChave("99002") + kGrava + AbrePelaChave("99003") + kGrava +
      "sql \"SELECT string_agg('[' || replace(numero_titulo, chr(9), '<tab>') || ']', ' ' ORDER BY "
      "sequencial_titulo_pagar) FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 99000\" "
      "\"[NF 1] [NF 1] [nf   1]\"\n" +
      kSai);
  EXPECT_EQ(code, 0) << out;
}

// A discount of type "%" above 100 is refused when its type is left, one of type "$" above the
// title's value at the save after the value was lowered; the title is stored once it is right.
TEST_F(HostRegrasTitulo, ADiscountIsNeverAboveTheValueNorAHundredPercent) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  auto recusa = [](const std::string& texto) { return "message warning \"" + texto + "\"\nanswer OK\n"; };
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + NotaNova("NF 77020") + Digita(t + "ZivudiDBCalcEdit4", "150,00") +
      "key " + t + "DBComboBox1 Tab\n" +
      recusa("O Desconto do título (150,00 %) não pode ser maior que 100 %! Por favor, verifique!") +
      "choose " + t + "DBComboBox1 \"$\"\n"
      "key " + t + "DBComboBox1 Tab\n" +
      Digita(t + "DBDateEdit4", DiaDaqui(10)) + Digita(t + "DBEdit7", "100,00") +
      "click " + t + "B_Grava\n" +
      recusa("O Desconto do título (150,00) não pode ser maior que o Valor do título (100,00)! Por favor, verifique!") +
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77020'\" \"0\"\n" +
      Digita(t + "ZivudiDBCalcEdit4", "100,00") + kGrava +
      "sql \"SELECT desconto || tipo_desconto FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77020'\" "
      "\"100V\"\n" +
      kSai);
  EXPECT_EQ(code, 0) << out;
}

// "Dia Fixo" from a first due date in December 9999: one instalment would fall in January of the year
// 10000 and is refused before the question; nothing is created.
TEST_F(HostRegrasTitulo, AFixedDayInstalmentInTheYear10000IsRefusedBeforeTheQuestion) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_fin.titulo_pagar SET data_vencimento_original = DATE '9999-12-15', "
                       "data_vencimento = DATE '9999-12-15' WHERE numero_titulo = '000123/1'");
  PQfinish(c);
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false) + testsupport::PedeParcelas(1) +
      "choose F_GerarParcelasContasPagar.ZivudiRadioGroup1 \"Dia Fixo\"\n"
      "click F_GerarParcelasContasPagar.B_OK\n"
      "message error \"O vencimento da última parcela passaria de 31/12/9999, a última data aceita! Por favor, "
      "verifique a quantidade de parcelas e o intervalo!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE '000123-%'\" \"0\"\n"
      "click F_GerarParcelasContasPagar.B_Sair\n"
      "closed F_GerarParcelasContasPagar\n" +
      kGrava + kSai);
  EXPECT_EQ(code, 0) << out;
}

// A payment row's check digits: Bradesco's agency takes P and no other letter, and a digit left
// from another bank is met at the save; what is stored is what was taken.
TEST_F(HostRegrasTitulo, ACheckDigitIsADigitOrTheLetterOfTheAccountsBank) {
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  auto recusa = [](const std::string& texto) {
    return "window F_Erro\n"
           "expect F_Erro.Memo1.Text \"Erro: " + texto + "\"\n"
           "click F_Erro.SpeedButton1\n"
           "closed F_Erro\n";
  };
  auto [code, out] = Roda(
      kNovaLinha + DocBradesco() +
      Digita(m + "DBEdit19", "237") + Digita(m + "dbeAgenciaPagFor", "1234") +
      Digita(m + "dbeDigAgenciaPagFor", "Q") +
      recusa("'Q' não é um dígito válido para o campo \\\"Dígito\\\": o banco 237 aceita um só algarismo ou a "
             "letra P.") +
      Digita(m + "dbeDigAgenciaPagFor", "p") + Digita(m + "dbeContaPagFor", "98765") +
      Digita(m + "dbeDigContaPagFor", "4") + Digita(m + "DBEdit1", "100,00") + Digita(m + "DBEdit19", "341") +
      "click " + m + "B_Grava\n"
      "message error \"Atenção! A conta do favorecido (banco 341, agência 1234, conta 98765): 'P' não é um dígito "
      "válido para o campo \\\"Dígito\\\": o banco 341 aceita um só algarismo. Verifique!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_modalidade\" \"0\"\n" +
      Digita(m + "DBEdit19", "237") +
      "click " + m + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT concat_ws('|', codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, "
      "conta_corrente_fornecedor, digito_conta_fornecedor) FROM velor_fin.titulo_pagar_modalidade\" "
      "\"237|1234|P|98765|4\"\n" +
      kGrava + kSai);
  EXPECT_EQ(code, 0) << out;
}

// The supplier's registry holds its agency digit in lower case, or a letter of another bank: the new
// payment row takes it as the registry has it, in upper case, and the save stores it or refuses it
// naming the account and the digit.
TEST_F(HostRegrasTitulo, TheSuppliersDigitIsCopiedIntoANewPaymentRowAndJudgedAtTheSave) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_mat.fornecedor SET digito_agencia = 'x' WHERE codigo_fornecedor = 1001");
  PQfinish(c);
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  const std::string linha =
      "sql \"SELECT concat_ws('|', codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, "
      "conta_corrente_fornecedor, digito_conta_fornecedor) FROM velor_fin.titulo_pagar_modalidade\" ";
  auto [code, out] = Roda(
      kNovaLinha + "expect F_Titulo_Pagar_Detalhe_Modalidade.dbeDigAgenciaPagFor.Text \"X\"\n" + DocBradesco() +
      Digita(m + "DBEdit1", "100,00") +
      "click " + m + "B_Grava\n"
      "message error \"Atenção! A conta do favorecido (banco 237, agência 1234, conta 98765): 'X' não é um dígito "
      "válido para o campo \\\"Dígito\\\": o banco 237 aceita um só algarismo ou a letra P. Verifique!\"\n"
      "answer OK\n" +
      linha + "\"\"\n" + Digita(m + "dbeDigAgenciaPagFor", "p") +
      "click " + m + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n" +
      linha + "\"237|1234|P|98765|4\"\n" + kGrava + kSai);
  EXPECT_EQ(code, 0) << out;
}

// The supplier's registry holds its name between blanks, its CNPJ between non-breaking blanks and an
// agency 0: the new payment row keeps the name and CNPJ as their boxes keep them, and the save refuses
// the agency naming the account, until the clerk gives one the box takes.
TEST_F(HostRegrasTitulo, TheSuppliersRegistryIsCopiedAsItsBoxesKeepItAndItsAgencyJudgedAtTheSave) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor.config_velor SET validar_cnpj_cpf = 1; "
                       "UPDATE velor_mat.fornecedor SET razao_social = '  metalúrgica ipiranga  ', "
                       "cgc = chr(160) || '11222333000181' || chr(160), codigo_agencia = 0 "
                       "WHERE codigo_fornecedor = 1001");
  PQfinish(c);
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  const std::string linha =
      "sql \"SELECT concat_ws('|', razao_social_favorecido, cnpj_cpf_favorecido, codigo_agencia_fornecedor) "
      "FROM velor_fin.titulo_pagar_modalidade\" ";
  auto [code, out] = Roda(
      kNovaLinha + DocBradesco() +
      Digita(m + "DBEdit1", "100,00") +
      "click " + m + "B_Grava\n"
      "message error \"Atenção! A conta do favorecido (banco 237, agência 0, conta 98765): '0' não é um valor "
      "válido para o campo \\\"Agência\\\": ele aceita só números a partir de 1. Verifique!\"\n"
      "answer OK\n" +
      linha + "\"\"\n" + Digita(m + "dbeAgenciaPagFor", "1234") +
      "click " + m + "B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n" +
      linha + "\"metalúrgica ipiranga|11222333000181|1234\"\n" + kGrava + kSai);
  EXPECT_EQ(code, 0) << out;
}

// The INSS codes: one typed with zeros before it is stored as its number, and is the code stored
// before with zeros; what is no number is refused showing what was typed.
class HostCodigoINSS : public testsupport::DemoScripts {
 protected:
  HostCodigoINSS()
      : DemoScripts(VELOR_HOST_EXE, FINPAYMENTS_SO, VELOR_SOURCE_DIR, "ex_parametro_pagamento_eletronico",
                    {"100_demo.sql", "160_demo_custodia.sql", "200_demo_banco.sql"}) {}
};

TEST_F(HostCodigoINSS, AnInssCodeIsItsNumberWithoutZeros) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "INSERT INTO velor_rh.parametro_pagamento_inss VALUES (901, '02636', 'Contribuinte')");
  PQfinish(c);
  const std::string i = "F_Parametro_Pagamento_Eletronico_INSS.";
  auto [code, out] = Roda(
      "window F_Parametro_Pagamento_Eletronico\n"
      "click F_Parametro_Pagamento_Eletronico.TabSheet3\n"
      "click F_Parametro_Pagamento_Eletronico.SpeedButton4\n"
      "window F_Parametro_Pagamento_Eletronico_INSS\n"
      "type " + i + "DBEdit1 \"26A6\"\n"
      "type " + i + "DBEdit2 \"Empregado\"\n"
      "click " + i + "B_Grava\n"
      "message error \"O código de pagamento do INSS deve ser numérico (informado: \\\"26A6\\\")!\"\n"
      "answer OK\n"
      "type " + i + "DBEdit1 \"0002636\"\n"
      "click " + i + "B_Grava\n"
      "message error \"O código de pagamento do INSS 2636 já está cadastrado!\"\n"
      "answer OK\n"
      "type " + i + "DBEdit1 \"0002100\"\n"
      "click " + i + "B_Grava\n"
      "closed F_Parametro_Pagamento_Eletronico_INSS\n"
      "sql \"SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo) "
      "FROM velor_rh.parametro_pagamento_inss\" "
      "\"02636:Contribuinte,2100:Empregado\"\n"
      "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
      "closed F_Parametro_Pagamento_Eletronico\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
