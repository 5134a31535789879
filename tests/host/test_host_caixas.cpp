// Boxes of numbers and texts end to end: velor-host opens the title list on the demo data, a script
// types what clerks type (an amount under a cent, whole numbers with separators, a decimal part, zero
// and negatives in codes, blanks around texts), answers each refusal, and sql steps check that what
// was stored is what was taken.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/TestDb.h"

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
std::string Recusado(const std::string& v, const std::string& caixa, const std::string& porque) {
  return Escapa("'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele " + porque);
}
// Typed into the box and left with Tab.
std::string Digita(const std::string& caixa, const std::string& texto) {
  return "type " + caixa + " \"" + texto + "\"\nkey " + caixa + " Tab\n";
}
// A new title from the list: its supplier (none when empty), number, a due date 30 days ahead and value.
std::string NovoTitulo(const std::string& fornecedor, const std::string& numero, const std::string& valor) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  return "window F_Titulo_Pagar\n"
         "click F_Titulo_Pagar.B_Novo\n"
         "window F_Titulo_Pagar_Detalhe\n" +
         (fornecedor.empty() ? "" : Digita(t + "DBEdit2", fornecedor)) + Digita(t + "DBEdit1", numero) +
         Digita(t + "DBDateEdit2", rtl::DateToStr(rtl::IncDay(rtl::Date(), 30))) + Digita(t + "DBEdit7", valor);
}

class HostCaixas : public testsupport::DemoScripts {
 protected:
  HostCaixas() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
};

// A value under a cent is refused at its box, as the column keeps cents; a title of zero is refused
// with the title's own message; nothing is stored until the value is one the column keeps.
TEST_F(HostCaixas, ATitleUnderACentIsRefusedAtItsBoxAndZeroByItsOwnMessage) {
  auto [code, out] = Roda(
      NovoTitulo("1001", "NF 77002", "0,001") +
      Recusa(Recusado("0,001", "Valor", "aceita no máximo 2 casas decimais")) +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "12,345") +
      Recusa(Recusado("12,345", "Valor", "aceita no máximo 2 casas decimais")) +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "0") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message error \"O valor do título deve ser maior que zero! Por favor, verifique!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77002'\" \"0\"\n" +
      Digita("F_Titulo_Pagar_Detalhe.DBEdit7", "0,01") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT valor FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77002'\" \"0.01\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The title's company is looked up: 0, a negative and a code no company has are "Empresa não
