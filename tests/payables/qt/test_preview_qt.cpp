// The report preview on real Qt widgets, as it opens (maximised) for a receipt: the page view fills
// the window between the toolbar and the status line at the window's foot, and a scroll bar stands
// along each side the page is larger than the view on, at every zoom the list offers; dragging the
// bar reaches the page's bottom. A screenshot of each zoom.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <string>

#include "forms/C_Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/User.h"
#include "tests/frame_qt/FrameQtTest.h"
#include "tests/support/TestFiles.h"

namespace {

class PreviewQt : public frameqttest::FrameQtTest {
 protected:
  // A receipt's page: A4 portrait, a title, lines of text down to the foot of the page.
  void SetUp() override {
    FrameQtTest::SetUp();
    using namespace report;
    Band& cabecalho = recibo.AddBand(BandKind::PageHeader, 20);
    cabecalho.AddLabel("lbTitulo", 0, 0, 190, 10, "R E C I B O").font = {"Arial", 16, true};
    Band& corpo = recibo.AddBand(BandKind::Detail, 240);
    for (int i = 0; i < 12; ++i)
      corpo.AddLabel("lb" + std::to_string(i), 0, i * 20.0, 190, 6, "Linha " + std::to_string(i + 1) + " do recibo");
    corpo.AddLabel("lbAssinatura", 0, 232, 190, 6, "Assinatura");
    recibo.AddBand(BandKind::PageFooter, 10).AddSystemVar("svPagina", 0, 2, 60, 5, SystemVarKind::PageOfPages);
  }
  report::Report recibo;
  ui::User user;
};

TEST_F(PreviewQt, ThePageViewFillsTheWindowWithScrollBarsAtEveryZoom) {
  auto* p = ui::CreateForm<forms::TF_Preview>(&app());
  bool visto = false;
  When([&] {
         QWidget* j = presenter.WindowOf(*p);
         return j && j->isVisible() && p->Viewer.HasDocument();
       },
       [&] {
         visto = true;
         QApplication::processEvents();
         QWidget* janela = presenter.WindowOf(*p);
         QWidget* area = presenter.WidgetOf(*p->ppViewer1);
         QWidget* status = presenter.WidgetOf(*p->Panel1);
         ASSERT_TRUE(janela && area && status);
         forms::ppViewer& v = p->Viewer;
         const int itens = p->ZivudiComboBox1->Items().Count();
         ASSERT_EQ(itens, 9);
         for (int i = 0; i < itens; ++i) {
           const std::string zoom = p->ZivudiComboBox1->Items()[i];
           SCOPED_TRACE(zoom);
           user.Choose(*p->ZivudiComboBox1, zoom);
           QApplication::processEvents();
           // The model holds the window's real size, so the view and the status line sit where Qt shows them.
           const QWidget* cliente = area->parentWidget();
           EXPECT_EQ(p->Height(), status->geometry().bottom() + 1) << "the status line at the window's foot";
           EXPECT_EQ(area->geometry().bottom() + 1, status->geometry().top()) << "the view reaches the status line";
           EXPECT_EQ(status->geometry().bottom() + 1, cliente->height());
           EXPECT_GT(p->Height(), 540) << "maximised, larger than designed";
           // A bar where the page is larger than the view, on Qt's side too.
           const QWidget* vertical = presenter.WidgetOf(*p->SB_Vertical);
           const QWidget* horizontal = presenter.WidgetOf(*p->SB_Horizontal);
           EXPECT_EQ(p->SB_Vertical->Visible(), v.VertRange() > 0);
           EXPECT_EQ(p->SB_Horizontal->Visible(), v.HorzRange() > 0);
           EXPECT_EQ(vertical->isVisible(), v.VertRange() > 0);
           EXPECT_EQ(horizontal->isVisible(), v.HorzRange() > 0);
           if (zoom == "Largura da Página" || zoom == "100%" || zoom == "150%") {
             EXPECT_TRUE(vertical->isVisible()) << "an A4 page is taller than the view";
           }
           if (zoom == "Página Inteira" || zoom == "10%") {
             EXPECT_FALSE(vertical->isVisible());
           }
           // Dragging the bar to its end shows the page's bottom.
           if (v.VertRange() > 0) {
             auto* barra = static_cast<QScrollBar*>(const_cast<QWidget*>(vertical));
             EXPECT_EQ(barra->maximum(), v.VertRange());
             barra->setValue(barra->maximum());
             EXPECT_EQ(v.VertPosition(), v.VertRange());
             EXPECT_EQ(p->SB_Vertical->Position(), v.VertRange());
             barra->setValue(0);
             EXPECT_EQ(v.VertPosition(), 0);
           }
           std::string nome = "F_Preview_" + std::to_string(i + 1) + ".png";
           EXPECT_TRUE(presenter.SaveScreenshot(*p, testsupport::TestFile(nome)));
         }
         p->Close();
       },
       [&] { p->Close(); });
  p->Execute(recibo);
  EXPECT_TRUE(visto) << "the preview never showed its pages";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  p->Release();
}

}  // namespace
