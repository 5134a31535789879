// A bank slip's typed line end to end: velor-host opens the title list, a script adds a Banco do
// Brasil slip row to title 000123/1 (1.520,00); a line whose general check digit disagrees is refused
// on leaving and at the save, and a layout row stored past the typed line is named by the refusal;
// sql steps check what is stored.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DemoScripts.h"

namespace {

// The slip of 1.520,00: its general check digit (position 33) is 8; with 9 the field digits agree.
const char* const kLinhaCerta = "00192914187776317066790743915002816730000152000";
const char* const kLinhaErrada = "00192914187776317066790743915002916730000152000";
const char* const kMsgDac = "Atenção! Linha Digitável Incorreta!\\rDac´s da Linha Digitável não conferem!";

const std::string kW = "F_Titulo_Pagar_Detalhe_Modalidade";
const std::string kDoTitulo =
    " FROM velor_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = (SELECT sequencial_titulo_pagar FROM "
    "velor_fin.titulo_pagar WHERE numero_titulo = '000123/1')";

class HostModalidadeCodigos : public testsupport::DemoScripts {
 protected:
  HostModalidadeCodigos() : DemoScripts(VELOR_HOST_EXE, FINPAYABLES_SO, VELOR_SOURCE_DIR, "window:F_Titulo_Pagar") {}
  void SetUp() override {
    DemoScripts::SetUp();
    PGconn* c = db.Connect();
    testsupport::Exec(c, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 1");
    tipo_ = testsupport::Scalar(c, "SELECT id_tipo_codbar FROM velor_fin.tipo_codbar WHERE codigo_banco = 1");
    PQfinish(c);
  }
  // The title's payment page, a new Banco do Brasil row for another bank's slip, its barcode type and
  // the typed-line layout (the script goes on in the payment window).
  std::string NovaLinhaDigitavel() const {
    return testsupport::AbreTituloDaLista("000123/1") +
           "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
           "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
           "window " + kW + "\n"
           "type " + kW + ".DBEdit2 \"1\"\n"
           "key " + kW + ".DBEdit2 Tab\n"
           "choose " + kW + ".dbFormaLancamento \"Pagamento de Títulos de outros Bancos\"\n"
           "type " + kW + ".dbtTipoCodBarBB \"" + tipo_ + "\"\n"
           "key " + kW + ".dbtTipoCodBarBB Tab\n"
           "choose " + kW + ".rgTipoLayoutBB \"Linha Digitável\"\n";
  }
  // The line typed and left, then the save: each refused with the message; nothing is stored.
  static std::string Recusada(const std::string& linha, const std::string& mensagem) {
    return "type " + kW + ".edtCodBarBB \"" + linha + "\"\n"
           "key " + kW + ".edtCodBarBB Tab\n"
           "message error \"" + mensagem + "\"\n"
           "answer OK\n"
           "click " + kW + ".B_Grava\n"
           "message error \"" + mensagem + "\"\n"
           "answer OK\n"
           "window " + kW + "\n"
           "sql \"SELECT count(*)" + kDoTitulo + "\" \"0\"\n";
  }
  // The row left unsaved, the title and its list closed.
  static std::string Desiste() {
    return "click " + kW + ".B_Sair\n"
           "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
           "answer No\n"
           "closed " + kW + "\n"
           "click F_Titulo_Pagar_Detalhe.B_Sair\n"
           "closed F_Titulo_Pagar_Detalhe\n"
           "click F_Titulo_Pagar.B_Sair\n"
           "closed F_Titulo_Pagar\n";
  }
  std::string tipo_;
};

TEST_F(HostModalidadeCodigos, ATypedLineWhoseGeneralDigitDisagreesIsRefusedAndTheRightOneStored) {
  auto [code, out] = Roda(
      NovaLinhaDigitavel() + Recusada(kLinhaErrada, kMsgDac) +
      "type " + kW + ".edtCodBarBB \"" + kLinhaCerta + "\"\n"
      "key " + kW + ".edtCodBarBB Tab\n"
      "click " + kW + ".B_Grava\n"
      "closed " + kW + "\n"
      "sql \"SELECT string_agg(modalidade_pagamento || '/' || digito_codigo_barra || '/' || fator_vencimento || '/' || "
      "valor_documento || '/' || campo_livre, ',')" + kDoTitulo + "\" \"31/8/1673/1520/2914177763170669074391500\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

// A row the bank registry stored before it refused such rows, running past the typed line: the slip's
// refusal says which row it is; nothing is stored.
TEST_F(HostModalidadeCodigos, ALayoutRowStoredPastTheTypedLineIsNamedByTheRefusal) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_fin.config_boleto SET tamanho = 50 WHERE codigo_banco = 1 AND tipo = 1 AND "
                       "descricao = 'CAMPO LIVRE 1'");
  PQfinish(c);
  const std::string recusa =
      "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\\r"
      "Existem campos parametrizados que vão até a posição 54 e o código de barras informado possui apenas 47 "
      "posições.\\rCampo parametrizado além do código informado: CAMPO LIVRE 1 (CAMPO_LIVRE), posição 5 e tamanho 50.";
  auto [code, out] = Roda(
      NovaLinhaDigitavel() + Recusada(kLinhaCerta, recusa) + Desiste() +
      "sql \"SELECT count(*)" + kDoTitulo + "\" \"0\"\n");
  EXPECT_EQ(code, 0) << out;
}

// A row stored before the registry refused such rows, starting before the typed line (Banco do
// Brasil's first piece of the free field at position 0): the slip's refusal names it, and no row is
// stored with a free field cut shorter.
TEST_F(HostModalidadeCodigos, ALayoutRowStoredBeforeTheCodeIsNamedAndTheCodeRefused) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_fin.config_boleto SET posicao = 0 WHERE codigo_banco = 1 AND tipo = 1 AND "
                       "descricao = 'CAMPO LIVRE 1'");
  PQfinish(c);
  const std::string recusa =
      "Atenção! O leiaute deste tipo de código de barras tem um campo que não fica dentro do código informado: "
      "CAMPO LIVRE 1 (CAMPO_LIVRE), posição 0 e tamanho 5!\\rO código não pode ser cortado. Corrija a posição e o "
      "tamanho no cadastro de bancos.";
  auto [code, out] = Roda(
      NovaLinhaDigitavel() + Recusada(kLinhaCerta, recusa) + Desiste() +
      "sql \"SELECT count(*)" + kDoTitulo + "\" \"0\"\n");
  EXPECT_EQ(code, 0) << out;
}