// permitida!"; a decimal part is the reader's, naming the box. The title is stored with the company
// then typed.
TEST_F(HostCaixas, ATitlesCompanyOfZeroOrBelowIsOneNotAllowed) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  std::string recusas;
  for (const char* codigo : {"0", "-1", " -2 ", "000", "999"})
    recusas += Digita(t + "DBEdit20", codigo) + Recusa("Empresa não permitida!");
  auto [code, out] = Roda(
      NovoTitulo("1001", "NF 77003", "10,00") +
      recusas + Digita(t + "DBEdit20", "1,5") + Recusa(NaoInteiro("1,5", "Empresa")) +
      Digita(t + "DBEdit20", "2") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT codigo_empresa FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77003'\" \"2\"\n"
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
      Digita(m + "DBEdit1", "520,004") + Recusa(Recusado("520,004", "Valor", "aceita no máximo 2 casas decimais")) +
      Digita(m + "DBEdit1", "0") +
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


// The title's charges: never negative, no more cents than the column keeps, percentages within 100;
// and a number copied with Ctrl+C from one box and put with Ctrl+V into a shorter one loses its blanks
// around before the shorter box cuts it.
TEST_F(HostCaixas, ATitlesChargesKeepTheirColumnsRuleAndAPasteLosesItsBlanksBeforeTheLengthCuts) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  const std::string numero = "NF-2026-000000000077";  // the whole 20 characters of the title's number
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      "click F_Titulo_Pagar.B_Novo\n"
      "window F_Titulo_Pagar_Detalhe\n" +
      Digita(t + "DBEdit2", "1001") +
      "type " + t + "DBEdit11 \"   " + numero + "   \"\n"
      "key " + t + "DBEdit11 Ctrl+A\n"
      "key " + t + "DBEdit11 Ctrl+C\n"
      "key " + t + "DBEdit11 Tab\n"
      "key " + t + "DBEdit1 Ctrl+V\n"
      "expect " + t + "DBEdit1.Text \"" + numero + "\"\n"
      "key " + t + "DBEdit1 Tab\n" +
      Digita(t + "DBDateEdit2", rtl::DateToStr(rtl::IncDay(rtl::Date(), 30))) +
      Digita(t + "DBEdit7", "100,00") +
      Digita(t + "dbMultaPerc", "1.000") + Recusa(Recusado("1.000", "Multa %", "aceita só percentuais de 0 a 100")) +
      Digita(t + "dbMultaPerc", "2") +
      Digita(t + "dbMoraPerc", "9999999999999,99") +
      Recusa(Recusado("9999999999999,99", "Mora %", "aceita só percentuais de 0 a 100")) +
      Digita(t + "dbMoraPerc", "-2") + Recusa(Recusado("-2", "Mora %", "não aceita valores negativos")) +
      Digita(t + "dbMoraPerc", "") +
      Digita(t + "DBEdit8", "-10,00") + Recusa(Recusado("-10,00", "Multa", "não aceita valores negativos")) +
      Digita(t + "DBEdit8", "10,005") + Recusa(Recusado("10,005", "Multa", "aceita no máximo 2 casas decimais")) +
      Digita(t + "DBEdit8", "1,50") +
      Digita(t + "DBEdit9", "-1,00") + Recusa(Recusado("-1,00", "Mora Diária", "não aceita valores negativos")) +
      Digita(t + "DBEdit9", "") +
      Digita(t + "DBEdit14", "-50,00") + Recusa(Recusado("-50,00", "Despesas", "não aceita valores negativos")) +
      Digita(t + "DBEdit14", "") +
      Digita(t + "DBEdit12", "-3,00") + Recusa(Recusado("-3,00", "Valor Juros", "não aceita valores negativos")) +
      Digita(t + "DBEdit12", "") +
      Digita(t + "dbEdtTaxaBoleto", "-2,00") +
      Recusa(Recusado("-2,00", "Taxa de Boleto", "não aceita valores negativos")) +
      Digita(t + "dbEdtTaxaBoleto", "") +
      Digita(t + "DBEdit16", "-5,00") + Recusa(Recusado("-5,00", "Desconto Diário", "não aceita valores negativos")) +
      Digita(t + "DBEdit16", "") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT concat_ws('|', numero_titulo, numero_titulo_banco, valor::text, juros_multa::text, multa::text, "
      "juros_mora::text, mora_diaria::text, despesas::text, valor_juros::text, coalesce(taxa_boleto::text, '-'), coalesce(desconto_diario::text, '-')) "
      "FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'NF-2026-%'\" \"" + numero + "|" + numero +
      "|100.00|2.00|1.50|0.00|0.00|0.00|0.00|-|0.00\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The title's discount is an amount box as its neighbours are: what neither reads as a number is
// refused by both alike, naming each box; a discount between blanks of any kind, as a web page or a
// PDF gives them, is the number within, and is stored.
TEST_F(HostCaixas, TheTitlesDiscountReadsAsEveryOtherAmountBox) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  std::string script = NovoTitulo("1001", "NF 77005", "100,00");
  const struct {
    const char* caixa;
    const char* nome;
  } caixas[] = {{"ZivudiDBCalcEdit4", "Desconto"}, {"DBEdit16", "Desconto Diário"}};
  for (const auto& c : caixas) {
    for (const char* recusado : {"5-", "1 234,56", "12 reais"})
      script += Digita(t + c.caixa, recusado) +
                Recusa(Escapa(std::string("'") + recusado + "' não é um número válido para o campo \"" + c.nome + "\""));
    script += Digita(t + c.caixa, "");
  }
  for (const char* branco : {"\u00A0", "\u2007", "\u202F", "\u3000", "\u2009 "})
    script += Digita(t + "ZivudiDBCalcEdit4", std::string(branco) + "12" + branco) +
              "expect F_Titulo_Pagar.Q_TituloPagar.DESCONTO \"12\"\n";
  auto [code, out] = Roda(script + Digita(t + "DBDateEdit4", rtl::DateToStr(rtl::IncDay(rtl::Date(), 10))) +
                          "click F_Titulo_Pagar_Detalhe.B_Grava\n"
                          "closed F_Titulo_Pagar_Detalhe\n"
                          "sql \"SELECT desconto || tipo_desconto FROM velor_fin.titulo_pagar "
                          "WHERE numero_titulo = 'NF 77005'\" \"12P\"\n"
                          "click F_Titulo_Pagar.B_Sair\n"
                          "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The title's look-ups of a supplier and of a favoured party take 0 and below as codes they do not
// find, in their own words: the supplier's name is cleared and the save refuses the title; a favoured
// party below 0 is refused at its box, and 0, which its box leaves alone, is one the save finds no
// supplier for. A decimal part is the reader's, naming the box.
TEST_F(HostCaixas, TheTitlesSupplierAndFavouredPartyOfZeroOrBelowAreOnesNotFound) {
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  const std::string nome = "expect F_Titulo_Pagar.Q_TituloPagar.RAZAO_SOCIAL_FORNECEDOR ";
  std::string script = NovoTitulo("", "NF 77006", "10,00");
  for (const char* codigo : {"1001", "0", "1001", "-1", "1001", " -2 "})
    script += Digita(t + "DBEdit2", codigo) + nome + (codigo[0] == '1' ? "\"Metalúrgica Ipiranga Ltda\"\n" : "\"\"\n");
  script += Digita(t + "DBEdit2", "1,5") + Recusa(NaoInteiro("1,5", "Fornecedor")) + Digita(t + "DBEdit2", "0") +
            "click " + t + "B_Grava\n"
            "message error \"Fornecedor inexistente ou inativo!\"\n"
            "answer OK\n"
            "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77006'\" \"0\"\n" +
            Digita(t + "DBEdit2", "1001") + "click " + t + "tbFavorecido\n";
  for (const char* codigo : {"-1", " -2 "})
    script += Digita(t + "edtFavorecido", codigo) +
              "message warning \"Favorecido inválido, ou não ativo no Sistema!\"\n"
              "answer OK\n";
  auto [code, out] = Roda(script + Digita(t + "edtFavorecido", "1,5") + Recusa(NaoInteiro("1,5", "Favorecido")) +
                          Digita(t + "edtFavorecido", "0") +
                          "click " + t + "B_Grava\n" +
                          Recusa(Escapa("O valor 0 informado em \"Favorecido\" não está cadastrado.")) +
                          Digita(t + "edtFavorecido", "") +
                          "click " + t + "B_Grava\n"
                          "closed F_Titulo_Pagar_Detalhe\n"
                          "sql \"SELECT codigo_fornecedor || '/' || coalesce(codigo_favorecido::text, '-') FROM "
                          "velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77006'\" \"1001/-\"\n"
                          "click F_Titulo_Pagar.B_Sair\n"
                          "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A contract title's contract is looked up: 0, a negative and a contract of another supplier are each
// one that "does not belong to this supplier", and the box keeps the focus; the supplier's own contract
// is stored with the title.
TEST_F(HostCaixas, AContractOfZeroOrBelowIsOneThatIsNotTheSuppliers) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "INSERT INTO velor_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) VALUES (901, "
                       "'Fornecimento', 'FO'); INSERT INTO velor_fin.contrato (id_contrato, id_tipo_contrato, "
                       "codigo_empresa, codigo_fornecedor, valor) SELECT 9001, 901, 1, t.codigo_fornecedor, 100 "
                       "FROM velor_fin.titulo_pagar t WHERE t.numero_titulo = '000123/1' UNION ALL "
                       "SELECT 9002, 901, 1, min(f.codigo_fornecedor), 100 FROM velor_mat.fornecedor f, "
                       "velor_fin.titulo_pagar t WHERE t.numero_titulo = '000123/1' AND f.codigo_fornecedor <> "
                       "t.codigo_fornecedor; UPDATE velor_fin.titulo_pagar SET origem = 'T', id_contrato = 9001 "
                       "WHERE numero_titulo = '000123/1'");
  PQfinish(c);
  const std::string t = "F_Titulo_Pagar_Detalhe.";
  std::string script = "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false);
  for (const char* contrato : {"0", "-1", " -2 ", "9002"})
    script += Digita(t + "DBEdit18", contrato) +
              "message warning \"Este contrato não pertence a este fornecedor !\"\n"
              "answer OK\n";
  auto [code, out] = Roda(script + Digita(t + "DBEdit18", "1,5") + Recusa(NaoInteiro("1,5", "Contrato")) +
                          Digita(t + "DBEdit18", "9001") +
                          "click " + t + "B_Grava\n"
                          "closed F_Titulo_Pagar_Detalhe\n"
                          "sql \"SELECT origem || '/' || id_contrato FROM velor_fin.titulo_pagar "
                          "WHERE numero_titulo = '000123/1'\" \"T/9001\"\n"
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

// The layout copy's "Banco Destino" reads its number as the registry's code box does: a decimal part or
// misplaced separators are no bank, and nothing is copied onto the bank they would round to.
TEST_F(HostCaixasBanco, TheLayoutCopysDestinationIsAWholeBankNumber) {
  std::string script =
      "window F_Banco\n"
      "select F_Banco.DBGrid1 1\n"
      "expect F_Banco.DBGrid1.CODIGO_BANCO \"1\"\n"
      "click F_Banco.B_Altera\n"
      "window F_BancoDetalhe\n"
      "click F_BancoDetalhe.B_Copia\n"
      "window F_BancoCopiaConfigBoleto\n";
  for (const char* v : {"211,6", "2.12", "21.2", "2.1.2", "33,4"})
    script += std::string("type F_BancoCopiaConfigBoleto.NumEdit1 \"") + v + "\"\n"
              "click F_BancoCopiaConfigBoleto.B_Ok\n"
              "message error \"" + NaoInteiro(v, "Banco Destino") + "\"\n"
              "answer OK\n";
  script +=
      "click F_BancoCopiaConfigBoleto.B_Cancel\n"
      "closed F_BancoCopiaConfigBoleto\n"
      "sql \"SELECT count(*) FROM velor_fin.config_boleto WHERE codigo_banco IN (2, 21, 212)\" \"" +
      std::string("0") + "\"\n"
      "click F_BancoDetalhe.B_Sair\n"
      "closed F_BancoDetalhe\n"
      "click F_Banco.B_Sair\n"
      "closed F_Banco\n";
  auto [code, out] = Roda(script);
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
