// Clerks at desks of their own saving the same INSS payment code at once, each a velor-host process on
// the electronic-payment parameters, let go together at the gate: the code is stored once and every
// other desk is refused with the dialog's own message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Desks.h"
#include "tests/support/TestDb.h"

namespace {

const std::string kInss = "F_Parametro_Pagamento_Eletronico_INSS.";

class MesasInss : public testsupport::DbTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Mesas, MesasInss, testing::Values(2, 10),
                         [](const auto& p) { return std::to_string(p.param) + "Mesas"; });

TEST_P(MesasInss, TheSameCodeSavedAtOnceIsStoredOnce) {
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYMENTS_SO, Db().Conninfo());
  // A code of each instance's own: the suite's database is one.
  const std::string codigo = std::to_string(2100 + GetParam());
  for (int i = 0; i < GetParam(); ++i)
    mesas.Start("window F_Parametro_Pagamento_Eletronico\n"
                "click F_Parametro_Pagamento_Eletronico.TabSheet3\n"
                "click F_Parametro_Pagamento_Eletronico.SpeedButton4\n"
                "window F_Parametro_Pagamento_Eletronico_INSS\n"
                "type " + kInss + "DBEdit1 \"" + codigo + "\"\n"
                "type " + kInss + "DBEdit2 \"Empregado " + std::to_string(i) + "\"\n" +
                    mesas.GateStep() +
                    "click " + kInss + "B_Grava\n"
                    "closed F_Parametro_Pagamento_Eletronico_INSS\n"
                    "sql \"SELECT count(*) FROM velor_rh.parametro_pagamento_inss WHERE codigo = '" + codigo + "'\" \"1\"\n"
                    "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
                    "closed F_Parametro_Pagamento_Eletronico\n",
                "ex_parametro_pagamento_eletronico");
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
              "error \"O código de pagamento do INSS " + codigo + " já está cadastrado!\"")
        << d.output;
  }
  std::string todas;
  for (const auto& d : r) todas += std::to_string(d.code) + ": " + d.output + "\n";
  EXPECT_EQ(gravaram, 1) << todas;
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM velor_rh.parametro_pagamento_inss WHERE codigo = '" +
                                          codigo + "'"),
            "1");
}

}  // namespace
