// The payment-modality window through a person's hands against the real server: the bank tab the
// row's bank shows, the page and panels each kind arranges, what a kind's pick writes into the row,
// and the saving rules the window adds.

#include "tests/modality/ModalidadeTest.h"

namespace {

using namespace modalidadetest;

TEST_F(Modalidade, TheRowsBankShowsOnlyItsTab) {
  struct Caso {
    std::string banco, leiaute;
    std::vector<std::string> abas;
  };
  const std::vector<Caso> casos = {
      {"1", "CNAB 240", {"TabBrasil"}},     {"33", "CNAB 240", {"TabSantander"}},
      {"237", "PAGFOR", {"TabBradesco"}},   {"237", "PAGFOR 500", {"TabBradesco"}},
      {"237", "CNAB 240", {"TabBradescoCNAB240"}}, {"341", "CNAB 240", {"TabItau"}},
      {"356", "CNAB 240", {"TabReal"}},     {"399", "CNAB 240", {"TabHSBC"}},
      {"409", "CNAB 240", {"TabUnibanco"}}, {"745", "CNAB 240", {"TabCitibank"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco + " " + c.leiaute);
    Exec(conn, "UPDATE velor_fin.banco SET leiaute_pagfor = '" + c.leiaute + "'" +
                   " WHERE codigo_banco = 237");
    NovaLinha([&] {
      Banco(c.banco);
      EXPECT_EQ(AbasVisiveis(), c.abas);
      EXPECT_EQ(w->PageControl1->ActivePage()->Name(), c.abas.front());
      EXPECT_EQ(w->DBText2->Caption(), Scalar(conn, "SELECT nome FROM velor_fin.banco WHERE codigo_banco = " + c.banco));
    });
  }
}

TEST_F(Modalidade, ABankWithoutElectronicRemittanceIsRefusedAndHidesEveryTab) {
  NovaLinha([&] {
    Banco("1");
    presenter.ExpectMessage(ui::MsgDlgType::Error, "Banco não Localizado! Por favor, verifique!");
    user.Type(*w->DBEdit2, "104");
    user.Key(*w->DBEdit2, "Tab");
    EXPECT_TRUE(AbasVisiveis().empty());
    EXPECT_EQ(w->ActiveControl(), w->DBEdit2) << "the focus stays in the bank";
  });
}

}  // namespace
