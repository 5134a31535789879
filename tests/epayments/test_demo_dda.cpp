// The demo's DDA parameters against the parameter window's own checks: its DDA tab, as the demo
// leaves it, passes every check and saves a change.

#include <gtest/gtest.h>

#include <string>

#include "epayments/U_PagamentoEletronico.h"
#include "epayments/U_Parametro_Pagamento_Eletronico.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "tests/forms/FormsTest.h"

namespace {

using epayments::F_Parametro_Pagamento_Eletronico;

class DemoParametrosDDA : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    testsupport::LoadDemo(Db(), VELOR_SOURCE_DIR);
  }
};

TEST_F(DemoParametrosDDA, TheDdaTabSaves) {
  app.CreateForm(frame::F_PesquisaGlobal);
  epayments::ex_parametro_pagamento_eletronico(nullptr, 0);
  ASSERT_TRUE(F_Parametro_Pagamento_Eletronico);
  auto& w = *F_Parametro_Pagamento_Eletronico;
  user.Click(*w.TabSheet4);
  // The occurrences shown by their names: both pass the window's filters.
  EXPECT_EQ(w.DBT_OrorrenciaDesconto->Caption(), "DESCONTO DDA");
  EXPECT_EQ(w.DBT_OcorrenciaAcrescimo->Caption(), "ACRÉSCIMO DDA");
  // Each occurrence typed again is found under its own filter; then a new margin is saved.
  for (ui::DBEdit* e : {w.edt_OcorrenciaDesconto, w.edt_OcorrenciaAcrescimo}) {
    const std::string codigo = e->Text();
    user.Type(*e, codigo);
    user.Key(*e, "Tab");
  }
  user.Type(*w.edt_Margem, "4");
  user.Key(*w.edt_Margem, "Tab");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja gravar os dados alterados na aba \"DDA\"?", ui::mrYes);
  user.Click(*w.B_Sair);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT margem_valor || '|' || ocorrencia_desconto || '|' || ocorrencia_acrescimo"
                                      " FROM velor_fin.parametro_eletronico_dda"),
            "4.00|3|4");
}

}  // namespace