// Santander's collection page end to end: the clerk gives a tax code of 123,45 by its four blocks; the
// row stores the code, its typed line, and the amount as the value paid and as the slip's value,
// which a title of that value holds.
TEST_F(HostModalidadeCodigos, SantandersCollectionCodeGivenByItsBlocksStoresItsAmountAsTheSlipsValue) {
  PGconn* c = db.Connect();
  testsupport::Exec(c, "UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 33; "
                       "UPDATE velor_fin.titulo_pagar SET valor = 123.45 WHERE numero_titulo = '000123/1'");
  PQfinish(c);
  const char* const blocos[] = {"868800000013", "234512345675", "820261231001", "000000000027"};
  std::string script = testsupport::AbreTituloDaLista("000123/1") +
                       "click F_Titulo_Pagar_Detalhe.TabSheet4\n"
                       "click F_Titulo_Pagar_Detalhe.SpeedButton1\n"
                       "window " + kW + "\n"
                       "type " + kW + ".DBEdit2 \"33\"\n"
                       "key " + kW + ".DBEdit2 Tab\n"
                       "choose " + kW + ".dbFormaLancamentoSantander \"Pagamento de Contas e Tributos com Código de "
                       "Barras\"\n"
                       "choose " + kW + ".rgTipoLayoutSantanderCtaTriComCodigoBarra \"Linha Digitável\"\n";
  for (int i = 0; i < 4; ++i) {
    const std::string bloco = kW + ".edtLinDig" + std::to_string(i + 1) + "SantanderCtaTriComCodigoBarra";
    script += "type " + bloco + " \"" + blocos[i] + "\"\nkey " + bloco + " Tab\n";
  }
  auto [code, out] = Roda(
      script +
      "click " + kW + ".B_Grava\n"
      "closed " + kW + "\n"
      "sql \"SELECT string_agg(modalidade_pagamento || '/' || codigo_barra_boleto || '/' || linha_digitavel_boleto || "
      "'/' || valor || '/' || valor_documento, ',')" + kDoTitulo + "\" "
      "\"11/86880000001234512345678202612310000000000002/868800000013234512345675820261231001000000000027/123,45/"
      "123,45\"\n"
      "click F_Titulo_Pagar_Detalhe.B_Grava\n"
      "closed F_Titulo_Pagar_Detalhe\n"
      "click F_Titulo_Pagar.B_Sair\n"
      "closed F_Titulo_Pagar\n");
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
