// The bank dialog and the cheque layout on real Qt widgets: one screenshot each.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "bank/U_Banco.h"
#include "bank/U_BancoDetalhe.h"
#include "bank/U_BancoDetalheCheque.h"
#include "tests/bank/BancoTest.h"
#include "tests/frame_qt/FrameQtTest.h"

namespace {

class BancoQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
    testsupport::Exec(conn, banktest::kFixture);
    std::filesystem::create_directories(VELOR_SHOT_DIR);
  }
  bank::TF_Banco& Lista() {
    bank::F_Banco = ui::CreateForm<bank::TF_Banco>(&app());
    EXPECT_NE(ShowAndWait(*bank::F_Banco), nullptr);
    EXPECT_TRUE(bank::F_Banco->MainTable->Locate("CODIGO_BANCO", rtl::Variant(237)));
    return *bank::F_Banco;
  }
  void Fotografa(ui::Form& w, const std::string& nome) {
    ASSERT_NE(ShowAndWait(w), nullptr);
    const std::string path = std::string(VELOR_SHOT_DIR) + "/" + nome + ".png";
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 8) << path;
  }
};

TEST_F(BancoQt, TheBankDialogWithItsSlipLayoutRows) {
  Lista();
  bank::TF_BancoDetalhe& d = *bank::F_BancoDetalhe;
  Fotografa(d, "F_BancoDetalhe");
  EXPECT_GT(d.DBGrid1->RowCount(), 10);
  EXPECT_TRUE(errors.empty());
  d.Close();
}

TEST_F(BancoQt, TheChequeLayout) {
  bank::TF_Banco& f = Lista();
  auto* w = ui::CreateForm<bank::TF_BancoDetalheCheque>(&app(), f.DS_MainTable);
  Fotografa(*w, "F_BancoDetalheCheque");
  EXPECT_TRUE(errors.empty());
  w->Close();
}

}  // namespace
