// Wrong entries end to end: velor-host opens the title list on the demo data, a script walks the bad
// inputs of each window family (the title, its payment rows, its occurrences, its instalments), answers
// each refusal, and sql steps check that nothing of them was stored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/Desks.h"

namespace {

const char* const kTitulo =
    "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

// The list on the demo's title 000123/1 (R$ 1.520,00), opened for change.
const std::string kAbreTitulo = "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("000123/1", false);

std::string DiaDaqui(int dias) { return rtl::DateToStr(rtl::IncDay(rtl::Date(), dias)); }

// From the list: a new title of supplier 1001 for invoice "NF 77001", due in 30 days, its value not yet typed.
// The number typed whole, or with "keys" key by key.
std::string NotaNova(const std::string& numero = "NF 77001", const std::string& passo = "type") {
  return "click F_Titulo_Pagar.B_Novo\n"
         "window F_Titulo_Pagar_Detalhe\n"
         "type F_Titulo_Pagar_Detalhe.DBEdit2 \"1001\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit2 Tab\n"
         "focus F_Titulo_Pagar_Detalhe.DBEdit1\n" +
         passo + " F_Titulo_Pagar_Detalhe.DBEdit1 \"" + numero + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit1 Tab\n"
         "type F_Titulo_Pagar_Detalhe.DBDateEdit2 \"" + DiaDaqui(30) + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBDateEdit2 Tab\n";
}

// The title's value typed, and left.
std::string Valor(const std::string& valor) {
  return "type F_Titulo_Pagar_Detalhe.DBEdit7 \"" + valor + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n";
}

// A new title saved as an invoice already entered: refused, and the window left without saving.
const std::string kDuplicado = testsupport::TituloDuplicado();

class HostEntradas : public testsupport::DemoScripts {
 protected:
  HostEntradas() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}

  // A title of title 000123/1's supplier, species and company stored under another number, as a
  // registry may hold it (blanks around, a PDF's non-breaking blank).
  void GuardaTituloDoFornecedor(const std::string& numero) {
    PGconn* c = db.Connect();
    testsupport::Exec(c, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, "
                         "data_emissao, data_vencimento_original, data_vencimento, valor, numero_titulo, "
                         "sequencial_especie_titulo, origem, codigo_empresa, codigo_indice, codigo_empresa_local, "
                         "usuario_criacao) "
                         "SELECT nextval('velor_fin.sq_titulo_pagar'), codigo_fornecedor, data_emissao, "
                         "data_vencimento, data_vencimento, 10, '" + numero + "', sequencial_especie_titulo, origem, "
                         "codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao "
                         "FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1'");
    PQfinish(c);
  }
};

