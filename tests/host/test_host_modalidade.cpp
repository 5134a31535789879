// Payment data end to end: velor-host opens the title list, a script opens a title for change and
// adds payment rows through the payment-modality window (three banks and kinds; a bank slip by its
// typed line, then changed by its barcode), and saves; sql steps check the stored rows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestDb.h"

namespace {

// A Bradesco slip of 1.520,00 (the title's value) with two free fields: its typed line and the
// barcode of the second.
const char* const kLinha = "23790912304567890000701234500013320000000152000";
// Digits run bank 237, currency 9, check digit 2, due-date factor 2000, value 0000152000
// (1.520,00) and then the 25-digit free field 0912345678900000678900001, 44 in all. The typed line
// carries the same pieces in 47 digits, with its own check digit 3 and the free field ending in
// 123450001, so the check digit and the free field tell which of the two codes a stored row came
// from.
const char* const kCodigo = "23792200000001520000912345678900000678900001";

// Opens title 000123/1 from the list and its payment page (the script goes on in the title window).
const std::string kAbreTitulo =
    "window F_Titulo_Pagar\n"
    "type F_Titulo_Pagar.Word_Search \"000123/1\"\n"
    "click F_Titulo_Pagar.B_Pesquisa\n"
    "select F_Titulo_Pagar.DBGrid1 1\n"
    "click F_Titulo_Pagar.B_Altera\n"
    "window F_Titulo_Pagar_Detalhe\n"
    "click F_Titulo_Pagar_Detalhe.TabSheet4\n";
// Saves the title and leaves the list.
const std::string kFecha =
    "click F_Titulo_Pagar_Detalhe.B_Grava\n"
    "closed F_Titulo_Pagar_Detalhe\n"
    "click F_Titulo_Pagar.B_Sair\n"
    "closed F_Titulo_Pagar\n";

// A new payment row of the title, on the bank typed (the script goes on in the payment window).
std::string NovaLinha(const std::string& banco) {
  // The title window must be on TabSheet4 with SpeedButton1 enabled. The first test finds that
  // button disabled once its rows reach the title's 1.520,00, so a script can't add another row
  // past that point. The Tab makes the window leave the bank box, and the steps that follow count
  // on that bank's controls being ready.
  return "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
         "window F_Titulo_Pagar_Detalhe_Modalidade\n"
         "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 \"" + banco + "\"\n"
         "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit2 Tab\n";
}
// Used as a scalar subquery after "=", so it needs its parentheses and a title number that only
// one row has: PostgreSQL raises an error when such a subquery returns two rows. It holds no
// double quote, because it ends up inside the quoted argument of a script's sql step.
const std::string kTitulo = "(SELECT sequencial_titulo_pagar FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

// Shared ground of the tests below: SetUp prepares the banks, Roda runs a script in the host, and
// Linhas and Nulos build the queries whose one-line result the script compares. googletest makes a
// new fixture object for each test, so the members aren't carried from one test to the next.
class HostModalidade : public ::testing::Test {
 protected:
  void SetUp() override {
    // A raw libpq connection that this method owns, so it must reach the PQfinish below.
    PGconn* c = db.Connect();
    // The demo data goes in before the bank statements: an UPDATE that matches no row raises no
    // error in PostgreSQL, so in the other order banks 1 and 341 could be left without a layout
    // and only the scripts would show it.
    testsupport::LoadDemoTitles(c, VELOR_SOURCE_DIR);
    // Every paying bank here sends electronic remittances and names its layout.
    testsupport::Exec(c, R"SQL(
      UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco IN (1, 341);
      INSERT INTO velor_fin.banco (codigo_banco, nome, digito_banco, leiaute_pagfor, remessa_pagamento_eletronico)
        VALUES (399, 'HSBC Bank Brasil S.A.', '1', 'CNAB 240', 'S');
    )SQL");
    // Read from the table so that no script has to fix the id's number. The query has no ORDER BY
    // and relies on bank 237 having a single barcode type.
    tipoBradesco_ = testsupport::Scalar(c, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 237");
    PQfinish(c);
  }
  // Returns the exit code first and the host's output second; the tests unpack them as code and
  // out. Everything the test needs in the database must be committed before this call, since the
  // host is a separate program with its own connection.
  std::pair<int, std::string> Roda(const std::string& text) {
    // The host starts on the title list, which is why the scripts begin with the steps of
    // kAbreTitulo.
    const testsupport::CommandRun run =
        testsupport::RunHostScriptText(VELOR_HOST_EXE, FINPAYABLES_SO, db, "window:F_Titulo_Pagar", text);
    return {run.code, run.output};
  }
  // One line per stored row of the title, in the order added.
  static std::string Linhas(const std::string& colunas) {
    // colunas must be a text expression, as string_agg takes no bare number. In SQL a null joined
    // with || makes the whole expression null, and string_agg skips nulls, so a row with one null
    // column would vanish from the result; columns that may be null go through Nulos or coalesce.
    // With no rows the result is null, which the last test expects as "".
    return "SELECT string_agg(" + colunas + ", ' | ' ORDER BY id_titulo_pagar_modalidade) FROM "
           "velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = " + kTitulo;
  }

  // The columns apart by "/", a null as "null".
  static std::string Nulos(std::initializer_list<const char*> colunas) {
    // For {"tipo_chave", "chave_pix"} this builds coalesce(tipo_chave::text, 'null') || '/' ||
    // coalesce(chave_pix::text, 'null'). An empty list gives an empty string, which Linhas could
    // not use as a column.
    std::string r;
    // The separator is added only once r holds something, so none leads the expression. The cast
    // is needed because PostgreSQL would otherwise try to read 'null' as a value of the column's
    // own type and fail on a number. It also shapes the expected text: an amount cast here is
    // expected as 400.00, while queries that join valor directly expect 400.
    for (const char* c : colunas) r += std::string(r.empty() ? "" : " || '/' || ") + "coalesce(" + c + "::text, 'null')";
    return r;
  }

  testsupport::TestDatabase db;
  // Kept as text because it is pasted both into the box for the barcode type and into the expected
  // rows.
  std::string tipoBradesco_;
};

// The amounts must add up to the title's value: 400 + 300 leaves 820 of 1.520,00. The third row is
// given no amount, so its stored 820 shows that the window proposes what is still open; after it
// no further row can be added, and the saved title has a valor_carteira of 0.00.
TEST_F(HostModalidade, ThreeBanksAndKindsArePaidThroughThePaymentWindow) {
  // Adjacent literals join before any + is applied, so a + is needed only next to a std::string
  // such as NovaLinha's result. The row checks come before kFecha and read what the payment
  // window's own save left; only valor_carteira waits for the title's save. The e-mail key is
  // typed in lower case and expected in upper case.
  auto [code, out] = Roda(
      kAbreTitulo +
      "# Bradesco PagFor: a DOC of 400,00 to the supplier's account\n"
      + NovaLinha("237") +
      "expect F_Titulo_Pagar_Detalhe_Modalidade.TabBradesco.TabVisible \"True\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.TabSheet_doc.Caption \"DOC - Documento de Ordem de Crédito\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit1 \"400,00\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "# HSBC: a DOC of 300,00\n"
      + NovaLinha("399") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox2 \"DOC - Documento de Crédito\"\n"
      // a DOC credits another bank: the supplier's own, 237
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit6 \"237\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit6 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit3 \"300,00\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "# Itaú: the rest by PIX to an e-mail key\n"
      + NovaLinha("341") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamentoItau \"PIX TRANSFERÊNCIA\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.cxTipoChave \"E-mail\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.memoChave \"financeiro@ipiranga.com.br\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "expect F_Titulo_Pagar_Detalhe.SpeedButton1.Enabled \"False\"\n"
      "sql \"" + Linhas("codigo_banco_modalidade || '/' || modalidade_pagamento || '/' || descricao_modalidade || '/' || valor") +
      "\" \"237/03/DOC - Documento Ordem de Crédito/400 | 399/03/DOC - Documento de Crédito/300 | "
      "341/45/PIX TRANSFERÊNCIA/820\"\n"
      "sql \"" + Linhas(Nulos({"codigo_banco_fornecedor", "codigo_agencia_fornecedor", "conta_corrente_fornecedor",
                               "tipo_chave", "chave_pix"})) +
      "\" \"237/1234/98765/null/null | 237/1234/98765/null/null | null/null/null/02/FINANCEIRO@IPIRANGA.COM.BR\"\n"
      "sql \"" + Linhas(Nulos({"tipo_conta", "finalidade_doc", "razao_social_favorecido", "tipo_pessoa_favorecido",
                               "cnpj_cpf_favorecido"})) +
      "\" \"1/null/Metalúrgica Ipiranga Ltda/J/11.222.333/0001-81 | 1/null/Metalúrgica Ipiranga Ltda/J/11.222.333/0001-81 | "
      "01/20/Metalúrgica Ipiranga Ltda/J/11.222.333/0001-81\"\n" +
      kFecha +
      "sql \"SELECT valor_carteira FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = " + kTitulo +
      "\" \"0.00\"\n");
  // The expect and sql steps are judged inside the host, so its exit code is all the test has to
  // go by; the output is printed on a failure to show which step went wrong.
  EXPECT_EQ(code, 0) << out;
}

// The favoured bank's name beside its code follows the code on every row: the supplier's bank on a
// Bradesco account credit, then Banco do Brasil's own bank, which its account-credit kind sets.
TEST_F(HostModalidade, TheFavouredBanksNameFollowsItsCodeOnEveryRow) {
  // This prefix has no dot at its end, so each use adds one.
  const std::string w = "F_Titulo_Pagar_Detalhe_Modalidade";
  // On the second row nobody types the favoured bank: its name is that of bank 237 at first, and
  // choosing the kind turns the code to 1. The name must therefore follow a code set by the window
  // as well as one typed. The final query looks the name up again from the stored
  // codigo_banco_fornecedor, so the code itself is checked too.
  auto [code, out] = Roda(
      kAbreTitulo + NovaLinha("237") +
      "choose " + w + ".DBComboBox1 \"Crédito Conta Corrente\"\n"
      "expect " + w + ".DBEdit19.Text \"237\"\n"
      "expect " + w + ".dbtBancoCreditoPagFor.Caption \"BANCO BRADESCO S.A.\"\n"
      "type " + w + ".DBEdit1 \"500,00\"\n"
      "click " + w + ".B_Grava\n"
      "closed " + w + "\n" +
      NovaLinha("1") +
      "expect " + w + ".dbtBancoCreditoBB.Caption \"BANCO BRADESCO S.A.\"\n"
      "choose " + w + ".dbFormaLancamento \"Crédito em Conta Corrente\"\n"
      "expect " + w + ".dbeCodBancoForn.Text \"1\"\n"
      "expect " + w + ".dbtBancoCreditoBB.Caption \"BANCO DO BRASIL S.A.\"\n"
      "click " + w + ".B_Grava\n"
      "closed " + w + "\n"
      "sql \"" + Linhas("codigo_banco_modalidade || '/' || modalidade_pagamento || '/' || codigo_banco_fornecedor || '/' || "
                        "(SELECT nome FROM velor_fin.banco b WHERE b.codigo_banco = codigo_banco_fornecedor)") +
      "\" \"237/01/237/BANCO BRADESCO S.A. | 1/01/1/BANCO DO BRASIL S.A.\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// Both ways of entering a slip must end in the same separate columns. From the typed line the row
// gets check digit 3 and the free field ending in 123450001; the barcode then turns these into 2
// and 678900001, while bank, currency, factor 2000 and value 1520 stay as they were.
TEST_F(HostModalidade, ABankSlipIsTypedByItsLineThenChangedByItsBarcode) {
  // One query serves both checks, so the two expected texts can be compared piece by piece. It
  // uses no coalesce: a piece left null would make the row drop out and the check fail.
  const std::string pedacos =
      Linhas("codigo_banco || '/' || moeda || '/' || digito_codigo_barra || '/' || fator_vencimento || '/' || "
             "valor_documento || '/' || campo_livre || '/' || id_tipo_codbar || '/' || valor");
  // SpeedButton2 reopens the row where SpeedButton1 would add one; the second result has no " | ",
  // which shows that there is still a single row. The layout must be switched before the barcode
  // is typed, as the same box takes both forms. Tab ends the first entry and Enter the second, so
  // both keys are covered. The last query expects "-" for the whole barcode and the whole line:
  // for this kind only the pieces are stored.
  auto [code, out] = Roda(
      kAbreTitulo +
      NovaLinha("1") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.TabDupBancariaBB.TabVisible \"True\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB \"" + tipoBradesco_ + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.rgTipoLayoutBB \"Linha Digitável\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB \"" + kLinha + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB Tab\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + pedacos + "\" \"237/9/3/2000/1520/0912345678900000123450001/" + tipoBradesco_ + "/1520\"\n"
      "# the same row, its slip replaced by the barcode of another\n"
      "click F_Titulo_Pagar_Detalhe.SpeedButton2\n"
      "window F_Titulo_Pagar_Detalhe_Modalidade\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.rgTipoLayoutBB \"Código de Barra\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB \"" + kCodigo + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB Enter\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + pedacos + "\" \"237/9/2/2000/1520/0912345678900000678900001/" + tipoBradesco_ + "/1520\"\n"
      "sql \"" + Linhas("codigo_banco_modalidade || '/' || modalidade_pagamento || '/' || finalidade_doc || '/' || "
                        "coalesce(codigo_barra_boleto, '-') || '/' || coalesce(linha_digitavel_boleto, '-')") +
      "\" \"1/31/98/-/-\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// The typed line's field grid shows five of its eight lines: the keys in the panel's edit go down to
// the due-date factor, the clerk types another there, and the saved row has it.
TEST_F(HostModalidade, AFieldLinePastTheFifthPanelIsReachedByTheKeysAndSaved) {
  // The one edit that stands over the grid's current line; the same control is used for whichever
  // field the keys have reached.
  const std::string campo = "F_Titulo_Pagar_Detalhe_Modalidade.dbeCampoBoletoBB";
  std::string desce;
  for (int i = 0; i < 6; ++i) desce += "key " + campo + " Down\n";
  auto [code, out] = Roda(
      kAbreTitulo +
      NovaLinha("1") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB \"" + tipoBradesco_ + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.rgTipoLayoutBB \"Linha Digitável\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB \"" + kLinha + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB Tab\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.Q_Grid.NOME_CAMPO \"CODIGO_BANCO\"\n"
      "focus " + campo + "\n" + desce +
      "expect F_Titulo_Pagar_Detalhe_Modalidade.Q_Grid.NOME_CAMPO \"FATOR_VENCIMENTO\"\n"
      "expect " + campo + ".Text \"2000\"\n"
      "type " + campo + " \"2100\"\n"
      "key " + campo + " Up\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.Q_Grid.NOME_CAMPO \"DIGITO_CODIGO_BARRA\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + Linhas("fator_vencimento || '/' || valor_documento") + "\" \"2100/1520\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// Each line of the field grid is the clerk's entry into its field: "0" in BANCO, "x" in MOEDA or
// "1520,004" in VALOR DO DOCUMENTO is refused naming the line, which keeps the focus; what is taken
// instead is saved.
TEST_F(HostModalidade, AFieldLineIsReadUnderItsFieldsKindAndRefusedNamingTheLine) {
  const std::string campo = "F_Titulo_Pagar_Detalhe_Modalidade.dbeCampoBoletoBB";
  // Tells which line the grid is on; after a refusal it must still name the refused field.
  const std::string linha = "F_Titulo_Pagar_Detalhe_Modalidade.Q_Grid.NOME_CAMPO";
  // The module's error window tells the refusal; the clerk closes it and stays on the line.
  auto recusa = [](const std::string& mensagem) {
    // The message goes inside a quoted script argument, so a quote within it has to reach the
    // script as \" and is written \\\" in the C++ literals passed here.
    return "window F_Erro\n"
           "expect F_Erro.Memo1.Text \"Erro: " + mensagem + "\"\n"
           "click F_Erro.SpeedButton1\n"
           "closed F_Erro\n";
  };
  std::string desce;
  for (int i = 0; i < 6; ++i) desce += "key " + campo + " Down\n";
  // Each wrong entry is followed by a right one on the same line, because the script can't move on
  // until the line is accepted. The refusals are set off by Tab, Down and Up in turn, so each way
  // of leaving a line is tried. " 341 " is taken without its blanks and "1.520,00" with its
  // thousands point, and the row stores 341/9/1520.
  auto [code, out] = Roda(
      kAbreTitulo +
      NovaLinha("1") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB \"" + tipoBradesco_ + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.dbtTipoCodBarBB Tab\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.rgTipoLayoutBB \"Linha Digitável\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB \"" + kLinha + "\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.edtCodBarBB Tab\n"
      "focus " + campo + "\n"
      "expect " + linha + " \"CODIGO_BANCO\"\n"
      "type " + campo + " \"0\"\n"
      "key " + campo + " Tab\n"
      + recusa("'0' não é um valor válido para o campo \\\"BANCO\\\": ele aceita só números a partir de 1") +
      "type " + campo + " \" 341 \"\n"
      "key " + campo + " Down\n"
      "expect " + linha + " \"MOEDA\"\n"
      "type " + campo + " \"x\"\n"
      "key " + campo + " Down\n"
      + recusa("'x' não é um número inteiro válido: o campo \\\"MOEDA\\\" aceita só números inteiros") +
      "expect " + linha + " \"MOEDA\"\n"
      "type " + campo + " \"9\"\n" + desce +
      "expect " + linha + " \"VALOR_DOCUMENTO\"\n"
      "type " + campo + " \"1520,004\"\n"
      "key " + campo + " Up\n"
      + recusa("'1520,004' não é um valor válido para o campo \\\"VALOR DO DOCUMENTO\\\": ele aceita no máximo 2 "
               "casas decimais") +
      "expect " + linha + " \"VALOR_DOCUMENTO\"\n"
      "type " + campo + " \"1.520,00\"\n"
      "key " + campo + " Up\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + Linhas("codigo_banco || '/' || moeda || '/' || valor_documento") + "\" \"341/9/1520\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// A DOC to the Federal Revenue's refund purpose, a credit to a savings account and a PIX to a savings
// account: the purposes and account kinds the clerk picks reach the stored rows.
TEST_F(HostModalidade, ThePurposeAndAccountKindsPickedAreStored) {
  // Compare with the first test, where nothing was picked: there bank 237's row has a null
  // finalidade_doc and bank 341's a tipo_conta of 01. Here the picks give 14 and 03, and bank
  // 399's savings credit gives kind 05 with tipo_conta 2. The values are compared as text, so 1
  // and 01 are different results. Again the third amount, 820.00, isn't typed but is what the
  // first two rows leave.
  auto [code, out] = Roda(
      kAbreTitulo +
      "# Bradesco PagFor: a DOC of 400,00 for an income tax refund\n"
      + NovaLinha("237") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox1 \"DOC - Documento Ordem de Crédito\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit1 \"400,00\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.ZivudiRadioGroup2 \"C (Outra Titularidade)\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.ZivudiRadioGroup3 \"Restituição de Imposto de Renda\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.ZivudiRadioGroup3 Tab\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "# HSBC: 300,00 credited to a savings account\n"
      + NovaLinha("399") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.DBComboBox2 \"Crédito em Conta Poupança\"\n"
      "expect F_Titulo_Pagar_Detalhe_Modalidade.TabSheet1.Caption \"Crédito em Conta Poupança\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit6 \"399\"\n"
      "key F_Titulo_Pagar_Detalhe_Modalidade.DBEdit6 Tab\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.DBEdit3 \"300,00\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "# Itaú: the rest by PIX to the key of a savings account\n"
      + NovaLinha("341") +
      "choose F_Titulo_Pagar_Detalhe_Modalidade.dbFormaLancamentoItau \"PIX TRANSFERÊNCIA\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.cxTipoChave \"E-mail\"\n"
      "type F_Titulo_Pagar_Detalhe_Modalidade.memoChave \"financeiro@ipiranga.com.br\"\n"
      "choose F_Titulo_Pagar_Detalhe_Modalidade.rgTipoConta \"Conta Poupança\"\n"
      "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + Linhas(Nulos({"codigo_banco_modalidade", "modalidade_pagamento", "finalidade_doc", "tipo_conta",
                               "valor"})) +
      "\" \"237/03/14/01/400.00 | 399/05/null/2/300.00 | 341/45/20/03/820.00\"\n" +
      kFecha);
  EXPECT_EQ(code, 0) << out;
}

// The account typed must win over the supplier's own: the first test stores branch 1234 and
// account 98765 for the same title, and this one must store 4321/7 and 55667/P.
TEST_F(HostModalidade, ASafraDocCreditsTheAccountTypedOnItsPage) {
  // A second connection, since SetUp has already closed its own.
  PGconn* c = db.Connect();
  // Bank 422 exists for this test only, with the layout and the remittance flag that SetUp gives
  // the others. Its payment kinds are rows too, and the script chooses "DOC" from them. Outside an
  // explicit transaction PostgreSQL commits these statements at once, so the host can see them.
  testsupport::Exec(c, R"SQL(
    INSERT INTO velor_fin.banco (codigo_banco, nome, digito_banco, leiaute_pagfor, remessa_pagamento_eletronico)
      VALUES (422, 'Banco Safra S.A.', '7', 'CNAB 240', 'S');
    INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade)
      VALUES (422, 'CC', 'Crédito em Conta'), (422, 'DOC', 'DOC'), (422, 'TED', 'TED');
  )SQL");
  PQfinish(c);
  // The account's check digit is a letter on purpose, which shows that the column and its box take
  // more than numbers. codigo_compensacao is expected as 01 though no step types it: it comes with
  // the kind chosen.
  auto [code, out] =
      Roda(kAbreTitulo +
           NovaLinha("422") +
           "choose F_Titulo_Pagar_Detalhe_Modalidade.cmbSafraModalidade \"DOC\"\n"
           "expect F_Titulo_Pagar_Detalhe_Modalidade.tabSafraContaCorrente.Caption \"DOC / TED / Crédito em Conta\"\n"
           "type F_Titulo_Pagar_Detalhe_Modalidade.edtSafraBancoFornecedor \"237\"\n"
           "key F_Titulo_Pagar_Detalhe_Modalidade.edtSafraBancoFornecedor Tab\n"
           "type F_Titulo_Pagar_Detalhe_Modalidade.edtSafraAgenciaFornecedor \"4321\"\n"
           "type F_Titulo_Pagar_Detalhe_Modalidade.edtSafraDigitoAgenciaFornecedor \"7\"\n"
           "type F_Titulo_Pagar_Detalhe_Modalidade.edtSafraContaCorrenteFornecedor \"55667\"\n"
           "type F_Titulo_Pagar_Detalhe_Modalidade.edtSafraDigitoContaCorrenteFornecedor \"P\"\n"
           "click F_Titulo_Pagar_Detalhe_Modalidade.B_Grava\n"
           "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
           "sql \"" +
           Linhas(Nulos({"codigo_banco_modalidade", "modalidade_pagamento", "codigo_compensacao",
                         "codigo_banco_fornecedor", "codigo_agencia_fornecedor", "digito_agencia_fornecedor",
                         "conta_corrente_fornecedor", "digito_conta_fornecedor"})) +
           "\" \"422/DOC/01/237/4321/7/55667/P\"\n" + kFecha);
  EXPECT_EQ(code, 0) << out;
}

// The paying bank is looked up: a negative and a code no bank has are each "Banco não Localizado!", and
// 0, which names no bank, shows none; no bank's tab is shown for any of them. A decimal part is the
// reader's, naming the box. Nothing is stored.
TEST_F(HostModalidade, APayingBankOfZeroOrBelowIsOneNotFound) {
  // Unlike w in the earlier test, this prefix already ends in the dot.
  const std::string m = "F_Titulo_Pagar_Detalhe_Modalidade.";
  // Starting from a bank that is found puts its tab on the screen, so the first "False" below
  // proves that the tab was hidden and not merely never shown.
  std::string script = kAbreTitulo + NovaLinha("237") + "expect " + m + "TabBradesco.TabVisible \"True\"\n";
  const std::string naoLocalizado = "message error \"Banco não Localizado! Por favor, verifique!\"\nanswer OK\n";
  // The blanks around -2 check that the number is read without them. For 0 no message step is
  // added, and the script goes straight on to the hidden tab.
  for (const char* banco : {"0", "-1", " -2 ", "999"})
    script += "type " + m + "DBEdit2 \"" + banco + "\"\n"
              "key " + m + "DBEdit2 Tab\n" + (std::string(banco) == "0" ? "" : naoLocalizado) +
              "expect " + m + "TabBradesco.TabVisible \"False\"\n";
  // Unlike a code that isn't found, "1,5" is refused in the F_Erro window, before there is any
  // number to look up. Typing 237 afterwards brings the tab back, which shows that the window
  // recovers. The script doesn't end with kFecha, because neither the row nor the title is to be
  // saved: "No" drops the row, and the query over no rows gives "".
  auto [code, out] = Roda(
      script + "type " + m + "DBEdit2 \"1,5\"\n"
      "key " + m + "DBEdit2 Tab\n"
      "window F_Erro\n"
      "expect F_Erro.Memo1.Text \"Erro: '1,5' não é um número inteiro válido: o campo \\\"Banco\\\" aceita só números "
      "inteiros\"\n"
      "click F_Erro.SpeedButton1\n"
      "closed F_Erro\n"
      "type " + m + "DBEdit2 \"237\"\n"
      "key " + m + "DBEdit2 Tab\n"
      "expect " + m + "TabBradesco.TabVisible \"True\"\n"
      "click " + m + "B_Sair\n"
      "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
      "answer No\n"
      "closed F_Titulo_Pagar_Detalhe_Modalidade\n"
      "sql \"" + Linhas("codigo_banco_modalidade::text") + "\" \"\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Sair\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
