// The filter builder, the input box and the report preview on real Qt widgets, with screenshots.

#include <QDir>
#include <QFile>
#include <QPointer>

#include "forms/C_FiltroGlobal.h"
#include "forms/C_FiltroGlobal2.h"
#include "forms/C_InputBox.h"
#include "forms/C_Preview.h"
#include "platform/report/Report.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace frameqttest {
namespace {

// Builds the filter forms, the input box and the report preview, shows each through the Qt
// presenter and judges it by its screenshot: that one exists, is wide enough or holds enough
// distinct colours. The first test shows its forms without a modal loop and frees each before the
// next. The preview test instead arms a polled callback first, because Execute hands control back
// only after the window is closed.
class FiltrosQt : public FrameQtTest {
 protected:
  QImage Shot(ui::Form& f, const char* nome) {
    const std::string shot = testsupport::TestFile(std::string(nome) + ".png");
    // An older picture of the same name is deleted first, so a failed save gives a null image
    // instead of a stale one.
    QFile::remove(QString::fromStdString(shot));
    EXPECT_TRUE(presenter.SaveScreenshot(f, shot));
    return QImage(QString::fromStdString(shot));
  }
};

TEST_F(FiltrosQt, TheBuilderAndTheInputBoxShowTheirControls) {
  auto* f = ui::CreateForm<forms::TF_FiltroGlobal>(&app());
  for (const char* c : {"CODIGO_EMPRESA", "DATA", "RAZAO_SOCIAL"}) f->ListFieldWhere->Items().Add(c);
  f->MemoWhere->SetText(" \"RAZAO_SOCIAL\" like 'Al%'");
  QPointer<QWidget> top = ShowAndWait(*f);
  ASSERT_TRUE(top);
  QImage img = Shot(*f, "F_FiltroGlobal");
  ASSERT_FALSE(img.isNull());
  EXPECT_GE(img.width(), 470);
  EXPECT_GT(DistinctColours(img), 8);
  f->Free();

  auto* b = ui::CreateForm<forms::TF_InputBox>(&app());
  b->SetCaption("Valor igual a");
  ShowAndWait(*b);
  EXPECT_FALSE(Shot(*b, "F_InputBox").isNull());
  b->Free();

  auto* g = ui::CreateForm<forms::TF_FiltroGlobal2>(&app());
  // Each call adds a row to Grade, so three are needed before indexes 0 to 2 can be used below.
  for (int i = 0; i < 3; ++i) g->B_InsereClick(nullptr);
  g->Grade[1].conector->SetItemIndex(1);
  g->Grade[2].operador->SetItemIndex(g->Grade[2].operador->Items().IndexOf("ENTRE"));
  g->Grade[0].valor1->SetText("Alfa");
  ShowAndWait(*g);
  QImage img2 = Shot(*g, "F_FiltroGlobal2");
  EXPECT_FALSE(img2.isNull());
  EXPECT_GE(img2.width(), 600);
  g->Free();
  EXPECT_TRUE(errors.empty());
}

TEST_F(FiltrosQt, ThePreviewShowsAPage) {
  report::Report r;
  report::MemorySource fonte({"N"});
  for (int i = 1; i <= 90; ++i) fonte.AddRow({rtl::Variant("Linha " + std::to_string(i))});
  r.SetSource(&fonte);
  r.AddBand(report::BandKind::PageHeader, 12).AddLabel("T", 0, 0, 190, 8, "Listagem de Teste").font.size = 14;
  r.AddBand(report::BandKind::Detail, 6).AddDataText("N", 0, 0, 60, 5, "N");
  auto* p = ui::CreateForm<forms::TF_Preview>(&app());
  QImage img;
  std::string pagina;
  // Armed before Execute, whose event loop drives the polling; if the document is not ready in
  // time, the fallback closes the window and the null image fails the test.
  When([&] { QWidget* w = presenter.WindowOf(*p); return w && w->isVisible() && p->Viewer.HasDocument(); },
       [&] {
         QApplication::processEvents();
         // The picture and page number are taken while the window is still open, since Close ends
         // Execute.
         img = Shot(*p, "F_Preview");
         pagina = p->NumEdit1->Text();
         p->Close();
       },
       [&] { p->Close(); });
  p->Execute(r);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(pagina, "1");
  EXPECT_GT(DistinctColours(img), 8);
  p->Free();
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace frameqttest