TEST_F(HostEntradas, ATitleOfNoValueOrOfAnInvoiceAlreadyEnteredIsRefused) {
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      + NotaNova() +
      "# a value of 0,00 and one of -100,00\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message error \"O valor do título deve ser maior que zero! Por favor, verifique!\"\n"
      "answer OK\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit7 \"-100,00\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "message error \"O valor do título deve ser maior que zero! Por favor, verifique!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77001'\" \"0\"\n"
      "# a sound value: stored\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit7 \"870,00\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "# the same invoice again: supplier, species, company and number\n"
      + NotaNova() + Valor("870,00") + kDuplicado +
      "sql \"SELECT count(*) || '/' || sum(valor) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77001'\" "
      "\"1/870\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A number typed with blanks around is stored without them, and is the same invoice as the number
// without them, also as one stored with blanks before.
TEST_F(HostEntradas, ANumberWithBlanksAroundIsTheSameInvoice) {
  GuardaTituloDoFornecedor(" NF 77009  ");
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n"
      + NotaNova() + Valor("870,00") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "# the same number pasted with blanks around, and one stored with blanks before\n"
      + NotaNova(" NF 77001 ") + Valor("870,00") + kDuplicado + NotaNova("NF 77009") + Valor("870,00") + kDuplicado +
      "# a new number with blanks: stored without them\n"
      + NotaNova("  NF 77002 ") + Valor("870,00") +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg('[' || numero_titulo || ']', ' ' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar "
      "WHERE numero_titulo LIKE '%NF 770%'\" \"[ NF 77009  ] [NF 77001] [NF 77002]\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A non-breaking blank (as a PDF gives it) is a blank and a full-width digit its digit: "NF 9T0７" is
// the invoice "NF 9T07" entered before, "NF 9T01" the one stored as "NF\u00A09T01", and a new number
// typed with them is stored with plain blanks and digits.
TEST_F(HostEntradas, ANonBreakingBlankOrAFullWidthDigitIsTheSameInvoice) {
  GuardaTituloDoFornecedor("NF\u00A09T01");
  const std::string grava = "click F_Titulo_Pagar_Detalhe.B_Grava\nclosed F_Titulo_Pagar_Detalhe\n";
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + NotaNova("NF 9T07") + Valor("870,00") + grava +
      NotaNova("NF 9T0\uFF17") + Valor("870,00") + kDuplicado +
      NotaNova("NF 9T01") + Valor("870,00") + kDuplicado +
      NotaNova("\u00A0NF\u00A09T\uFF10\uFF12\u00A0") + Valor("870,00") + grava +
      "sql \"SELECT string_agg('[' || numero_titulo || ']', ' ' ORDER BY numero_titulo COLLATE \\\"C\\\") FROM "
      "velor_fin.titulo_pagar WHERE numero_titulo LIKE 'NF_9T0%'\" \"[NF 9T02] [NF 9T07] [NF\u00A09T01]\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A mark no one sees (zero-width blank, soft hyphen, right-to-left mark, word joiner, byte-order mark),
// a blank of another width or full-width letters make no second invoice: beside "NF 9U01" each of them
// typed, or keyed one by one, is refused as the same invoice, as is "NF 9U02" beside a number stored
// before with such marks; one title of "NF 9U01" is stored.
TEST_F(HostEntradas, AMarkNoOneSeesMakesNoSecondInvoice) {
  GuardaTituloDoFornecedor("NF 9U\u200B0\u00AD2\u200F");
  const std::string grava = "click F_Titulo_Pagar_Detalhe.B_Grava\nclosed F_Titulo_Pagar_Detalhe\n";
  std::string script = "window F_Titulo_Pagar\n" + NotaNova("NF 9U01") + Valor("870,00") + grava;
  const struct {
    const char* numero;
    const char* passo;
  } mesmas[] = {
      {"NF 9U\u200B01", "type"},  {"NF 9U\u00AD01", "keys"},  {"\u200FNF 9U01", "type"},
      {"NF 9U\u206001", "keys"},  {"\uFEFFNF 9U01", "type"},  {"NF\u00A09U01", "keys"},
      {"NF\u20079U01", "type"},   {"NF\u30009U01", "type"},   {"\uFF2E\uFF26 9U01", "keys"},
      {"\uFF2E\uFF26 \uFF19\uFF35\uFF10\uFF11", "type"}, {"NF 9U02", "type"},
  };
  for (const auto& m : mesmas) script += NotaNova(m.numero, m.passo) + Valor("870,00") + kDuplicado;
  auto [code, out] = Roda(script +
      "sql \"SELECT count(*) || ' ' || min(numero_titulo) FROM velor_fin.titulo_pagar WHERE codigo_fornecedor = 1001 "
      "AND numero_titulo LIKE '%9%U%0%1%'\" \"1 NF 9U01\"\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE '%9%U%0%2%'\" \"1\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The daily discount is bounded by the title's value as the discount is: 5.000,00 a day on a title of
// 100,00 is refused at its box and at the save, and nothing of it is stored.
TEST_F(HostEntradas, ADailyDiscountPastTheTitlesValueIsRefused) {
  const std::string recusa =
      "message warning \"O Desconto Diário do título (5.000,00) não pode ser maior que o Valor do título (100,00)! "
      "Por favor, verifique!\"\n"
      "answer OK\n";
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + NotaNova("NF 77011") + Valor("100,00") +
      "type F_Titulo_Pagar_Detalhe.DBEdit16 \"5.000,00\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit16 Tab\n" + recusa +
      "click F_Titulo_Pagar_Detalhe.B_Grava\n" + recusa +
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77011'\" \"0\"\n"
      "type F_Titulo_Pagar_Detalhe.DBEdit16 \"1,50\"\n"
      "key F_Titulo_Pagar_Detalhe.DBEdit16 Tab\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT desconto_diario FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77011'\" \"1.50\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// The daily discount is bounded by the value, not below it: one equal to the title's value, to the cent,
// is stored; only a cent above is refused at its box and at the save, and the title then keeps the one
// typed after.
TEST_F(HostEntradas, ADailyDiscountEqualToTheTitlesValueIsTaken) {
  const struct {
    const char* numero;
    const char* valor;
    const char* acima;  // refused first
    const char* diario;
    const char* guardado;
  } casos[] = {
      {"NF 77021", "100,00", "100,01", "100,00", "100.00"},
      {"NF 77022", "0,01", "0,02", "0,01", "0.01"},
      {"NF 77023", "1.234,56", "1.234,57", "1.234,56", "1234.56"},
  };
  std::string script = "window F_Titulo_Pagar\n";
  for (const auto& c : casos) {
    const std::string recusa = std::string("message warning \"O Desconto Diário do título (") + c.acima +
                               ") não pode ser maior que o Valor do título (" + c.valor +
                               ")! Por favor, verifique!\"\nanswer OK\n";
    script += NotaNova(c.numero) + Valor(c.valor) + "type F_Titulo_Pagar_Detalhe.DBEdit16 \"" + c.acima +
              "\"\nkey F_Titulo_Pagar_Detalhe.DBEdit16 Tab\n" + recusa +
              "click F_Titulo_Pagar_Detalhe.B_Grava\n" + recusa +
              "type F_Titulo_Pagar_Detalhe.DBEdit16 \"" + c.diario + "\"\n"
              "key F_Titulo_Pagar_Detalhe.DBEdit16 Tab\n"
              "click F_Titulo_Pagar_Detalhe.B_Grava\n"
              "closed F_Titulo_Pagar_Detalhe\n"
              "sql \"SELECT desconto_diario FROM velor_fin.titulo_pagar WHERE desconto_diario = valor "
              "AND numero_titulo = '" + c.numero + "'\" \"" + c.guardado + "\"\n";
  }
  auto [code, out] = Roda(script + "click F_Titulo_Pagar.B_Sair\nclosed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A rebate complement above nothing, in cents, within the title's value (R$ 1.520,00), without its
// blanks: what is refused is not stored, and the title's rebate is what was saved.
TEST_F(HostEntradas, ARebateComplementPastTheTitlesValueOrNotAboveZeroIsNotStored) {
  auto recusa = [](const std::string& complemento, const std::string& mensagem) {
    return "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"" + complemento + "\"\n"
           "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
           "message warning \"" + mensagem + "\"\n"
           "answer OK\n";
  };
  const std::string tipo = "O Complemento da ocorrência \\\"ABATIMENTO CONCEDIDO\\\" ";
  auto [code, out] = Roda(kAbreTitulo +
      "click F_Titulo_Pagar_Detalhe.TabSheet5\n"
      "click F_Titulo_Pagar_Detalhe.b_add_ocorrencia\n"
      "window F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"1\"\n"
      "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n"
      + recusa("-5,00", tipo + "deve ser maior que zero! Por favor, verifique!")
      + recusa("0,001", tipo + "deve ter no máximo 2 casas decimais! Por favor, verifique!")
      + recusa("1.234.567,89", "O Abatimento do título ficaria em 1.234.567,89, maior que o Valor do título "
                               "(1.520,00)! Por favor, verifique!")
      + recusa("12345678901234", "O Complemento \\\"12345678901234\\\" da ocorrência \\\"ABATIMENTO CONCEDIDO\\\" "
                                 "é grande demais: ele aceita até 12 dígitos inteiros! Por favor, verifique!") +
      "sql \"SELECT count(*) FROM velor_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = " + kTitulo +
      "\" \"0\"\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \" 12 \"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg('[' || complemento || ']/' || t.abatimento, ' ') FROM velor_fin.historico_ocorrencia h"
      " JOIN velor_fin.titulo_pagar t USING (sequencial_titulo_pagar) WHERE t.sequencial_titulo_pagar = " + kTitulo +
      "\" \"[12]/12\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// Clerks at desks of their own entering the same invoice (supplier, species, company and number) or
// generating one title's instalments, at once: each number is stored once, every other desk is refused
// with the generator's message.
class MesasTitulo : public testsupport::DbTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    testsupport::LoadDemoTitles(conn, VELOR_SOURCE_DIR);
  }
};

INSTANTIATE_TEST_SUITE_P(Mesas, MesasTitulo, testing::Values(2, 10),
                         [](const auto& p) { return std::to_string(p.param) + "Mesas"; });

TEST_P(MesasTitulo, TheSameInvoiceSavedAtOnceIsStoredOnce) {
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  for (int i = 0; i < GetParam(); ++i)
    mesas.Start("window F_Titulo_Pagar\n"
                + NotaNova() + Valor("870,00") +
                    mesas.GateStep() +
                    "click F_Titulo_Pagar_Detalhe.B_Grava\n"
                    "closed F_Titulo_Pagar_Detalhe\n"
                    "click F_Titulo_Pagar.B_Sair\n"
                    "closed F_Titulo_Pagar\n",
                "window:F_Titulo_Pagar");
  ASSERT_TRUE(mesas.AllAtGate(60)) << "a desk did not reach the gate";
  mesas.Open();
  const std::vector<testsupport::DeskResult> r = mesas.Finish(120);
  int gravaram = 0;
  for (const testsupport::DeskResult& d : r) {
    if (d.code == 0) {
      ++gravaram;
      continue;
    }
    EXPECT_EQ(d.code, 1) << d.output;
    EXPECT_EQ(testsupport::UnexpectedMessage(d.output),
              "warning \"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
              "espécie e empresa!\"")
        << d.output;
  }
  EXPECT_EQ(gravaram, 1);
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NF 77001'"),
            "1");
}

TEST_P(MesasTitulo, InstalmentsOfOneTitleGeneratedAtOnceTakeEachNumberOnce) {
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  for (int i = 0; i < GetParam(); ++i)
    mesas.Start("window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("CT-4410") + testsupport::PedeParcelas(3) +
                    mesas.GateStep() + testsupport::ConfirmaParcelas() + testsupport::ParcelasGeradas() +
                    "click F_Titulo_Pagar_Detalhe.B_Sair\n"
                    "closed F_Titulo_Pagar_Detalhe\n"
                    "click F_Titulo_Pagar.B_Sair\n"
                    "closed F_Titulo_Pagar\n",
                "window:F_Titulo_Pagar");
  ASSERT_TRUE(mesas.AllAtGate(60)) << "a desk did not reach the gate";
  mesas.Open();
  for (const testsupport::DeskResult& d : mesas.Finish(120)) {
    if (d.code == 0) continue;
    EXPECT_EQ(d.code, 1) << d.output;
    EXPECT_EQ(testsupport::UnexpectedMessage(d.output),
              "warning \"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
              "espécie e empresa!\"")
        << d.output;
  }
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT string_agg(numero_titulo || ':' || n, ',' ORDER BY numero_titulo) FROM "
                                      "(SELECT numero_titulo, count(*) n FROM velor_fin.titulo_pagar "
                                      "WHERE numero_titulo LIKE 'CT-441_' GROUP BY numero_titulo) t"),
            "CT-4410:1,CT-4411:1,CT-4412:1,CT-4413:1");
}

TEST_F(HostEntradas, APaymentRowOfNoAmountOrWithACodeThatCannotBeCutIsNotStored) {
  // The supplier banks with Sicredi (748), whose slips have no barcode type or layout.
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_mat.fornecedor SET codigo_banco = 748 WHERE codigo_fornecedor = 1001");
  PQfinish(c);
  auto [code, out] = Roda(std::string(kAbreTitulo) +
      "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"237\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n"
      "# a row of -10,00\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit1 \"-10,00\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "message warning \"O valor a pagar deve ser maior que zero!\"\n"
      "answer OK\n"
      "# a slip of Sicredi (748), whose slips have no barcode layout: refused on leaving and on saving\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox1 \"Título de Terceiro (Boleto Bancário)\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.edBanco \"748\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.edBanco Tab\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.ed_Codigo_Barra \"74898999900000150001234567890123456789012345\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.ed_Codigo_Barra Tab\n"
      "message error \"Atenção! Não há leiaute de código de barras cadastrado para o banco 748!\\rO código não pode "
      "ser gravado. Verifique o banco do fornecedor e o tipo do código de barras.\"\n"
      "answer OK\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "message error \"Atenção! Não há leiaute de código de barras cadastrado para o banco 748!\\rO código não pode "
      "ser gravado. Verifique o banco do fornecedor e o tipo do código de barras.\"\n"
      "answer OK\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Sair\n"
      "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
      "answer No\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " +
      kTitulo + "\" \"0\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

TEST_F(HostEntradas, AnOccurrenceComplementOfTheWrongKindIsRefusedAndAStoredOneLocksNothing) {
  // A rebate stored before the check, with a word for its amount, the latest of the title's.
  PGconn* c = db.Connect();
  testsupport::Exec(c, std::string("INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, "
                                   "id_ocorrencia_pagar, sequencial_titulo_pagar, usuario, complemento, data_criacao) "
                                   "VALUES (900, 1, ") + kTitulo + ", 'VELOR_APP', 'dez', now() + interval '1 day')");
  PQfinish(c);
  // Each save of the title names it, and sums it as nothing.
  const std::string aviso =
      "message warning \"O Abatimento do título não soma os Complementos abaixo, que não são números! Por favor, "
      "verifique:\\r\\nOcorrência \\\"ABATIMENTO CONCEDIDO\\\" (Id: 900): \\\"dez\\\"\"\nanswer OK\n";
  std::string abre = testsupport::AbreTituloDaLista("000123/1", false);
  abre.insert(abre.find("window F_Titulo_Pagar_Detalhe"), aviso);  // shown, it takes its balance and is saved
  auto [code, out] = Roda("window F_Titulo_Pagar\n" + abre +
      "click F_Titulo_Pagar_Detalhe.TabSheet5\n"
      "click F_Titulo_Pagar_Detalhe.b_add_ocorrencia\n" + aviso +
      "window F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"1\"\n"
      "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"dez\"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "message warning \"O Complemento da ocorrência \\\"ABATIMENTO CONCEDIDO\\\" deve ser um número! Por favor, "
      "verifique!\"\n"
      "answer OK\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"2\"\n"
      "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"31/02/2027\"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "message warning \"O Complemento da ocorrência \\\"ALTERAÇÃO DE VENCIMENTO\\\" deve ser uma data válida "
      "(dd/mm/aaaa)! Por favor, verifique!\"\n"
      "answer OK\n"
      "# one thousand five hundred, as a clerk writes it\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 \"1\"\n"
      "key F_Titulo_Pagar_Detalhe_Ocorrencia.DBEdit1 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Ocorrencia.ZivudiMaskEdit1 \"1.500\"\n"
      "click F_Titulo_Pagar_Detalhe_Ocorrencia.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Ocorrencia\n"
      "sql \"SELECT string_agg(complemento, ' ' ORDER BY data_criacao) FROM velor_fin.historico_ocorrencia"
      " WHERE sequencial_titulo_pagar = " + kTitulo + "\" \"1.500 dez\"\n"
      "# the stored one, the latest, deletes, and the title saves\n"
      "select F_Titulo_Pagar_Detalhe.DBGrid4 2\n"
      "click F_Titulo_Pagar_Detalhe.b_del_ocorrencia\n" + aviso +
      "message confirmation \"Deseja excluir registro?\"\n"
      "answer Yes\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT string_agg(complemento || '/' || t.abatimento, ' ') FROM velor_fin.historico_ocorrencia h"
      " JOIN velor_fin.titulo_pagar t USING (sequencial_titulo_pagar) WHERE t.sequencial_titulo_pagar = " + kTitulo +
      "\" \"1.500/1500\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

TEST_F(HostEntradas, AnInstalmentRunThatWouldCollideWritesNothing) {
  // Another desk has entered the number the third instalment of CT-4410 would take.
  PGconn* c = db.Connect();
  testsupport::Exec(c, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, "
                       "data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, "
                       "origem, codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao) "
                       "SELECT nextval('velor_fin.sq_titulo_pagar'), codigo_fornecedor, data_emissao, data_vencimento, "
                       "data_vencimento, 10, 'CT-4413', sequencial_especie_titulo, origem, codigo_empresa, codigo_indice, "
                       "codigo_empresa_local, usuario_criacao FROM velor_fin.titulo_pagar WHERE numero_titulo = 'CT-4410'");
  PQfinish(c);
  auto [code, out] = Roda(
      "window F_Titulo_Pagar\n" + testsupport::AbreTituloDaLista("CT-4410") + testsupport::PedeParcelas(3) +
      testsupport::ConfirmaParcelas() +
      "message warning \"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
      "espécie e empresa!\"\n"
      "answer OK\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo IN ('CT-4411', 'CT-4412')\" \"0\"\n"
      "click F_GerarParcelasContasPagar.B_Sair\n"
      "closed F_GerarParcelasContasPagar\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'CT-441%'\" \"2\"\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
