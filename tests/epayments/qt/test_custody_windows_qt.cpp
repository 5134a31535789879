// The host's two custody windows as a person sees them, with their data, and the remittance sent
// from the window's own button.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "epayments/U_PagamentoEletronico.h"
#include "host/custody/TF_RemessaCustodiaCheque.h"
#include "host/custody/TF_RetornoCustodiaChequeDetalhe.h"
#include "tests/epayments/CustodyFixture.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

// Shows the two custody windows through Qt, over the rows of custodytest::kFixture, which SetUp
// loads afresh for each test. A test opens its record first, then shows the window, saves a
// picture through Shot and counts its colours, so that a blank picture fails. Only then does it
// work the live window, by its send button or by its item dataset.
class CustodyWindowsQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    testsupport::Exec(conn, custodytest::kFixture);
  }
  std::string Shot(ui::Form& f, const std::string& name) {
    const std::string path = testsupport::TestFile(name);
    EXPECT_TRUE(presenter.SaveScreenshot(f, path));
    return path;
  }
};

TEST_F(CustodyWindowsQt, RemittanceWindowSendsFromItsButton) {
  auto* w = new host::custody::TF_RemessaCustodiaCheque(&app());
  ASSERT_TRUE(w->AbreLote("42"));
  const std::string arquivo = testsupport::TestFile("CUSTODIA42.TXT");
  // A file left by an earlier run would pass the size check even if nothing were sent, so it goes
  // first. The check expects 5 x 252 = 1260 bytes.
  std::filesystem::remove(arquivo);
  w->E_Arquivo->SetText(arquivo);
  // The entry point takes the address of a base-class pointer, so w is copied into one. The
  // handler captures it by reference, so it must outlive the click.
  custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = w;
  w->OnEnviar = [&](host::custody::TF_RemessaCustodiaCheque&) {
    epayments::ex_remessa_custodia_cheque_bradesco(&F_RemessaCustodiaCheque);
  };
  ASSERT_NE(ShowAndWait(*w), nullptr);
  QImage img(QString::fromStdString(Shot(*w, "F_RemessaCustodiaCheque.png")));
  EXPECT_GT(DistinctColours(img), 8);
  w->B_Enviar->Click();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(std::filesystem::file_size(arquivo), 5u * 252);
}

TEST_F(CustodyWindowsQt, ReturnRecordWindowWithItsItems) {
  // Written before the window opens, so that it reads them. Item 1003 stays out of the return,
  // hence two rows: 'O' shows as "Ok" and 'R' as "Rejeitado".
  testsupport::Exec(conn, "INSERT INTO velor_fin.custodia_cheque_retorno_item VALUES (1, 7, 1001), (2, 7, 1002);"
                          "UPDATE velor_fin.custodia_cheque_item SET retorno = 'O' WHERE id_custodia_cheque_item = 1001;"
                          "UPDATE velor_fin.custodia_cheque_item SET retorno = 'R' WHERE id_custodia_cheque_item = 1002;"
                          "UPDATE velor_fin.custodia_cheque_retorno SET nome_arquivo = '/banco/retorno/CUST0201.RET'");
  auto* w = new host::custody::TF_RetornoCustodiaChequeDetalhe(&app());
  ASSERT_TRUE(w->AbreRetorno("7"));
  ASSERT_NE(ShowAndWait(*w), nullptr);
  QImage img(QString::fromStdString(Shot(*w, "F_RetornoCustodiaChequeDetalhe.png")));
  EXPECT_GT(DistinctColours(img), 8);
  EXPECT_EQ(w->Q_Itens->RecordCount(), 2);
  w->Q_Itens->First();
  EXPECT_EQ(w->Q_Itens->FieldByName("SITUACAO").AsString(), "Ok");
  w->Q_Itens->Next();
  EXPECT_EQ(w->Q_Itens->FieldByName("SITUACAO").AsString(), "Rejeitado");
  w->Q_Retorno->Cancel();
}

}  // namespace
