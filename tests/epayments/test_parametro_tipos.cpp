// The electronic-payment parameters under the table of each kind's awkward texts: an account's
// settlement type (a code), its approval count (a count) and the DDA margin (an amount, whose zero the
// DDA tab refuses at its save in its own words), each text typed and pasted, saved through the window's
// own buttons and read back from the database.

#include <gtest/gtest.h>

#include <string>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico_Detalhe_Banco.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "tests/forms/CasosPorTipo.h"
#include "tests/forms/FormsTest.h"

namespace {

using epayments::F_Parametro_Pagamento_Eletronico;
using formstest::CaixaDoTipo;
using formstest::SaiSemGravar;

// One account and one DDA row, enough for each test to change a single column and read it back
// without a WHERE clause. Settlement types 7, 12 and 1234 exist so that a typed code can name a
// real row. The DDA row has similarity switched on, a margin and both occurrences, because the
// margin box is enabled only with similarity and the save would otherwise be refused for a reason
// other than the margin.
constexpr const char* kFixture = R"SQL(
DELETE FROM velor_fin.parametro_dda_usuario;
DELETE FROM velor_fin.parametro_eletronico_dda;
DELETE FROM velor_fin.parametro_pagamento_eletronico;
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.tipo_baixa VALUES (7, 'Sete'), (12, 'Doze'), (1234, 'Mil') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
  VALUES (901, 237, '0100', 'A') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, nome)
  VALUES (9002, 901, '2222', 'Bradesco 2') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_pagamento_eletronico (codigo_banco, sequencial_conta_corrente, padrao,
  filtra_data_pagamento, permite_titulos_vencidos) VALUES (237, 9002, 0, 0, 0);
INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao,
  tipo_modificacao, atualiza_titulo) VALUES (8801, 'Desconto DDA', 'N', 'A', 'A', 1), (8802, 'Juros DDA', 'N', 'V', 'A', 1)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, tipo_banco, layout,
  utiliza_similaridade, margem_valor, ocorrencia_desconto, ocorrencia_acrescimo)
  VALUES (5, 1, 'BR', 'CNAB500', 1, 2, 8801, 8802);
)SQL";

// Each test describes one box as a set of callbacks (reset the column, open the window, find the
// box, save, give up, read the stored value) and hands it to the shared walk over the texts of
// that kind.
class ParametroTipos : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::Exec(conn, kFixture);
    app.CreateForm(frame::F_PesquisaGlobal);
  }
  epayments::TF_Parametro_Pagamento_Eletronico& Abre() {
    epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
    EXPECT_TRUE(F_Parametro_Pagamento_Eletronico);
    return *F_Parametro_Pagamento_Eletronico;
  }
  std::string Sql(const std::string& s) { return testsupport::Scalar(conn, s); }
  // Passes on the presenter and the user, so the walk registers its expected messages on the same
  // objects the callbacks use.
  void Percorre(const CaixaDoTipo& caixa) { formstest::PercorreTipo(presenter, user, caixa); }
};

