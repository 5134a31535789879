// The instalment generator and the receipts' date dialog on real Qt widgets, with screenshots.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

class ParcelasQt : public frameqttest::FrameQtTest {
 protected:
  void SetUp() override {
    FrameQtTest::SetUp();
  }
  // Shows the window and saves its picture; asking for more than 4 distinct colours makes an empty
  // picture fail. The ASSERT leaves only this helper, so the calling test goes on to its remaining
  // checks.
  void Foto(ui::Form& w, const std::string& nome) {
    ASSERT_NE(ShowAndWait(w), nullptr);
    const std::string path = testsupport::TestFile(nome + ".png");
    EXPECT_TRUE(presenter.SaveScreenshot(w, path));
    EXPECT_GT(DistinctColours(QImage(QString::fromStdString(path))), 4) << path;
  }
};

TEST_F(ParcelasQt, TheGeneratorInBothOrigins) {
  auto* lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app());
  payables::F_Titulo_Pagar = lista;
  // The generator is given the edit window, which is read from its global here, so the list form
  // is created first.
  auto* g = ui::CreateForm<payables::TF_GerarParcelasContasPagar>(&app(), payables::F_Titulo_Pagar_Detalhe.get());
  g->Edit1->SetText("3");
  g->Label7->SetCaption("1.520,00");
  g->cxDateEdit1->SetDate(rtl::EncodeDate(2025, 1, 31));
  for (ui::Control* c : std::initializer_list<ui::Control*>{g->Label5, g->Label8, g->Label6, g->DBText1})
    c->SetVisible(false);
  g->ZivudiRadioGroup1->SetItemIndex(2);
  Foto(*g, "F_GerarParcelasContasPagar");
  // The second picture reuses the same window: the 3 instalments, the 1.520,00 and the hidden
  // labels stay from the first, and only the origin, the local company and the second date change.
  g->cxRadioGroup1->SetItemIndex(1);
  g->EditEmpresaLocal->SetText("1");
  g->Label10->SetCaption("MATRIZ COMÉRCIO LTDA");
  g->cxDateEdit2->SetDate(rtl::EncodeDate(2025, 1, 10));
  Foto(*g, "F_GerarParcelasContasPagar_Previsao");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  g->Close();
}

// The dialog needs no list or title behind it; its date is the only thing filled in before the
// picture.
TEST_F(ParcelasQt, TheReceiptsDateDialog) {
  auto* d = ui::CreateForm<payables::TF_Titulo_Pagar_DataPagamento>(&app());
  d->data_pagamento->SetText("12/03/2025");
  Foto(*d, "F_Titulo_Pagar_DataPagamento");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  d->Close();
}

}  // namespace
