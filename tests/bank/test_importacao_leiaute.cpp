// The CNAB 240 importers read the barcode's fields through the layout rows' one routine: a field
// that a bank's layout names in two rows takes both pieces, in ORDEM order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dda/GeradorRetornoDDA.h"
#include "dda/U_ImportacaoDDA.h"
#include "dda/U_IntegracaoDDA.h"
#include "tests/dda/FixtureDDA.h"
#include "tests/forms/FormsTest.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

class ImportacaoLeiaute : public formstest::FormsTest {
 protected:
  void TearDown() override {
    std::filesystem::remove(arquivo_);
    FormsTest::TearDown();
  }
  std::string arquivo_ = testsupport::TestFile("dda-leiaute.ret");
};

TEST_F(ImportacaoLeiaute, AFieldInTwoRowsTakesBothPiecesInOrder) {
  using namespace dda;
  Exec(conn, kFixtureDDA);
  Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout) VALUES (1, 'BR', 'CNAB240')");
  // Bank 237's free field (20-44) in two rows, the later piece given the lower ORDEM.
  Exec(conn, "UPDATE velor_fin.config_boleto SET posicao = 35, tamanho = 10, ordem = 9001 "
             "WHERE codigo_banco = 237 AND tipo = 0 AND nome_campo = 'CAMPO_LIVRE';"
             "INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, tipo) "
             "VALUES (9000, 237, 'CAMPO_LIVRE', 20, 15, 0)");
  dda::ArquivoGerado a;
  dda::BoletoGerado b;
  b.valor = 12345;
  b.vencimento = "2026-12-20";
  a.boletos = {b};
  dda::GravaArquivo(arquivo_, dda::GeraCNAB240(a, 237));
  auto* j = ui::CreateForm<dda::TF_IntegracaoDDA>(&app);
  j->Show();
  j->EscolheEmpresa(rtl::Variant(1));
  presenter.ExpectFile(arquivo_);
  presenter.ExpectMessage(ui::MsgDlgType::Information, dda::kMsgConcluida);
  user.Click(*j->b_imprime);
  const std::string barra = dda::CodigoBarrasGerado(b);
  EXPECT_EQ(Scalar(conn, "SELECT campo_livre || '/' || valor_pagamento FROM velor_fin.importacao_dda_item"),
            barra.substr(19, 25) + "/123.45");
}

}  // namespace