TEST_F(ParametroTipos, AnAccountsSettlementTypeTakesWhatACodeTakes) {
  // A number of no declared digits: any whole number's 18.
  CaixaDoTipo baixa{data::EntryMark::Code, "Tipo Baixa", 18};
  // Puts the column back to null, which the read-back shows as an empty text, so a value left by
  // one text cannot pass for the result of another.
  baixa.prepara = [&] {
    testsupport::Exec(conn, "UPDATE velor_fin.parametro_pagamento_eletronico SET codigo_tipo_baixa = NULL");
  };
  // The box sits in a modal window, so the step is run from the modal's handler, registered before
  // the click that opens it. The click returns only once the modal has closed, and then the outer
  // window is left without saving.
  baixa.abre = [&](const std::function<void()>& passo) {
    auto& w = Abre();
    user.Click(*w.TabSheet2);
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form&) { passo(); });
    user.Click(*w.SpeedButton2);
    SaiSemGravar(presenter, user, *w.B_Sair);
  };
  // Looked up at each call and not kept, since every opening may bring a new window with a new
  // box.
  baixa.caixa = [&]() -> ui::CustomEdit& { return *F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->DBEdit5; };
  baixa.grava = [&] { user.Click(*F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->B_Grava); };
  // Leaves the detail window only; the outer one is closed by the opening callback once the modal
  // returns.
  baixa.desiste = [&] { SaiSemGravar(presenter, user, *F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->B_Sair); };
  baixa.guardado = [&] {
    return Sql("SELECT coalesce(codigo_tipo_baixa::text, '') FROM velor_fin.parametro_pagamento_eletronico");
  };
  Percorre(baixa);
  // Reports the messages that were missing or unexpected over the whole walk.
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(ParametroTipos, AnAccountsApprovalCountTakesWhatACountTakes) {
  // Differs from the settlement type in its kind and its limit: a count of at most 2 digits, not a
  // code of up to 18.
  CaixaDoTipo aprovacao{data::EntryMark::Count, "Quantidade Aprovação", 2};
  aprovacao.prepara = [&] {
    testsupport::Exec(conn, "UPDATE velor_fin.parametro_pagamento_eletronico SET quantidade_aprovacao = NULL");
  };
  aprovacao.abre = [&](const std::function<void()>& passo) {
    auto& w = Abre();
    user.Click(*w.TabSheet2);
    presenter.ExpectModal("F_Parametro_Pagamento_Eletronico_Detalhe_Banco", [&](ui::Form&) { passo(); });
    user.Click(*w.SpeedButton2);
    SaiSemGravar(presenter, user, *w.B_Sair);
  };
  // The same detail window as the settlement type, another of its boxes.
  aprovacao.caixa = [&]() -> ui::CustomEdit& { return *F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->DBEdit1; };
  aprovacao.grava = [&] { user.Click(*F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->B_Grava); };
  aprovacao.desiste = [&] {
    SaiSemGravar(presenter, user, *F_Parametro_Pagamento_Eletronico->F_Detalhe_Banco->B_Sair);
  };
  aprovacao.guardado = [&] {
    return Sql("SELECT coalesce(quantidade_aprovacao::text, '') FROM velor_fin.parametro_pagamento_eletronico");
  };
  Percorre(aprovacao);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

TEST_F(ParametroTipos, TheDdaMarginTakesWhatAnAmountTakesAndTheTabRefusesZero) {
  CaixaDoTipo margem{data::EntryMark::Amount, "Margem", 5};
  // Zero is a valid amount for the box, so its refusal comes later, from the tab's validation on
  // saving, with this message.
  margem.daJanela = {{"0", "O valor do campo \"Margem\" na aba \"DDA\" deve ser maior que zero"}};
  // Goes back to 2 and not to null, because the tab accepts 2; after a refused text the read-back
  // should still find it.
  margem.prepara = [&] { testsupport::Exec(conn, "UPDATE velor_fin.parametro_eletronico_dda SET margem_valor = 2"); };
  // The box is on the window itself, so the step runs directly, with no modal around it. Closing
  // is left to the save and give-up callbacks, which both go through the exit button.
  margem.abre = [&](const std::function<void()>& passo) {
    auto& w = Abre();
    user.Click(*w.TabSheet4);
    passo();
  };
  margem.caixa = [&]() -> ui::CustomEdit& { return *F_Parametro_Pagamento_Eletronico->edt_Margem; };
  // The tab has no save button of its own in this walk: saving means leaving and answering yes.
  // The answer is registered first because the click raises the question.
  margem.grava = [&] {
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?",
                            ui::mrYes);
    user.Click(*F_Parametro_Pagamento_Eletronico->B_Sair);
  };
  margem.desiste = [&] { SaiSemGravar(presenter, user, *F_Parametro_Pagamento_Eletronico->B_Sair); };
  margem.guardado = [&] { return Sql("SELECT margem_valor FROM velor_fin.parametro_eletronico_dda"); };
  Percorre(margem);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
}

}  // namespace
